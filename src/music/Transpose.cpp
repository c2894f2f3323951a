// SPDX-License-Identifier: GPL-3.0-or-later
#include "Transpose.h"

#include "ChordSpacing.h"
#include "ComboBox.h"
#include "KeyTable.h"
#include "Rtf.h"
#include "SongPanes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

namespace {

// The semitone of the first row named exactly name, or -1.
int semitoneOf(QStringView name)
{
    // Each name appears only once in NoteTable, and the match is exact, so "A" never matches "A#".
    for (const NoteRow &row : NoteTable)
        if (row.Note == name)
            return row.Semitone;
    return -1;
}

bool isRootLetter(QChar c)
{
    return c >= u'A' && c <= u'G';
}

bool isAccidental(QChar c)
{
    // The sharp and flat signs count as accidentals too, so a written "F♯" is read as one root of
    // two characters.
    return c == u'#' || c == u'b' || c == u'♯' || c == u'♭';
}

} // namespace

QString TransposeChord(const QString &fromNote, const QString &toNote, const QString &chord)
{
    if (chord.isEmpty())
        return chord;
    const int from = semitoneOf(fromNote);
    const int to = semitoneOf(toNote);
    // A name not in the table counts as A (0): going from "G" (10) to "A" gives a shift of -10.
    const int shift = (to < 0 ? 0 : to) - (from < 0 ? 0 : from);

    const qsizetype rootLength = chord.size() >= 2 && isAccidental(chord[1]) ? 2 : 1;
    const QStringView root = QStringView(chord).left(rootLength);
    int semitone = semitoneOf(root);
    // A "#" adds 1 and any other accidental adds 11, which keeps the sum positive: Cb is (3 + 11)
    // % 12 = 2, the pitch of B; E# is (7 + 1) % 12 = 8, that of F.
    if (semitone < 0 && rootLength == 2 && isRootLetter(root[0])) {
        // Cb, Fb, E#, B#: not in the table, but a semitone from a natural note that is.
        semitone = (semitoneOf(root.left(1)) + (root[1] == u'#' ? 1 : 11)) % 12;
    }
    int n = 0;
    if (semitone >= 0) {
        // Both semitones lie in 0 to 11, so the sum lies in -11 to 22, and one correction either
        // way brings it back: G (10) up 5 is 15, then 3, which is C.
        n = semitone + shift;
        if (n > 11)
            n -= 12;
        if (n < 0)
            n += 12;
    }

    const QString suffix = chord.mid(rootLength);
    if (toNote.endsWith(u'b')) {
        // Searching backwards finds the flat name before the sharp one of the same pitch, so Bb
        // comes before A#. A pitch with only one name gives the same row either way.
        for (auto row = NoteTable.rbegin(); row != NoteTable.rend(); ++row)
            if (row->Semitone == n)
                return row->Note + suffix;
    }
    for (const NoteRow &row : NoteTable)
        if (row.Semitone == n)
            return row.Note + suffix;
    return chord;
}

void transposeDocument(QTextDocument *doc, ChordMarking marking, const QString &fromNote,
                       const QString &toNote)
{
    transposeBlocks(doc, marking, fromNote, toNote, 0, doc->blockCount());
}

void transposeBlocks(QTextDocument *doc, ChordMarking marking, const QString &fromNote,
                     const QString &toNote, int firstBlock, int endBlock)
{
    // The roots of every chord (isChord: never a word in the chord colour), read before any change.
    std::vector<ChordText> roots;
    int number = firstBlock;
    // number counts the blocks walked, so the walk stops at endBlock or at the end of the
    // document, whichever comes first.
    for (QTextBlock block = doc->findBlockByNumber(firstBlock);
         block.isValid() && number < endBlock; block = block.next(), ++number) {
        for (const LineToken &token : lineTokens(block, marking)) {
            if (!token.isChord())
                continue;
            // The root, and the bass after a "/" ("6/9" has none).
            QList<qsizetype> starts = {0};
            // The bound i + 1 < size leaves out a "/" at the very end, which has no bass after it:
            // "D/F#" gives starts 0 and 2.
            for (qsizetype i = 0; i + 1 < token.text.size(); ++i) {
                if (token.text.at(i) == u'/')
                    starts.append(i + 1);
            }
            for (const qsizetype at : starts) {
                if (!isRootLetter(token.text.at(at)))
                    continue;
                const qsizetype length =
                    at + 1 < token.text.size() && isAccidental(token.text.at(at + 1)) ? 2 : 1;
                const QString written = token.text.mid(at, length);
                QString root = written;
                // TransposeChord reads only ASCII accidentals, so the signs are swapped in before
                // the call. written keeps the original spelling, so a root that comes back
                // unchanged is not replaced.
                root.replace(u'♯', u'#').replace(u'♭', u'b');
                const QString moved = TransposeChord(fromNote, toNote, root);
                // Roots are collected block by block and left to right, so they reach
                // replaceChordTexts in document order with none overlapping.
                if (moved != written)
                    roots.push_back({block.position() + token.start + int(at), int(length), moved});
            }
        }
    }
    // Each new root keeps the format of the old root's first character; the chord lines are
    // spaced anew so that every chord stays over its syllable.
    replaceChordTexts(doc, roots, marking);
}

void transposeToKey(QTextDocument *doc, const QString &storedKey, const QString &key,
                    ChordMarking marking, int firstBlock, int endBlock)
{
    const QString from = transpositionNote(storedKey);
    const QString to = transpositionNote(key);
    if (storedKey != key && !from.isEmpty() && !to.isEmpty())
        transposeBlocks(doc, marking, from, to, firstBlock,
                        endBlock < 0 ? doc->blockCount() : endBlock);
}

QString wordsInKey(const QString &words, const QString &storedKey, const QString &key)
{
    // When nothing would move, the words come back untouched and are never read as RTF.
    if (storedKey == key || transpositionNote(storedKey).isEmpty() ||
        transpositionNote(key).isEmpty())
        return words;
    const SongPanes panes = splitSongWords(words);
    QString moved[2];
    const QString *stored[2] = {&panes.left, &panes.right};
    for (int i = 0; i < 2; ++i) {
        if (stored[i]->isEmpty())
            continue;
        // Each pane gets a document of its own, and an empty pane stays an empty string in moved.
        QTextDocument doc;
        readRtf(*stored[i], &doc);
        transposeToKey(&doc, storedKey, key);
        moved[i] = QString::fromLatin1(writeRtf(&doc));
    }
    return joinSongWords(moved[0], moved[1]);
}

void TransposeWords(QTextEdit *left, QTextEdit *right, ChordMarking marking, ComboBox *cboFromKey,
                    ComboBox *cboToKey)
{
    const QString from = cboFromKey->currentText();
    const QString to = cboToKey->currentText();
    for (QTextEdit *pane : {left, right}) {
        transposeDocument(pane->document(), marking, from, to);
        pane->setTextCursor(QTextCursor(pane->document()));
    }
    // The From combo takes the To combo's position, so a second transpose starts from the key just
    // reached.
    cboFromKey->selectEntry(cboToKey->currentIndex());
}
