#include "Transpose.h"

#include "Colours.h"
#include "ComboBox.h"
#include "KeyTable.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

namespace {

// The semitone of the first row named exactly name, or -1.
int semitoneOf(QStringView name)
{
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
    return c == u'#' || c == u'b';
}

int colourOf(const QTextCharFormat &format)
{
    return format.hasProperty(QTextFormat::ForegroundBrush)
               ? toWinColour(format.foreground().color())
               : 0;
}

} // namespace

QString TransposeChord(const QString &fromNote, const QString &toNote, const QString &chord)
{
    if (chord.isEmpty())
        return chord;
    const int from = semitoneOf(fromNote);
    const int to = semitoneOf(toNote);
    const int shift = (to < 0 ? 0 : to) - (from < 0 ? 0 : from);

    const qsizetype rootLength = chord.size() >= 2 && isAccidental(chord[1]) ? 2 : 1;
    const QStringView root = QStringView(chord).left(rootLength);
    int semitone = semitoneOf(root);
    if (semitone < 0 && rootLength == 2 && isRootLetter(root[0])) {
        // Cb, Fb, E#, B#: not in the table, but a semitone from a natural note that is.
        semitone = (semitoneOf(root.left(1)) + (root[1] == u'#' ? 1 : 11)) % 12;
    }
    int n = 0;
    if (semitone >= 0) {
        n = semitone + shift;
        if (n > 11)
            n -= 12;
        if (n < 0)
            n += 12;
    }

    const QString suffix = chord.mid(rootLength);
    if (toNote.endsWith(u'b')) {
        for (auto row = NoteTable.rbegin(); row != NoteTable.rend(); ++row)
            if (row->Semitone == n)
                return row->Note + suffix;
    }
    for (const NoteRow &row : NoteTable)
        if (row.Semitone == n)
            return row.Note + suffix;
    return chord;
}

void transposeDocument(QTextDocument *doc, int chordCol, const QString &fromNote,
                       const QString &toNote)
{
    struct Run
    {
        int position;
        QString text;
        QTextCharFormat format;
        bool chord;
    };
    struct Replacement
    {
        int position;
        int length;
        QString text;
        QTextCharFormat format;
    };

    // Roots are found on the text as it stands: an accidental is never a root letter, so no
    // replacement can change where a later root starts.
    std::vector<Replacement> replacements;
    std::vector<Run> runs;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        runs.clear();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            const bool chord = colourOf(format) == chordCol;
            // Words runs are never read, so their text is not copied.
            runs.push_back({f.position(), chord ? f.text() : QString(), format, chord});
        }
        for (size_t r = 0; r < runs.size(); ++r) {
            const Run &run = runs[r];
            if (!run.chord)
                continue;
            // All roots of a run go in one replacement, from its first root to its last: the
            // text between them keeps the run's format either way, and a chord line written in
            // one run then costs one edit.
            qsizetype first = -1, end = 0;
            QString text;
            bool changed = false;
            for (qsizetype i = 0; i < run.text.size(); ++i) {
                if (!isRootLetter(run.text[i]))
                    continue;
                QString root(run.text[i]);
                if (i + 1 < run.text.size()) {
                    if (isAccidental(run.text[i + 1]))
                        root += run.text[i + 1];
                } else if (r + 1 < runs.size() && runs[r + 1].chord &&
                           isAccidental(runs[r + 1].text[0])) {
                    // The accidental starts the next run; with the root it takes this run's format.
                    root += runs[r + 1].text[0];
                    changed = true;
                }
                const QString replacement = TransposeChord(fromNote, toNote, root);
                changed = changed || replacement != root;
                if (first < 0)
                    first = i;
                else
                    text += QStringView(run.text).mid(end, i - end);
                text += replacement;
                end = i + root.size();
            }
            if (changed)
                replacements.push_back(
                    {run.position + int(first), int(end - first), text, run.format});
        }
    }
    if (replacements.empty())
        return;

    // From the end backwards, so that the positions still to be replaced stay valid.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        cursor.insertText(it->text, it->format);
    }
    cursor.endEditBlock();
}

void TransposeWords(QTextEdit *left, QTextEdit *right, int chordCol, ComboBox *cboFromKey,
                    ComboBox *cboToKey)
{
    const QString from = cboFromKey->currentText();
    const QString to = cboToKey->currentText();
    for (QTextEdit *pane : {left, right}) {
        transposeDocument(pane->document(), chordCol, from, to);
        pane->setTextCursor(QTextCursor(pane->document()));
    }
    cboFromKey->selectEntry(cboToKey->currentIndex());
}
