#include "ExportSong.h"

#include "RichTextBox.h"
#include "Rtf.h"
#include "SongDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cerrno>
#include <cstring>

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr QChar PaneSeparator = QChar(0x00AC);

bool fail(ExportError *error, int number, const QString &description)
{
    if (error)
        *error = {number, description};
    return false;
}

// One header line: any line break inside a value is written as CR LF too, so that the header's
// length in the pane's positions is its length in characters.
QString headerLine(QString value)
{
    value.replace(CrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return value.replace(QLatin1Char('\n'), CrLf) + CrLf;
}

// Both panes of the stored words, left then right.
void loadWords(RichTextBox *pane, const QString &words)
{
    const qsizetype separator = words.indexOf(PaneSeparator);
    pane->setTextRTF(separator < 0 ? words : words.left(separator));
    if (separator < 0)
        return;
    QTextDocument right;
    readRtf(words.mid(separator + 1), &right);
    if (right.isEmpty())
        return;
    QTextCursor end(pane->document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertFragment(QTextDocumentFragment(&right));
}

QString styleDescription(int styleId, ExportError *error, bool *ok)
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.prepare(QStringLiteral("SELECT Description FROM SongStyles WHERE SongStyleID = ?"));
    query.addBindValue(styleId);
    *ok = query.exec();
    if (!*ok) {
        fail(error, query.lastError().nativeErrorCode().toInt(), query.lastError().text());
        return {};
    }
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

QString exportFileName(const QString &title, const QString &extension)
{
    static const QString unusable = QStringLiteral("/\\:*?\"<>|");
    QString name = title;
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || unusable.contains(c))
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QString(qMax<qsizetype>(name.size(), 1), QLatin1Char('_'));
    return name + extension;
}

bool ExportSong(int songId, int kind, const QString &folder, RichTextBox *rtfWords,
                ExportError *error)
{
    if (kind != ExportRichText && kind != ExportPlainText)
        return true;
    Song song;
    const int found = FindSong(songId, song);
    if (found < 0)
        return fail(error, LastErrorNumber(), LastErrorDescription());
    if (found == 0)
        return fail(error, 0, QStringLiteral("No song %1 in the database").arg(songId));
    bool ok = false;
    const QString style = styleDescription(song.SongStyleID, error, &ok);
    if (!ok)
        return false;

    loadWords(rtfWords, song.Words);
    const QString header = headerLine(song.SongTitle) + headerLine(song.SongKey) +
                           headerLine(style) + headerLine(song.Notes);
    const bool rich = kind == ExportRichText;
    if (rich) {
        rtfWords->setSelStart(0);
        rtfWords->setSelText(header);
        rtfWords->setSelStart(0);
        rtfWords->setSelLength(int(header.size()));
        rtfWords->setSelColor(0);
    } else {
        const QString text = header + rtfWords->Text();
        rtfWords->setSelStart(0);
        rtfWords->setSelLength(int(rtfWords->Text().size()));
        rtfWords->setSelText(text);
    }
    const QString path = folder + exportFileName(song.SongTitle, rich ? QStringLiteral(".rtf")
                                                                      : QStringLiteral(".txt"));
    errno = 0;
    if (!rtfWords->SaveFile(path, rich ? RichTextBox::RichText : RichTextBox::PlainText)) {
        const int number = errno;
        return fail(error, number,
                    (number ? QString::fromLocal8Bit(std::strerror(number)) + QStringLiteral(": ")
                            : QString()) +
                        path);
    }
    return true;
}
