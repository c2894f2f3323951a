// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChordGrammar.h"
#include "SongDetails.h"

#include <QList>
#include <QString>
#include <QStringList>

// A song on its way in or out, between a file format and the stored words.

// One line of words with its chords above it, each at a character column of the words (a column
// may lie past their end). A chord line without words has empty words.
struct SongLine
{
    QString words;
    QList<ChordAt> chords;
    bool operator==(const SongLine &) const = default;
};

// A labelled part of the song ("Verse 1", "Chorus"); the label may be empty.
struct SongSection
{
    QString label;
    QList<SongLine> lines;
    bool operator==(const SongSection &) const = default;
};

struct ExchangeSong
{
    QString title;
    QString key; // as the file wrote it
    QStringList notes;
    int capo = 0;            // frets; 0 none
    int durationSeconds = 0; // the time autoscroll takes; 0 none given
    SongDetailValues details;
    QList<SongSection> sections;
    // What the reader could not take as it stood, one sentence each, for the import preview.
    QStringList problems;
};
