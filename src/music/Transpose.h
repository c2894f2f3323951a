#pragma once

#include "SongChords.h"

#include <QString>

class ComboBox;
class QTextDocument;
class QTextEdit;

// Moves one chord from fromNote to toNote (note names of NoteTable; others count as "A"). Only the
// root (a letter with an optional "#" or "b") changes; the suffix stays. A target ending in "b"
// names the new root flat, any other sharp. Cb, Fb, E# and B# are taken by their semitone.
QString TransposeChord(const QString &fromNote, const QString &toNote, const QString &chord);

// Transposes the roots (and slash basses) of every chord of doc in place, chords as marking
// finds them (SongChords.h): a word in the chord colour that is no chord is left as it is. The
// new root keeps the format of the old root's first character. One undo step.
void transposeDocument(QTextDocument *doc, ChordMarking marking, const QString &fromNote,
                       const QString &toNote);

// The editor's transpose command: both panes from cboFromKey's note to cboToKey's, carets to the
// start, then cboFromKey takes cboToKey's position.
void TransposeWords(QTextEdit *left, QTextEdit *right, ChordMarking marking, ComboBox *cboFromKey,
                    ComboBox *cboToKey);
