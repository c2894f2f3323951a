// The new-database export of 10,000 selected songs with about 3 KB of words each, against its
// floor: the template copied by hand and the same rows read by one bare query and written by one
// prepared insert in one transaction. Each figure is the median of several runs.

#include "ListFills.h"
#include "Prompter.h"
#include "SongDatabase.h"
#include "SongListView.h"
#include "frmExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int SongCount = 10000;
constexpr int Runs = 5;

// Says Yes to the overwrite question and OK to the success message; an error message counts
// as a failure.
class AnsweringPrompter : public Prompter
{
public:
    int failures = 0;

    QMessageBox::StandardButton message(const QString &text, QMessageBox::StandardButtons,
                                        Icon icon, const QString &,
                                        QMessageBox::StandardButton) override
    {
        if (icon == Icon::Exclamation || icon == Icon::Critical) {
            ++failures;
            QTextStream(stdout) << "  " << text << '\n';
        }
        return QMessageBox::Yes;
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFile(const QString &, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    std::optional<int> colour(int) override { return {}; }
    bool printerSetup(QPrinter *) override { return false; }
};

bool fillDatabase()
{
    QSqlDatabase db = QSqlDatabase::database(mainConnectionName());
    QSqlQuery query(db);
    if (!db.transaction())
        return false;
    query.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes, SongStyleID)"
                                 " VALUES (?, ?, ?, ?, 0)"));
    for (int i = 0; i < SongCount; ++i) {
        QString words = QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}");
        while (words.size() < 3000)
            words += QStringLiteral("\\cf1\\b G\\cf0\\b0  Amazing grace %1\\par ").arg(i);
        query.addBindValue(QStringLiteral("SONG NUMBER %1").arg(i));
        query.addBindValue(QStringLiteral("G"));
        query.addBindValue(words + QLatin1Char('}'));
        query.addBindValue(QStringLiteral("Notes %1").arg(i));
        if (!query.exec())
            return false;
    }
    return db.commit();
}

// The floor: template copied, every song read by one query and inserted in one transaction.
bool bareExport(const QString &target)
{
    QFile::remove(target);
    if (!QFile::copy(ensureTemplate(), target))
        return false;
    bool ok = false;
    {
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "floor");
        out.setDatabaseName(target);
        ok = out.open() && out.transaction();
        QSqlQuery read(QSqlDatabase::database(mainConnectionName()));
        read.setForwardOnly(true);
        ok = ok && read.exec(QStringLiteral("SELECT SongTitle, SongKey, Words, Notes FROM Songs"));
        QSqlQuery insert(out);
        ok = ok && insert.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words,"
                                                 " Notes, SongStyleID) VALUES (?, ?, ?, ?, 0)"));
        while (ok && read.next()) {
            for (int c = 0; c < 4; ++c)
                insert.addBindValue(read.value(c));
            ok = insert.exec();
        }
        insert.finish();
        ok = ok && out.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return ok;
}

double medianMs(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTextStream out(stdout);
    QTemporaryDir dir;
    qputenv("MELVANE_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    if (!QFile::copy(ensureTemplate(), path) || !OpenDatabase(path) || !fillDatabase()) {
        out << "could not make the database: " << LastErrorDescription() << '\n';
        return 1;
    }
    AnsweringPrompter prompter;
    Prompter::install(&prompter);
    SongListView songs;
    FillSongView(&songs, 0, QStringLiteral("-"));
    songs.selectAll();

    const QString folder = dir.filePath(QStringLiteral("out"));
    QList<double> exportTimes;
    QList<double> floorTimes;
    QElapsedTimer timer;
    for (int i = 0; i < Runs; ++i) {
        frmExport dialog(&songs);
        dialog.findChild<QLineEdit *>(QStringLiteral("txtExportPath"))->setText(dir.path());
        dialog.optExport(2)->click();
        dialog.findChild<QLineEdit *>(QStringLiteral("txtNewDatabase"))->setText("exported");
        timer.start();
        dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        exportTimes.append(timer.nsecsElapsed() / 1e6);

        timer.start();
        if (!bareExport(dir.filePath(QStringLiteral("floor.mdb"))))
            ++prompter.failures;
        floorTimes.append(timer.nsecsElapsed() / 1e6);
    }
    Prompter::install(nullptr);
    const double figure = medianMs(exportTimes);
    const double base = medianMs(floorTimes);
    out << "Export into a new database, " << SongCount
        << " songs: " << QString::number(figure, 'f', 1) << " ms, floor "
        << QString::number(base, 'f', 1) << " ms, ratio " << QString::number(figure / base, 'f', 2)
        << (prompter.failures ? " (FAILED)" : "") << '\n';
    return prompter.failures ? 1 : 0;
}
