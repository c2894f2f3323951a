// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordColour.h"
#include "ColourSettings.h"
#include "ModalDriver.h"
#include "ProgramSettings.h"
#include "ProgramValues.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TempDatabase.h"
#include "frmPerform.h"
#include "frmSettings.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Drives frmSettings with a ScriptedPrompter answering its colour and message questions, and
// checks the result in programValues() and in the three stored keys.
class TestColourSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void storedTexts_data();
    void storedTexts();
    void swatchesShowTheProgramColours();
    void chosenColoursTakeEffectOnOK();
    void okWithoutChangesRewritesTheCurrentColours();
    void presetsFillAllThreeColours_data();
    void presetsFillAllThreeColours();
    void closingWithoutOKWritesNothing_data();
    void closingWithoutOKWritesNothing();
    void storeThatCannotBeWrittenIsReported();
    void chordColoursSetBeforeStayChords();
    void openedFromTheMainWindow();

private:
    QLabel *swatch(const char *name) const;
    void clickSwatch(const char *name) const;
    static QStringList storedColours();

    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<frmSettings> m_dialog;
};

void TestColourSettings::init()
{
    // Each test starts with an empty store and default program values, so unset keys read as "-"
    // and swatches show 255, 16777215 and 0.
    SettingsStore().clear();
    programValues() = ProgramValues{};
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dialog = std::make_unique<frmSettings>();
    m_dialog->show();
}

void TestColourSettings::cleanup()
{
    // The dialog is destroyed before the count is read. The prompter is released before the
    // comparison, because a failing QCOMPARE returns at once. Any scripted answer that was never
    // asked for then fails the test.
    m_dialog.reset();
    const int unused = m_prompter->unusedAnswers();
    m_prompter.reset();
    QCOMPARE(unused, 0);
}

QLabel *TestColourSettings::swatch(const char *name) const
{
    return m_dialog->findChild<QLabel *>(QLatin1String(name));
}

void TestColourSettings::clickSwatch(const char *name) const
{
    QTest::mouseClick(swatch(name), Qt::LeftButton);
}

// "ChordCol", "BackCol" and "TextCol" as stored; "-" for a key that is not.
QStringList TestColourSettings::storedColours()
{
    // Keys are read in the order chord, background, text, the order every expected list in this
    // file uses.
    QStringList texts;
    for (const QString &key : {u"ChordCol"_s, u"BackCol"_s, u"TextCol"_s})
        texts << (hasSetting(key) ? readSetting(key) : u"-"_s);
    return texts;
}

void TestColourSettings::storedTexts_data()
{
    QTest::addColumn<int>("chord");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("text");
    QTest::addColumn<QStringList>("stored");
    // Values are ints in 0xBBGGRR order and are stored as decimal text: 255 is the default red
    // chord colour, 16777215 (0xFFFFFF) white and 0 black.
    QTest::newRow("defaults") << 255 << 16777215 << 0
                              << QStringList{u"255"_s, u"16777215"_s, u"0"_s};
    // The row name gives the colours in 0xBBGGRR order, so 0xFF0000 is blue; as text 0xFF0000 is
    // 16711680, 0xC0FFFF is 12648447 and 0x404040 is 4210752.
    QTest::newRow("blue, pale yellow, dark grey")
        << 0xFF0000 << 0xC0FFFF << 0x404040
        << QStringList{u"16711680"_s, u"12648447"_s, u"4210752"_s};
}

void TestColourSettings::storedTexts()
{
    QFETCH(int, chord);
    QFETCH(int, back);
    QFETCH(int, text);
    QFETCH(QStringList, stored);
    QVERIFY(writeColourSettings(chord, back, text));
    QCOMPARE(storedColours(), stored);
}

void TestColourSettings::swatchesShowTheProgramColours()
{
    QCOMPARE(m_dialog->windowTitle(), u"Colour Settings"_s);
    programValues().ChordCol = 0x00FF00;
    programValues().BackCol = 0x202020;
    programValues().TextCol = 0x0000C0;
    // A new dialog is built so that its swatches are read from the values set just above; the
    // dialog made in init was built before them.
    frmSettings dialog;
    const std::pair<const char *, int> swatches[] = {
        {"lblChordColour", 0x00FF00}, {"lblBackground", 0x202020}, {"lblTextColour", 0x0000C0}};
    for (const auto &[name, colour] : swatches)
        QCOMPARE(frmSettings::swatchColour(dialog.findChild<QLabel *>(QLatin1String(name))),
                 colour);
    QCOMPARE(swatch("lblChordColour")->toolTip(), u"Click to change colour"_s);
}

