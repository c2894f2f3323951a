// SPDX-License-Identifier: GPL-3.0-or-later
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

// Shows the chords of doc (stored colours; SongChords.h) as played with the capo: a word in the
// chord colour that is no chord ("Bridge") stays as it is. Each chord becomes its shape, or
// "shape (sounding)" with showSounding, in the chord's format; chord lines are spaced anew so
// that every chord stays over its syllable (replaceChordTexts).
void showCapoChords(QTextDocument *doc, const QString &keyName, int capo, bool showSounding);
