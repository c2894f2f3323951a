// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainCommands.h"
#include "frmHelp.h"
#include "frmKeyboardShortcuts.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>

class tst_Help : public QObject
{
    Q_OBJECT
private slots:
    void shortcutsListEveryKey();
    void manualHasAPageForEveryWindow();
};

void tst_Help::shortcutsListEveryKey()
{
    const QList<ShortcutEntry> entries = keyboardShortcuts();
    // Matches an entry only when both the keys and the action are equal.
    const auto listed = [&entries](const QString &keys, const QString &action) {
        for (const ShortcutEntry &entry : entries) {
            if (entry.keys == keys && entry.action == action)
                return true;
        }
        return false;
    };
    // Every menu entry with a key, read from the command table itself.
    int menuKeys = 0;
    for (const MainMenu &menu : menuBarMenus()) {
        for (const MainCommand &command : menu.entries) {
            // Menu entries with no shortcut are not expected in the list.
            if (command.shortcut.isEmpty())
                continue;
            ++menuKeys;
            // NativeText is the form the shortcut list shows, so the two compare as text.
            const QString keys = command.shortcut.toString(QKeySequence::NativeText);
            QVERIFY2(std::any_of(entries.begin(), entries.end(),
                                 [&keys](const ShortcutEntry &e) { return e.keys == keys; }),
                     command.name);
        }
    }
    // A lower bound, so an empty command table cannot pass the loop without checking anything.
    QVERIFY(menuKeys >= 8);
    QVERIFY(listed("Ctrl+P", "File > Print"));
    QVERIFY(listed("F5", "Song List > Perform"));
    QVERIFY(listed("F1", "Help > Contents"));
    QVERIFY(listed("+", "Sing a semitone higher"));
    // The song view's keys, found before only by accident.
    for (const char *keys : {"S", "L", "+ or =", "\u2212", "Enter", "Esc"}) {
        QVERIFY2(std::any_of(songViewKeys().begin(), songViewKeys().end(),
                             [keys](const ShortcutEntry &e) { return e.keys == keys; }),
                 keys);
    }
    QVERIFY(std::any_of(songViewKeys().begin(), songViewKeys().end(), [](const ShortcutEntry &e) {
        return e.action.contains("the second goes to it");
    }));

    frmKeyboardShortcuts window;
    QCOMPARE(window.windowTitle(), "Keyboard Shortcuts");
    // The grid has one row per entry; column 1 holds the keys and column 2 the action.
    QCOMPARE(window.grdKeys()->rowCount(), entries.size());
    const int last = int(entries.size()) - 1;
    QCOMPARE(window.grdKeys()->item(last, 1)->text(), entries.last().keys);
    QCOMPARE(window.grdKeys()->item(last, 2)->text(), entries.last().action);
}

void tst_Help::manualHasAPageForEveryWindow()
{
    QWidget parent;
    // The help window is created as a child of parent, which is how findChild finds it.
    showHelp(&parent);
    auto *help = parent.findChild<frmHelp *>();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->txtPage()->toPlainText().startsWith("Melvane Help"));
    // Shown again, the same window.
    showHelp(&parent);
    // A second call reuses the open window instead of adding another.
    QCOMPARE(parent.findChildren<frmHelp *>().size(), 1);

    QFile index(":/help/index.html");
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(index.readAll());
    QStringList titles;
    // Compiled once; each match captures one linked page name from the index.
    static const QRegularExpression link("href=\"([^\"]+)\"");
    for (auto match = link.globalMatch(contents); match.hasNext();) {
        const QString page = match.next().captured(1);
        QFile file(":/help/" + page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
        const QString html = QString::fromUtf8(file.readAll());
        // Every linked page must link back to the index.
        QVERIFY2(html.contains("href=\"index.html\""), qPrintable(page));
        // The first h2 of each page is its title. A page without one adds an empty string.
        titles.append(QRegularExpression("<h2>(.*)</h2>").match(html).captured(1));
    }
    for (const char *window :
         {"Main Window", "Song View", "Song List", "Add New Song and Edit Song", "Song Editor",
          "Song Styles", "Colour Settings", "Print and Printer Setup", "Export Songs",
          "Import Songs and Import Song Files", "Open Server Library", "Usage Report"})
        QVERIFY2(titles.contains(window), window);

    // A link followed inside the window, and back.
    help->txtPage()->setSource(QUrl("qrc:/help/print.html"));
    QVERIFY(help->txtPage()->toPlainText().contains("Printer Setup"));
    QTest::mouseClick(help->findChild<QPushButton *>("cmdBack"), Qt::LeftButton);
    QVERIFY(help->txtPage()->toPlainText().startsWith("Melvane Help"));
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
