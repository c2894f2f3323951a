#pragma once

#include "ExchangeSong.h"

// What other programs keep about a song beyond its words. The library has no place for these
// yet, so they go into the song's notes; this is the one place that decides where they go.
struct SongDetails
{
    QString alternateTitle;
    QStringList authors; // each as written, a kind in brackets when known: "Ada Quill (words)"
    QString copyright;
    QString ccli;
    QStringList songbooks; // "Name #12", or the name alone
    QStringList topics;
    QStringList other; // further notes, each a line of its own ("Tempo: Waltz")
};

// Adds the details that are given to song's notes, one line each: "Alternate title: …",
// "Authors: A, B", "Copyright: …", "CCLI: …", "Songbook: Name #N" (one per book), "Topics: a, b",
// then the other lines as they stand.
void addSongDetails(ExchangeSong &song, const SongDetails &details);
