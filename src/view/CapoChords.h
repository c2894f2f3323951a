#pragma once

#include <QString>

class QTextDocument;

// The note a song's chords are played in with a capo: the key's note ("C" for a key that names
// none) moved down by capo frets, named by the transposition's rule through the target note: flat
// when the key's note is flat, sharp otherwise.
QString capoShapeNote(const QString &keyName, int capo);

// A chord's text as played with the capo: every root in it (the bass of a slash chord too) moved
// down, the rest kept.
QString capoShape(const QString &chord, const QString &keyName, int capo);

// Shows doc's chords as played with the capo. A chord is a run of text in a chord colour
// (isChordColour: chordCol, or the default red), without spaces, that begins with an upper-case
// "A" to "G", the same text the view shows as chords. Each becomes its shape, or "shape (sounding)"
// with showSounding. Chord-coloured spaces after a chord give way to longer text, so that the next
// chord of the line keeps its place where there is room. The new text keeps the chord's format.
void showCapoChords(QTextDocument *doc, int chordCol, const QString &keyName, int capo,
                    bool showSounding);
