#pragma once

#include <QString>

class ComboBox;
class QTextDocument;
class QTextEdit;

// Moves one chord from fromNote to toNote (note names of NoteTable; others count as "A"). Only the
// root (a letter with an optional "#" or "b") changes; the suffix stays. A target ending in "b"
// names the new root flat, any other sharp. Cb, Fb, E# and B# are taken by their semitone.
QString TransposeChord(const QString &fromNote, const QString &toNote, const QString &chord);

// Transposes every chord root of doc in place: an upper-case "A" to "G" in exactly chordCol,
// with a following "#" or "b" also in chordCol. The new root keeps the format of the old root's
// first character. One undo step.
void transposeDocument(QTextDocument *doc, int chordCol, const QString &fromNote,
                       const QString &toNote);

// The editor's transpose command: both panes from cboFromKey's note to cboToKey's, carets to the
// start, then cboFromKey takes cboToKey's position.
void TransposeWords(QTextEdit *left, QTextEdit *right, int chordCol, ComboBox *cboFromKey,
                    ComboBox *cboToKey);