void TestColourSettings::chosenColoursTakeEffectOnOK()
{
    m_prompter->answerColour(0x00FF00);
    clickSwatch("lblChordColour");
    QCOMPARE(m_prompter->asked().last().kind, ScriptedPrompter::Kind::Colour);
    // The colour dialog opens with the swatch's current colour, here the default chord colour 255.
    QCOMPARE(m_prompter->asked().last().colour, 255);
    QCOMPARE(frmSettings::swatchColour(swatch("lblChordColour")), 0x00FF00);

    // A cancelled colour dialog keeps the swatch as it was.
    m_prompter->answerColour(std::nullopt);
    // An empty answer stands for a cancelled colour dialog.
    clickSwatch("lblBackground");
    QCOMPARE(m_prompter->asked().last().colour, 16777215);
    QCOMPARE(frmSettings::swatchColour(swatch("lblBackground")), 16777215);

    m_prompter->answerColour(0x123456);
    clickSwatch("lblTextColour");
    // Nothing is taken before OK.
    QCOMPARE(programValues().ChordCol, 255);
    // A chosen colour stays in the dialog until OK; neither programValues nor the store changes
    // before then.
    QCOMPARE(storedColours(), (QStringList{u"-"_s, u"-"_s, u"-"_s}));

    m_dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(programValues().ChordCol, 0x00FF00);
    QCOMPARE(programValues().BackCol, 16777215);
    QCOMPARE(programValues().TextCol, 0x123456);
    // 0x00FF00 is stored as 65280 and 0x123456 as 1193046; the background was never changed and
    // keeps 16777215.
    QCOMPARE(storedColours(), (QStringList{u"65280"_s, u"16777215"_s, u"1193046"_s}));
}

void TestColourSettings::okWithoutChangesRewritesTheCurrentColours()
{
    // The stored values 1, 2, 3 differ from the program values, so the expected defaults show that
    // OK writes the colours the dialog shows, not what the store held.
    QVERIFY(writeColourSettings(1, 2, 3));
    m_dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
    QCOMPARE(storedColours(), (QStringList{u"255"_s, u"16777215"_s, u"0"_s}));
    QCOMPARE(m_prompter->asked().size(), 0);
}

void TestColourSettings::presetsFillAllThreeColours_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("stored"); // chord, background, text
    // Dark gives 65535 (0x00FFFF, yellow) chords and a 0 (black) background, with text 13882323
    // (0xD3D3D3, light grey).
    QTest::newRow("Dark") << QStringList{u"cmdDark"_s}
                          << QStringList{u"65535"_s, u"0"_s, u"13882323"_s};
    QTest::newRow("Light after Dark")
        << QStringList{u"cmdDark"_s, u"cmdLight"_s} << QStringList{u"255"_s, u"16777215"_s, u"0"_s};
}

void TestColourSettings::presetsFillAllThreeColours()
{
    QFETCH(QStringList, presses);
    QFETCH(QStringList, stored);
    // Start from colours of the user's own, so that each preset must replace every one.
    m_prompter->answerColour(0x123456);
    clickSwatch("lblTextColour");
    for (const QString &name : presses)
        m_dialog->findChild<QPushButton *>(name)->click();
    m_dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
    QCOMPARE(storedColours(), stored);
    // The last stored text is the text colour; its number must also have reached programValues.
    QCOMPARE(programValues().TextCol, stored.last().toInt());
}

void TestColourSettings::closingWithoutOKWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << u"cmdCancel"_s;
    // "Escape" and "close" are markers handled below, not object names; only the Cancel row names
    // a real button.
    QTest::newRow("Escape") << u"Escape"_s;
    QTest::newRow("close box") << u"close"_s;
}

