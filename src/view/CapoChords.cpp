// SPDX-License-Identifier: GPL-3.0-or-later
#include "CapoChords.h"

#include "ChordSpacing.h"
#include "KeyTable.h"
#include "SongChords.h"
#include "Transpose.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace {

// Only the uppercase letters A to G count as a root, so lowercase letters, digits and other marks
// pass through capoShape unchanged.
bool isRootLetter(QChar c)
{
    return c >= u'A' && c <= u'G';
}

// Matches the exact spelling of a NoteTable row, so a key note spelled in any other way is not a
// note here.
bool isNote(const QString &name)
{
    return std::any_of(NoteTable.begin(), NoteTable.end(),
                       [&name](const NoteRow &row) { return row.Note == name; });
}

} // namespace

QString capoShapeNote(const QString &keyName, int capo)
{
    // A key whose note is not in NoteTable is treated as C, so an unknown key still gives a shape.
    QString keyNote = NoteOfKey(keyName);
    if (!isNote(keyNote))
        keyNote = QStringLiteral("C");
    int semitone = 0;
    for (const NoteRow &row : NoteTable)
        if (row.Note == keyNote)
            semitone = row.Semitone;
    // The double modulo keeps the result in 0 to 11 even though C++ % keeps the sign: semitone 2
    // with capo 3 gives (-1 % 12 + 12) % 12 = 11.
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
    // The same fallback as capoShapeNote, so that TransposeChord moves from the note that
    // shapeNote was derived from.
    QString keyNote = NoteOfKey(keyName);
    if (!isNote(keyNote))
        keyNote = QStringLiteral("C");
    const QString shapeNote = capoShapeNote(keyName, capo);
    QString shape;
    for (qsizetype i = 0; i < chord.size();) {
        // Characters other than roots (quality, digits, the slash) are copied one at a time, so
        // the bass after a slash is reached and moved as a root of its own.
        if (!isRootLetter(chord[i])) {
            shape += chord[i++];
            continue;
        }
        // A root takes a directly following # or b as its accidental: "Bb7" moves "Bb" and then
        // copies "7".
        const qsizetype length =
            i + 1 < chord.size() && (chord[i + 1] == u'#' || chord[i + 1] == u'b') ? 2 : 1;
        shape += TransposeChord(keyNote, shapeNote, chord.mid(i, length));
        i += length;
    }
    return shape;
}

void showCapoChords(QTextDocument *doc, const QString &keyName, int capo, bool showSounding)
{
    // A capo of 0 or below leaves the document untouched.
    if (capo <= 0)
        return;
    std::vector<ChordText> shapes;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (const LineToken &token : lineTokens(block)) {
            if (!token.isChord())
                continue;
            QString shown = capoShape(token.text, keyName, capo);
            if (showSounding)
                shown += QStringLiteral(" (") + token.text + QLatin1Char(')');
            // The position is absolute in the document, and the length is that of the original
            // chord text, so each replacement covers exactly the chord it came from.
            shapes.push_back({block.position() + token.start, int(token.text.size()), shown});
        }
    }
    replaceChordTexts(doc, shapes);
}
