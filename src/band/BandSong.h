// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

struct ShownSong;

// A song as the band page shows it: the lines of both panes in order, each chord paired with the
// words it stands over, so that a narrow screen can wrap a line between pairs and keep every chord
// over its syllable. The page transposes nothing: every chord comes with its spelling at each of
// the twelve offsets above the song's key, by the program's own capo rule.
//
// JSON: {"title", "key", "notes", "next", "keys": [12 note names, offset 0 first],
//        "chords": {chord: [12 spellings]},
//        "lines": [{"k": "pairs" | "label" | "blank", "p": [[chord, words], ...], "t": text}],
//        "sections": [{"name": text (empty when the song names none), "line": first line}]}
// A chord of "" stands for words without a chord; a chord-coloured mark that is no chord ("|",
// "x2") is in "p" but not in "chords".
struct BandSong
{
    QJsonObject json;
    // For each block of the left pane's words, the index of the line it is shown in.
    QList<int> lineOfBlock;
};

BandSong bandSong(const ShownSong &song);

// The note that the song in keyName is played in, moved up by offset semitones (0 to 11).
QString bandKeyNote(const QString &keyName, int offset);
