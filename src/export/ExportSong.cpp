// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportSong.h"

#include "Transpose.h"

#include "ChordPro.h"
#include "ChordText.h"
#include "OpenLyrics.h"
#include "RichTextBox.h"
#include "Rtf.h"
#include "SongChords.h"
#include "SongDatabase.h"
#include "SongPanes.h"
#include "StoredSong.h"

#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cerrno>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// SQLite's "not found" result code, given for a song that is gone.
constexpr int SqliteNotFound = 12;
constexpr qsizetype MaxNameBytes = 255;

bool fail(int number, const QString &description)
{
    setErrorRecord(number, description);
    return false;
}

// The longest start of stem that fits in budget bytes of UTF-8, never splitting a character.
QString fitted(const QString &stem, qsizetype budget)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < stem.size()) {
        const bool pair = stem.at(end).isHighSurrogate() && end + 1 < stem.size() &&
                          stem.at(end + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const qsizetype size = stem.mid(end, length).toUtf8().size();
        if (bytes + size > budget)
            break;
        bytes += size;
        end += length;
    }
    return stem.left(end);
}

// One header line: any line break inside a value is written as CR LF too, so that the header's
// length in the pane's positions is its length in characters.
QString headerLine(QString value)
{
    value.replace(CrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return value.replace(QLatin1Char('\n'), CrLf) + CrLf;
}

// Both panes of the stored words, left then right, with a blank line between them.
void loadWords(RichTextBox *pane, const QString &words)
{
    const SongPanes panes = splitSongWords(words);
    pane->setTextRTF(panes.left);
    if (panes.right.isEmpty())
        return;
    QTextDocument right;
    readRtf(panes.right, &right);
    if (right.isEmpty())
        return;
    QTextCursor end(pane->document());
    end.movePosition(QTextCursor::End);
    // A left pane ending in a paragraph mark already ends in an empty line.
    if (!end.block().text().isEmpty())
        end.insertBlock();
    end.insertBlock();
    end.insertFragment(QTextDocumentFragment(&right));
}

// Chord lines with no-break spaces for blanks: word processors lay out a run of plain blanks
// wider than its measure (LibreOffice makes each of two or more 0.44 em), and the chords would
// drift right of their syllables there.
void keepChordBlanks(QTextDocument *doc)
{
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (!isChordLine(block))
            continue;
        const QString text = block.text();
        for (int i = 0; i < int(text.size()); ++i) {
            if (text.at(i) != u' ')
                continue;
            cursor.setPosition(block.position() + i + 1);
            const QTextCharFormat format = cursor.charFormat();
            cursor.setPosition(block.position() + i, QTextCursor::KeepAnchor);
            cursor.insertText(QString(QChar(0x00A0)), format);
        }
    }
    cursor.endEditBlock();
}

// The song in an exchange format, in a file replaced whole or not at all.
bool exportSongFile(const Song &song, ExportKind kind, const QString &folder,
                    QSet<QString> *takenNames, int capo)
{
    ExchangeSong out = exchangeSong(song);
    const SongStageValues stage = songStage(song.SongID);
    out.capo = capo >= 0 ? capo : stage.Capo;
    if (stage.DurationSeconds != DefaultSongDuration)
        out.durationSeconds = stage.DurationSeconds;
    const std::optional<SongDetailValues> details = songDetails(song.SongID);
    if (!details)
        return false;
    out.details = *details;
    QString extension;
    QByteArray bytes;
    if (kind == ExportKind::ChordPro) {
        extension = QStringLiteral(".cho");
        bytes = writeChordPro(out).toUtf8();
    } else if (kind == ExportKind::ChordText) {
        extension = QStringLiteral(".txt");
        bytes = writeChordText(out).toUtf8();
    } else {
        extension = QStringLiteral(".xml");
        bytes = writeOpenLyrics(out);
    }
    const QString path = folder + exportFileName(song.SongTitle, extension, takenNames);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        return fail(errno, file.errorString() + QStringLiteral(": ") + path);
    return true;
}

} // namespace

QString exportFileName(const QString &title, const QString &extension, QSet<QString> *taken)
{
    static const QString unusable = QStringLiteral("/\\:*?\"<>|");
    QString stem = title;
    for (QChar &c : stem) {
        if (c.unicode() < 0x20 || unusable.contains(c))
            c = QLatin1Char('_');
    }
    for (QChar &c : stem) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    if (stem.isEmpty())
        stem = QStringLiteral("_");
    for (int n = 1;; ++n) {
        const QString tail = (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n)) + extension;
        const QString name = fitted(stem, MaxNameBytes - tail.toUtf8().size()) + tail;
        if (!taken)
            return name;
        const QString folded = name.toCaseFolded();
        if (!taken->contains(folded)) {
            taken->insert(folded);
            return name;
        }
    }
}

bool ExportSong(int songId, ExportKind kind, const QString &folder, RichTextBox *rtfWords,
                QSet<QString> *takenNames, const SungKey &sung)
{
    if (kind == ExportKind::Database)
        return true;
    Song song;
    const int found = FindSong(songId, song);
    if (found < 0)
        return false;
    if (found == 0)
        return fail(SqliteNotFound,
                    QStringLiteral("The song was not found in the database (song %1); another "
                                   "program may have deleted it.")
                        .arg(songId));
    if (!sung.key.isEmpty()) {
        song.Words = wordsInKey(song.Words, song.SongKey, sung.key);
        song.SongKey = sung.key;
    }
    if (kind == ExportKind::ChordPro || kind == ExportKind::OpenLyrics ||
        kind == ExportKind::ChordText)
        return exportSongFile(song, kind, folder, takenNames, sung.capo);
    const std::optional<QString> style = styleDescription(song.SongStyleID);
    if (!style)
        return false;

    loadWords(rtfWords, song.Words);
    const QString header = headerLine(song.SongTitle) + headerLine(song.SongKey) +
                           headerLine(*style) + headerLine(song.Notes);
    const bool rich = kind == ExportKind::RichText;
    if (rich) {
        keepChordBlanks(rtfWords->document());
        rtfWords->setSelStart(0);
        rtfWords->setSelText(header);
        rtfWords->setSelStart(0);
        rtfWords->setSelLength(int(header.size()));
        rtfWords->setSelColor(0);
    } else {
        // Chord lines re-spaced for the fixed-pitch fonts plain text is read in.
        const QString text = header + fixedPitchText(rtfWords->document());
        rtfWords->setSelStart(0);
        rtfWords->setSelLength(int(rtfWords->Text().size()));
        rtfWords->setSelText(text);
    }
    const QString path =
        folder + exportFileName(song.SongTitle,
                                rich ? QStringLiteral(".rtf") : QStringLiteral(".txt"), takenNames);
    QString reason;
    if (!rtfWords->SaveFile(path, rich ? RichTextBox::RichText : RichTextBox::PlainText, &reason))
        return fail(errno, reason + QStringLiteral(": ") + path);
    return true;
}
