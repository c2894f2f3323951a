// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QTextBlock;
class QTextCharFormat;

// Where text sits across a line, measured as the song is laid out: the font's design metrics
// with kerning, in points. The song view, the printed page and a word processor opening the
// exported RTF lay words out by the same metrics, so a chord placed by them stays over its
// syllable in all of them. Songs are stored in Arial, which Liberation Sans matches metric for
// metric on Linux.

// The stored song font and size.
inline const QString SongFontFamily = QStringLiteral("Arial");
constexpr double SongFontPoints = 10;

// The width of text in family at points, bold or not.
double textWidth(QStringView text, bool bold, double points = SongFontPoints,
                 const QString &family = SongFontFamily);

// The left edge of every character of text and its end (size + 1 values).
QList<double> textLefts(QStringView text, bool bold, double points = SongFontPoints,
                        const QString &family = SongFontFamily);

// The left edge of every character of block and its end (size + 1 values), each fragment
// measured in its own font (the song font where the format names none).
QList<double> characterLefts(const QTextBlock &block);

// The width of a blank in format, measured as characterLefts measures it.
double blankWidth(const QTextCharFormat &format);

// The character of lefts (as characterLefts gives them) whose left edge is nearest to x; past
// the end of the line, the column a run of spaces of spaceWidth would reach.
int columnAt(const QList<double> &lefts, double x, double spaceWidth);

// How many blanks, at least one, put a chord over the character column of the words whose
// lefts (as textLefts gives them) are wordLefts, when after one blank the chord starts at
// afterOne and each blank more moves it on by blank: the count either side of target (the
// character's left edge) that is nearer to it, a tie going right, or the other when only it
// leaves the chord nearest that character (a blank kerned narrow lies closer than a blank).
// Without words (wordLefts empty), the nearer.
int blanksOver(double afterOne, double blank, double target, const QList<double> &wordLefts,
               int column, double wordsBlank);
