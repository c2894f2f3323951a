// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"

#include <QByteArray>
#include <QString>
#include <optional>

// True when xml's root element is an OpenSong song (<song> with no namespace and no OpenLyrics
// <properties>).
bool looksLikeOpenSong(const QString &xml);

// True when xml's root element is an OpenSong set (<set>).
bool looksLikeOpenSongSet(const QString &xml);

// An OpenSong song file: title, key and capo; in the lyrics "[V1]" labels, "." chord lines over
// the line of words under them (or over several lines grouped by a leading digit, each group a
// verse of its own), ";" comments and "---"/"-!!" breaks left out, "_" joins and "|" breaks taken
// out of the words with the chords kept over their syllables, and "|" bar lines kept among the
// chords. The sections follow the presentation order (an entry naming no section is left out and
// noted; a section it leaves out comes at the end, noted). Author, copyright, CCLI number, hymn
// number, other title, themes, tempo, time and user fields go to the notes. No value, with the
// reason in error, for XML that is not well-formed.
std::optional<ExchangeSong> readOpenSong(const QByteArray &xml, QString *error);
