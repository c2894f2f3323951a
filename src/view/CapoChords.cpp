#include "CapoChords.h"

#include "KeyTable.h"
#include "SongChords.h"
#include "Transpose.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace {

bool isRootLetter(QChar c)
{
    return c >= u'A' && c <= u'G';
}

bool isNote(const QString &name)
{
    return std::any_of(NoteTable.begin(), NoteTable.end(),
                       [&name](const NoteRow &row) { return row.Note == name; });
}

} // namespace

QString capoShapeNote(const QString &keyName, int capo)
{
    QString keyNote = NoteOfKey(keyName);
    if (!isNote(keyNote))
        keyNote = QStringLiteral("C");
    int semitone = 0;
    for (const NoteRow &row : NoteTable)
        if (row.Note == keyNote)
            semitone = row.Semitone;
    const int target = ((semitone - capo) % 12 + 12) % 12;
    const bool flat = keyNote.endsWith(u'b');
    const auto named = [target](const NoteRow &row) { return row.Semitone == target; };
    // Equal semitones stand sharp first, flat second.
    if (flat)
        return std::find_if(NoteTable.rbegin(), NoteTable.rend(), named)->Note;
    return std::find_if(NoteTable.begin(), NoteTable.end(), named)->Note;
}

QString capoShape(const QString &chord, const QString &keyName, int capo)
{
    QString keyNote = NoteOfKey(keyName);
    if (!isNote(keyNote))
        keyNote = QStringLiteral("C");
    const QString shapeNote = capoShapeNote(keyName, capo);
    QString shape;
    for (qsizetype i = 0; i < chord.size();) {
        if (!isRootLetter(chord[i])) {
            shape += chord[i++];
            continue;
        }
        const qsizetype length =
            i + 1 < chord.size() && (chord[i + 1] == u'#' || chord[i + 1] == u'b') ? 2 : 1;
        shape += TransposeChord(keyNote, shapeNote, chord.mid(i, length));
        i += length;
    }
    return shape;
}

void showCapoChords(QTextDocument *doc, const QString &keyName, int capo, bool showSounding)
{
    if (capo <= 0)
        return;
    // Chords and the blanks after each in a chord line, read before any change.
    struct Chord
    {
        int start;
        int end;
        int spacesAfter;
    };
    std::vector<Chord> chords;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QList<LineToken> tokens = lineTokens(block);
        const bool chordLine = isChordLine(tokens);
        const int lineEnd = block.position() + block.length() - 1;
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const LineToken &token = tokens.at(i);
            if (!token.isChord())
                continue;
            const int start = block.position() + token.start;
            const int end = start + int(token.text.size());
            const int next =
                i + 1 < tokens.size() ? block.position() + tokens.at(i + 1).start : lineEnd;
            chords.push_back({start, end, chordLine ? next - end : 0});
        }
    }

    const QString text = doc->toPlainText();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // From the last, so that earlier positions stay as read.
    for (auto chord = chords.rbegin(); chord != chords.rend(); ++chord) {
        const QString sounding = text.mid(chord->start, chord->end - chord->start);
        QString shown = capoShape(sounding, keyName, capo);
        if (showSounding)
            shown += QStringLiteral(" (") + sounding + QLatin1Char(')');
        const int grown = int(shown.size()) - int(sounding.size());
        // A shorter chord is made up with spaces, so that the rest of the line keeps its place.
        if (grown < 0)
            shown += QString(-grown, u' ');
        const int eaten = std::clamp(grown, 0, std::max(chord->spacesAfter - 1, 0));
        cursor.setPosition(chord->start + 1);
        const QTextCharFormat format = cursor.charFormat();
        cursor.setPosition(chord->start);
        cursor.setPosition(chord->end + eaten, QTextCursor::KeepAnchor);
        cursor.insertText(shown, format);
    }
    cursor.endEditBlock();
}