void TestColourSettings::closingWithoutOKWritesNothing()
{
    QFETCH(QString, how);
    m_prompter->answerColour(0x00FF00);
    clickSwatch("lblChordColour");
    if (how == u"Escape")
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    else if (how == u"close")
        m_dialog->close();
    else
        m_dialog->findChild<QPushButton *>(how)->click();
    // Each way of closing must hide the dialog with a Rejected result and leave both program
    // values and the store untouched.
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(programValues().ChordCol, 255);
    QCOMPARE(storedColours(), (QStringList{u"-"_s, u"-"_s, u"-"_s}));
}

void TestColourSettings::storeThatCannotBeWrittenIsReported()
{
    // A folder where the store's file should be: no write can succeed.
    const QString file = settingsFileName();
    // The old file is removed so mkpath can put a folder at its path, where every write then
    // fails.
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file));
    m_prompter->answerColour(0x00FF00);
    clickSwatch("lblChordColour");
    // The OK answer is for the error message that OK shows when the write fails.
    m_prompter->answerMessage(QMessageBox::Ok);
    m_dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
    // The folder goes before any check, so a failing check, which returns at once, does not leave
    // later tests with a store that cannot be written.
    QVERIFY(QDir(file).removeRecursively());

    const ScriptedPrompter::Question &told = m_prompter->asked().last();
    QVERIFY(told.text.startsWith(u"The colour settings could not be stored"_s));
    // The message names the file that could not be written, at its end.
    QVERIFY(told.text.endsWith(file));
    QCOMPARE(told.icon, Prompter::Icon::Exclamation);
    QCOMPARE(told.title, u"Settings Error"_s);
    // They still hold for this run.
    QCOMPARE(programValues().ChordCol, 0x00FF00);
    QVERIFY(!m_dialog->isVisible());
}

// Songs written while a chord colour of the user's own was set keep their chords under any
// later setting, after a restart too.
void TestColourSettings::chordColoursSetBeforeStayChords()
{
    constexpr int Green = 0x00FF00;
    // Clears the former chord colours so nothing from earlier tests counts as a chord.
    setFormerChordColours({});
    QVERIFY(!isChordColour(Green));
    QVERIFY(writeColourSettings(Green, 0xFFFFFF, 0x000000));
    // Both writes go through writeColourSettings, so Green, the chord colour before the second
    // write, is the former one.
    QVERIFY(writeColourSettings(0x00FFFF, 0x000000, 0xD3D3D3));
    setFormerChordColours({});
    // With the in-memory list cleared, Green can only be known again from what the two writes
    // kept; remembering the current colour at start-up must bring it back.
    QVERIFY(rememberChordColour(0x00FFFF)); // as a start-up does
    QVERIFY(isChordColour(Green));
    // Black words are never taken for chords, whatever was set.
    QVERIFY(rememberChordColour(0x000000));
    QVERIFY(!isChordColour(0x000000));
    // Cleared again so later tests start without these colours.
    setFormerChordColours({});
}

void TestColourSettings::openedFromTheMainWindow()
{
    // The dialog from init is dropped so the only frmSettings is the one the menu command opens.
    m_dialog.reset();
    TempDatabase db;
    // The main window opens the library that the "Database" setting names, here the temporary one.
    writeSetting(u"Database"_s, db.path());
    frmPerform window;
    QVERIFY(window.load(frmPerform::AboutBox::Skip));
    window.show();

    m_prompter->answerColour(0x00FF00);
    // The step acts on the modal dialog that the command opens, while the command is still waiting
    // for it to close.
    ModalDriver driver({[](QWidget *w) {
        QCOMPARE(w->objectName(), u"frmSettings"_s);
        QTest::mouseClick(w->findChild<QLabel *>(u"lblChordColour"_s), Qt::LeftButton);
        w->findChild<QPushButton *>(u"cmdOK"_s)->click();
    }});
    QAction *command = window.findChild<QAction *>(u"mnOptionsSettings"_s);
    QVERIFY(command && command->isEnabled());
    command->trigger();
    QVERIFY(driver.done());
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(programValues().ChordCol, 0x00FF00);
    // The choice made in the dialog opened from the menu reaches both programValues and the store,
    // as 65280.
    QCOMPARE(readSetting(u"ChordCol"_s), u"65280"_s);
}

QTEST_MAIN(TestColourSettings)
#include "tst_coloursettings.moc"
