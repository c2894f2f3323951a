// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"

#include <QByteArray>
#include <optional>

// OpenLyrics XML. Chords are read in both forms (<chord name="C"/> and <chord root="C"
// structure="m7" bass="G"/>, empty or wrapping its syllable), <br/> parts lines, a verse may
// hold several <lines>, instrumental parts keep their chords, and the sections follow the
// verse order when there is one. External entities are never resolved; a document type that
// declares entities is refused, and so are an element with more than a hundred attributes and a
// verse order that would make the song longer than MaxSongCharacters. No value, with the reason in
// error, for a file that is not well-formed OpenLyrics.
std::optional<ExchangeSong> readOpenLyrics(const QByteArray &xml, QString *error);

// True when text starts as an XML document or a <song> element.
bool looksLikeXml(const QString &text);

// The song as OpenLyrics 0.9 with <chord name="..."/> before each syllable; sections repeated
// with the same label and lines are written once and repeated in the verse order.
QByteArray writeOpenLyrics(const ExchangeSong &song);
