#pragma once

#include "SongPanes.h"

class QTextDocument;

// Adds points to the size of every character (and every paragraph mark, which sizes empty
// lines), keeping differences of size inside the song. Characters without a size of their own
// take the document's default size. Works run by run, never character by character.
void zoomDocument(QTextDocument *doc, int points);
