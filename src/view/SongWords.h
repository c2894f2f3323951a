#pragma once

#include <QString>

class QTextDocument;

// Stored words are one rich-text document, or two joined by "¬": left pane, then right pane.
// Anything after a second separator is not part of the song.
struct SongPanes
{
    QString left;
    QString right;
};
SongPanes splitSongWords(const QString &words);

// Adds points to the size of every character (and every paragraph mark, which sizes empty
// lines), keeping differences of size inside the song. Characters without a size of their own
// take the document's default size. Works run by run, never character by character.
void zoomDocument(QTextDocument *doc, int points);
