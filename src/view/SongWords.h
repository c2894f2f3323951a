// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongPanes.h"

#include <QSizeF>
#include <functional>

class QTextDocument;

// Adds points to the size of every character (and every paragraph mark, which sizes empty
// lines), keeping differences of size inside the song. Characters without a size of their own
// take the document's default size. Works run by run, never character by character.
void zoomDocument(QTextDocument *doc, int points);

// The size most of the document's characters have, in points (characters without a size of their
// own count at the document's default); the default size for a document without text.
qreal commonPointSize(const QTextDocument *doc);

// The size the document's text takes at a zoom, on lines that never wrap (a wrapped chord line no
// longer stands over its words), measured on a copy taken now: the document is left as it is.
// Each zoom is measured once; the copy is zoomed from one asked zoom to the next.
std::function<QSizeF(int points)> zoomedSizes(const QTextDocument *doc);

// Shows the words in the colours of the view (see displayColour): chords in chordCol, text that
// would not stand out against backCol in textCol. Only the shown document changes, run by run.
// Colours are 0x00BBGGRR; text without a colour of its own counts as black.
void showInDisplayColours(QTextDocument *doc, int chordCol, int textCol, int backCol);

// The other way, for a document shown in the colour settings (the editor's) on its way into the
// library: text in chordCol takes the stored chord colour, text in textCol the stored words
// colour (ChordColour.h); other colours stay, so that a deliberate highlight is kept.
void storeInSongColours(QTextDocument *doc, int chordCol, int textCol);
