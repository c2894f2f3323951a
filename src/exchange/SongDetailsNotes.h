// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"

// What other programs keep about a song beyond its words; this is the one place that decides
// where they go: the song's details where it has a place for them, else its notes.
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

// Adds the details that are given to song: authors, copyright, a CCLI number of digits and the
// songbooks to its details; to its notes, one line each, "Alternate title: …", a copyright or
// CCLI number it has no place for ("Copyright: …", "CCLI: …"), "Topics: a, b", then the other
// lines as they stand.
void addSongDetails(ExchangeSong &song, const SongDetails &details);
