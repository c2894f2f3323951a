// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExchangeSong.h"

// A song's sections as short text for comparisons: "[label]" lines, then one line per line of
// words: its chords as "chord@column" and " | " and the words; "--" between sections.
inline QString renderSections(const QList<SongSection> &sections)
{
    QStringList out;
    for (const SongSection &section : sections) {
        if (!out.isEmpty())
            out.append(QStringLiteral("--"));
        if (!section.label.isEmpty())
            out.append(u'[' + section.label + u']');
        for (const SongLine &line : section.lines) {
            QStringList chords;
            for (const ChordAt &chord : line.chords)
                chords.append(chord.chord + u'@' + QString::number(chord.column));
            out.append(chords.join(u' ') + QStringLiteral(" | ") + line.words);
        }
    }
    return out.join(u'\n');
}
