#pragma once

#include "SongPanes.h"

#include <QSizeF>
#include <functional>

class QTextDocument;

// Adds points to the size of every character (and every paragraph mark, which sizes empty
// lines), keeping differences of size inside the song. Characters without a size of their own
// take the document's default size. Works run by run, never character by character.
void zoomDocument(QTextDocument *doc, int points);

// The size the document's text takes at a zoom, on lines that never wrap (a wrapped chord line no
// longer stands over its words), measured on a copy taken now: the document is left as it is.
// Each zoom is measured once; the copy is zoomed from one asked zoom to the next.
std::function<QSizeF(int points)> zoomedSizes(const QTextDocument *doc);
