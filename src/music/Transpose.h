// SPDX-License-Identifier: GPL-3.0-or-later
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
// The same on the blocks from firstBlock up to (not including) endBlock only.
void transposeBlocks(QTextDocument *doc, ChordMarking marking, const QString &fromNote,
                     const QString &toNote, int firstBlock, int endBlock);

// The chords of doc (marked as marking says) moved from storedKey to key as the editor's
// transposition would store them, each key taken by its transpositionNote(); nothing changes when
// the keys are the same or either names no note. endBlock -1: to the end.
void transposeToKey(QTextDocument *doc, const QString &storedKey, const QString &key,
                    ChordMarking marking = {}, int firstBlock = 0, int endBlock = -1);

// Stored words (one or two RTF documents joined by the pane separator) with their chords moved
// from storedKey to key as transposeToKey() moves them; the words as they are when that moves
// nothing.
QString wordsInKey(const QString &words, const QString &storedKey, const QString &key);

// The editor's transpose command: both panes from cboFromKey's note to cboToKey's, carets to the
// start, then cboFromKey takes cboToKey's position.
void TransposeWords(QTextEdit *left, QTextEdit *right, ChordMarking marking, ComboBox *cboFromKey,
                    ComboBox *cboToKey);
