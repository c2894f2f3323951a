/*
 * Checks the main window's own route into the song view: the Perform button running the whole set
 * list, and the Preview command showing one library song. Each test starts from a fresh home
 * directory, cleared settings, reset program values and a temporary database of three songs. The
 * database's path is written to the settings before the window loads and shows. The song views
 * open modally, so a ModalDriver answers each one with a step that reads its labels, ticks the
 * countdown ten times and presses Next.
 */
#include "ComboBox.h"
#include "ModalDriver.h"
#include "ProgramValues.h"
#include "RichTextBox.h"
#include "ScriptedPrompter.h"
#include "Settings.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "TempDatabase.h"
#include "frmPerform.h"
#include "frmShowSong.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

// The song view opened from the main window itself: its Perform button and its Preview command.
class TestMainWindowPerform : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void performButtonRunsTheSetList();
    void previewShowsTheCurrentSongUnzoomed();

private:
    template <typename T> T *child(const char *name)
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<frmPerform> m_window;
};

void TestMainWindowPerform::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("MELVANE_HOME", m_home->path().toUtf8());
    // Settings and program values are cleared on every init so that nothing one test saves carries
    // into the next.
    QSettings(QSettings::UserScope, QStringLiteral("Melvane"), QStringLiteral("Quavrel")).clear();
    programValues() = ProgramValues{};
    m_db = std::make_unique<TempDatabase>();
    QVERIFY(m_db->open());
    for (const char *title : {"AMAZING GRACE", "BE STILL", "COME THOU FOUNT"})
        QVERIFY(SaveSong(QLatin1String(title), QStringLiteral("G Major"),
                         QStringLiteral("{\\rtf1\\ansi\\fs20 Words\\par}"), QStringLiteral("Notes"),
                         0, 0));
    writeSetting(QStringLiteral("Database"), m_db->path());
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_window = std::make_unique<frmPerform>();
    QVERIFY(m_window->load(frmPerform::AboutBox::Skip));
    m_window->show();
    // Three rows prove the window read the temporary database written to the settings above.
    QCOMPARE(child<SongListView>("lvwSongs")->rowCount(), 3);
}

void TestMainWindowPerform::cleanup()
{
    // The window is destroyed first, before the prompter and the database it was built on.
    m_window.reset();
    m_prompter.reset();
    m_db.reset();
}

void TestMainWindowPerform::performButtonRunsTheSetList()
{
    child<QPushButton>("cmdAddAll")->click();
    // With auto-used on, each step below ticks ten times before pressing Next, so every song
    // counts as sung.
    child<QCheckBox>("chkAutoUsed")->setChecked(true);
    QCOMPARE(child<SongListView>("lvwSongList")->rowCount(), 3);
    QStringList nextLines;
    const auto nextAfterTenSeconds = [&](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        nextLines << view->findChild<QLabel *>(QStringLiteral("lblNextSong"))->text();
        for (int tick = 0; tick < 10; ++tick)
            view->tmrUsed_Timer();
        view->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
    };
    ModalDriver driver({nextAfterTenSeconds, nextAfterTenSeconds, nextAfterTenSeconds});
    child<QPushButton>("cmdPerform")->click();
    QVERIFY(driver.done());
    // The run reached its end: the last song names no next one and the set list is emptied.
    QCOMPARE(nextLines.last(), QStringLiteral("Next Song: None"));
    QCOMPARE(child<SongListView>("lvwSongList")->rowCount(), 0);
    auto *library = child<SongListView>("lvwSongs");
    // Library rows are numbered from 1; all three played songs show the same colour afterwards.
    for (int row = 1; row <= 3; ++row)
        QCOMPARE(library->rowColour(row), 255);
}

void TestMainWindowPerform::previewShowsTheCurrentSongUnzoomed()
{
    auto *library = child<SongListView>("lvwSongs");
    library->setCurrentRow(2);
    auto *zoom = child<ComboBox>("cboFontZoom");
    // The zoom is set to + 3 pt only to show that the preview ignores it.
    zoom->selectEntry(zoom->findText(QStringLiteral("+ 3 pt")));
    QString title;
    bool jumpShown = true;
    qreal size = 0;
    ModalDriver driver({[&](QWidget *w) {
        auto *view = qobject_cast<frmShowSong *>(w);
        QVERIFY(view);
        title = view->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
        jumpShown = view->findChild<QPushButton *>(QStringLiteral("cmdJump"))->isVisible();
        QTextCursor c(view->rtfWords()->document());
        // charFormat gives the format of the character before the cursor, so position 1 reads the
        // first character: the stored \fs20 counts half points, so it is 10 pt.
        c.setPosition(1);
        size = c.charFormat().fontPointSize();
        for (int tick = 0; tick < 10; ++tick)
            view->tmrUsed_Timer();
        view->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click();
    }});
    QAction *preview = m_window->findChild<QAction *>(QStringLiteral("view"));
    QVERIFY(preview && preview->isEnabled());
    preview->trigger();
    QVERIFY(driver.done());
    // The title is built from the library row: its text, the song's key and the style in column 2.
    QCOMPARE(title, library->text(2) + QStringLiteral(" (in G Major - ") + library->subItem(2, 2) +
                        QStringLiteral(" style)"));
    QVERIFY(!jumpShown);
    QCOMPARE(size, 10.0);
    // A preview marks nothing, even after ten ticks: the row keeps colour 0.
    QCOMPARE(library->rowColour(2), 0);
}

QTEST_MAIN(TestMainWindowPerform)
#include "tst_mainwindowperform.moc"
