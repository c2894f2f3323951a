// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportReport.h"

#include "DataFolder.h"
#include "SongDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

// English locale grouping: 1234 gives "1,234 songs". The singular is used for exactly 1 only.
QString songs(int count)
{
    const QString number = QLocale(QLocale::English).toString(count);
    return count == 1 ? QStringLiteral("1 song") : number + QStringLiteral(" songs");
}

QString number(int count)
{
    return QLocale(QLocale::English).toString(count);
}

// Append: if a file of this name already exists, the report goes after its text. Text mode writes
// the platform's line endings.
bool writeReport(const QString &path, const QString &summary, const QStringList &lines,
                 QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    QByteArray text = summary.toUtf8() + "\n\n";
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    // A short write or a failed flush counts as a failure, with QFile's reason in error.
    if (file.write(text) != text.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

QString importSummary(const ImportCounts &counts)
{
    // For 9 imported, 2 already there and 1 skipped: "Found 12 songs: 9 imported, 2 already there,
    // 1 skipped."
    QString summary = QStringLiteral("Found %1: %2 imported, %3 already there, %4 skipped")
                          .arg(songs(counts.found()), number(counts.imported),
                               number(counts.alreadyThere), number(counts.skipped));
    if (counts.notReached > 0)
        summary += QStringLiteral(", %1 not imported because the import was cancelled")
                       .arg(number(counts.notReached));
    return summary + u'.';
}

QString writeImportReport(const QString &summary, const QStringList &lines, QString *error)
{
    const QString library = openDatabaseFile();
    // Without a library file a fixed name is used. The time uses hyphens, so the name has no
    // colons.
    const QString name =
        (library.isEmpty() ? QStringLiteral("melvane") : QFileInfo(library).completeBaseName()) +
        QStringLiteral(" import ") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
        QStringLiteral(".txt");
    QStringList folders;
    if (!library.isEmpty())
        folders.append(QFileInfo(library).absolutePath());
    folders.append(dataFolder());
    // The library's folder is tried first, then the data folder. The first that can be written
    // wins.
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (writeReport(path, summary, lines, error))
            return path;
    }
    // Both failed: error holds the reason from the last attempt.
    return {};
}
