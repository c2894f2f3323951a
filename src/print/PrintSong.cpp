// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintSong.h"

#include "Transpose.h"

#include "ChordColour.h"
#include "ChordMeasure.h"
#include "Printer.h"
#include "Rtf.h"
#include "SongChords.h"
#include "SongLines.h"
#include "SongPanes.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>

namespace {

const QString PrintFont = QStringLiteral("ARIAL");
constexpr int TwipsPerPoint = 20;
constexpr int SongLeft = 500;
constexpr int HeadingTop = 300;
constexpr int BodyTop = 800;
constexpr int HeadingPoints = 14;
constexpr int WordsPoints = 11;
constexpr int PageNumberPoints = 9;
constexpr int CopyrightPoints = 9;
constexpr int ContentsLeft = 2000;
constexpr int ContentsTop = 1500;
constexpr int ContentsPoints = 14;
constexpr int SmallestContentsPoints = 7;
constexpr int NotesIndent = 400;

class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

void setFont(Printer &printer, int points, bool heading)
{
    printer.setFontName(PrintFont);
    printer.setFontSize(points);
    printer.setFontBold(heading);
    printer.setFontUnderline(heading);
}

struct PrintedLine
{
    QString text;
    bool chords = false;
    // Room kept for the copyright line: printed in its own size, not as a line of words.
    bool foot = false;
};

// Lines that go on one page together; a section label keeps with the group after it.
struct LineGroup
{
    QList<PrintedLine> lines;
    bool keepWithNext = false;
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int skipBlanks(const QString &text, int i)
{
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    return i;
}

// The left edge of each character of text as printed, and its end, in twips.
QList<double> printedLefts(const QString &text, bool bold, int points)
{
    QList<double> lefts = textLefts(text, bold, points, PrintFont);
    for (double &left : lefts)
        left *= TwipsPerPoint;
    return lefts;
}

// Where the piece of text from start ends so that it is at most width wide: after the last word
// that fits, or inside a word wider than width; text.size() when the rest fits.
int breakAt(const QString &text, const QList<double> &lefts, int start, double width)
{
    const double limit = lefts.at(start) + width;
    if (lefts.last() <= limit)
        return int(text.size());
    int lastFit = start + 1;
    int wordEnd = -1;
    for (int i = start + 1; i < text.size() && lefts.at(i) <= limit; ++i) {
        lastFit = i;
        if (!isBlank(text.at(i - 1)) && isBlank(text.at(i)))
            wordEnd = i;
    }
    return wordEnd > start ? wordEnd : lastFit;
}

QStringList wrapped(const QString &text, bool bold, int points, double width)
{
    const QList<double> lefts = printedLefts(text, bold, points);
    QStringList pieces;
    int start = 0;
    do {
        const int end = breakAt(text, lefts, start, width);
        pieces.append(text.mid(start, end - start));
        start = skipBlanks(text, end);
    } while (start < text.size());
    return pieces;
}

// A chord line and the words line under it, wrapped together: each piece of the words takes the
// chords standing over it, and a chord is never cut.
QList<PrintedLine> wrappedPair(const QString &chords, const QString &words, double width)
{
    const QList<double> chordLefts = printedLefts(chords, true, WordsPoints);
    const QList<double> wordLefts = printedLefts(words, false, WordsPoints);
    const double spaceWidth = textWidth(u" ", true, WordsPoints, PrintFont) * TwipsPerPoint;
    QList<PrintedLine> lines;
    int c = 0;
    int w = 0;
    do {
        int wordEnd = w < words.size() ? breakAt(words, wordLefts, w, width) : int(words.size());
        int chordEnd = int(chords.size());
        const int nextWord = skipBlanks(words, wordEnd);
        if (nextWord < words.size()) {
            chordEnd = std::clamp(columnAt(chordLefts, wordLefts.at(nextWord), spaceWidth), c,
                                  int(chords.size()));
            while (chordEnd > c && chordEnd < chords.size() && !isBlank(chords.at(chordEnd - 1)) &&
                   !isBlank(chords.at(chordEnd)))
                --chordEnd;
        }
        if (c < chords.size()) {
            // Chords running past the width on their own wrap there, and the words with them.
            const int chordFit = breakAt(chords, chordLefts, c, width);
            const int nextChord = skipBlanks(chords, chordFit);
            if (nextChord < chordEnd) {
                chordEnd = chordFit;
                if (w < words.size() && nextChord < chords.size())
                    wordEnd =
                        std::min(wordEnd, breakAt(words, wordLefts, w,
                                                  chordLefts.at(nextChord) - wordLefts.at(w)));
            }
        }
        const QString chordPiece = trimmedRight(QStringView(chords).mid(c, chordEnd - c));
        if (!chordPiece.trimmed().isEmpty())
            lines.append({chordPiece, true});
        if (w < words.size() || lines.isEmpty())
            lines.append({words.mid(w, wordEnd - w), false});
        c = chordEnd;
        w = skipBlanks(words, wordEnd);
    } while (c < chords.size() || w < words.size());
    return lines;
}

// The printed lines of one pane: chord lines (isChordLine) or, without chords, left out with the
// lines of only blanks.
QList<PrintedLine> paneLines(const QTextDocument &doc, bool PrintChords)
{
    QList<PrintedLine> lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const bool chords = isChordLine(block);
        const QString text = block.text();
        if (!PrintChords && (chords || (!text.isEmpty() && text.trimmed().isEmpty())))
            continue;
        // A line break inside a paragraph starts a printed line too.
        for (const QString &line : text.split(QChar::LineSeparator))
            lines.append({line, chords});
    }
    return lines;
}

void appendGroups(QList<LineGroup> &groups, const QList<PrintedLine> &lines, double width)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PrintedLine &line = lines.at(i);
        if (line.chords && i + 1 < lines.size() && !lines.at(i + 1).chords) {
            groups.append({wrappedPair(line.text, lines.at(i + 1).text, width), false});
            ++i;
            continue;
        }
        LineGroup group;
        for (const QString &piece : wrapped(line.text, line.chords, WordsPoints, width))
            group.lines.append({piece, line.chords});
        group.keepWithNext = !line.chords && !sectionLabel(line.text).isEmpty();
        groups.append(group);
    }
}

// The groups laid on pages of perPage lines: a group that does not fit the rest of a page starts
// the next (unless it is longer than a page), a section label moves with the group after it, and
// an empty line at the top of a page is left out.
QList<QList<PrintedLine>> paginate(const QList<LineGroup> &groups, int perPage)
{
    QList<QList<PrintedLine>> pages(1);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const LineGroup &group = groups.at(g);
        qsizetype need = group.lines.size();
        if (group.keepWithNext && g + 1 < groups.size())
            need = std::min<qsizetype>(perPage, need + groups.at(g + 1).lines.size());
        if (!pages.last().isEmpty() && pages.last().size() + need > perPage && need <= perPage)
            pages.append(QList<PrintedLine>());
        for (const PrintedLine &line : group.lines) {
            if (pages.last().size() >= perPage)
                pages.append(QList<PrintedLine>());
            if (pages.last().isEmpty() && !line.chords && !line.foot &&
                line.text.trimmed().isEmpty())
                continue;
            pages.last().append(line);
        }
    }
    return pages;
}

} // namespace

void PrintSong(Printer &printer, const QString &SongTitle, const QString &SongKey,
               const QString &SongStyle, const QString &SongWords, const QString &SongNotes,
               bool PrintNotes, bool PrintChords, int PrintCopies, const QString &StoredKey,
               const SongDetailValues &details)
{
    const BusyCursor busy;
    QString heading = SongTitle;
    if (PrintNotes) {
        heading += QStringLiteral(" (in ") + SongKey + QStringLiteral(" - ") + SongStyle +
                   QStringLiteral(" style)");
        const QString tempoAndTime = tempoAndTimeText(details);
        if (!tempoAndTime.isEmpty())
            heading += QStringLiteral("  ") + tempoAndTime;
    }
    const SongPanes panes = splitSongWords(SongWords);
    QTextDocument left;
    QTextDocument right;
    readRtf(panes.left, &left);
    readRtf(panes.right, &right);
    if (!StoredKey.isEmpty()) {
        for (QTextDocument *pane : {&left, &right})
            transposeToKey(pane, StoredKey, SongKey);
    }

    const double width = printer.pageWidth() - SongLeft;
    QList<LineGroup> groups;
    appendGroups(groups, paneLines(left, PrintChords), width);
    if (!right.toPlainText().trimmed().isEmpty()) {
        // A blank line parts the right pane from the left.
        LineGroup gap;
        gap.lines.append({QString(), false});
        groups.append(gap);
        appendGroups(groups, paneLines(right, PrintChords), width);
    }
    if (PrintNotes) {
        QList<PrintedLine> notes;
        const QStringList paragraphs = (QStringLiteral("Notes: ") + SongNotes)
                                           .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString &paragraph : paragraphs)
            notes.append({paragraph, false});
        appendGroups(groups, notes, width);
    }

    // The copyright line after a blank line, its room counted in lines of the words.
    QStringList footLines;
    const QString copyright = copyrightLine(details);
    if (!copyright.isEmpty()) {
        setFont(printer, CopyrightPoints, false);
        footLines = wrapped(copyright, false, CopyrightPoints, width);
        const int footHeight = int(footLines.size()) * printer.lineHeight();
        setFont(printer, WordsPoints, false);
        const int room = 1 + (footHeight + printer.lineHeight() - 1) / printer.lineHeight();
        // The song's last lines go to the next page with it rather than leave it alone there.
        if (!groups.isEmpty())
            groups.last().keepWithNext = true;
        LineGroup foot;
        for (int i = 0; i < room; ++i)
            foot.lines.append({QString(), false, true});
        groups.append(foot);
    }

    setFont(printer, HeadingPoints, true);
    const QStringList headingLines = wrapped(heading, true, HeadingPoints, width);
    const int bodyTop = BodyTop + int(headingLines.size() - 1) * printer.lineHeight();
    setFont(printer, WordsPoints, false);
    const int perPage = std::max(1, (printer.pageHeight() - bodyTop) / printer.lineHeight());
    const QList<QList<PrintedLine>> pages = paginate(groups, perPage);

    printer.setCopies(PrintCopies);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        // The heading first: it names the document.
        setFont(printer, HeadingPoints, true);
        printer.setCurrentY(HeadingTop);
        for (const QString &line : headingLines) {
            printer.setCurrentX(SongLeft);
            printer.printLine(line);
        }
        setFont(printer, PageNumberPoints, false);
        const QString number = QStringLiteral("page %1 of %2").arg(p + 1).arg(pages.size());
        printer.setCurrentX(
            printer.pageWidth() -
            qCeil(textWidth(number, false, PageNumberPoints, PrintFont) * TwipsPerPoint));
        printer.setCurrentY(0);
        printer.printLine(number);
        setFont(printer, WordsPoints, false);
        printer.setCurrentY(bodyTop);
        const int lineHeight = printer.lineHeight();
        int footTop = -1;
        for (qsizetype i = 0; i < pages.at(p).size(); ++i) {
            const PrintedLine &line = pages.at(p).at(i);
            if (line.foot) {
                // Under the blank line that parts it from the song.
                if (footTop < 0)
                    footTop = bodyTop + int(i + 1) * lineHeight;
                continue;
            }
            printer.setFontBold(line.chords);
            printer.setFontColour(line.chords ? StoredChordColour : StoredWordsColour);
            printer.setCurrentX(SongLeft);
            printer.printLine(line.text);
        }
        printer.setFontBold(false);
        printer.setFontColour(StoredWordsColour);
        if (footTop >= 0) {
            setFont(printer, CopyrightPoints, false);
            printer.setCurrentY(footTop);
            for (const QString &line : std::as_const(footLines)) {
                printer.setCurrentX(SongLeft);
                printer.printLine(line);
            }
        }
    }
    printer.endDocument();
}

void PrintContentsPage(Printer &printer, const QList<SetListSheetEntry> &songs,
                       const QString &listName, int copies)
{
    const BusyCursor busy;
    const double width = printer.pageWidth() - ContentsLeft;
    // Each song's lines: its title line, then its notes a size smaller and indented.
    struct SheetLine
    {
        QString text;
        bool note = false;
    };
    QList<SheetLine> lines;
    int points = ContentsPoints;
    for (;; --points) {
        lines.clear();
        for (qsizetype i = 0; i < songs.size(); ++i) {
            const SetListSheetEntry &song = songs.at(i);
            QString title = QString::number(i + 1) + QStringLiteral(". ") + song.title;
            if (!song.key.trimmed().isEmpty())
                title += QStringLiteral("   Key ") + song.key.trimmed();
            if (song.capo > 0)
                title += QStringLiteral("   Capo %1").arg(song.capo);
            for (const QString &piece : wrapped(title, false, points, width))
                lines.append({piece, false});
            const QStringList notes = song.notes.split(
                QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
            for (const QString &note : notes) {
                for (const QString &piece : wrapped(note, false, points - 1, width - NotesIndent))
                    lines.append({piece, true});
            }
        }
        if (points == SmallestContentsPoints)
            break;
        int height = 0;
        for (const SheetLine &line : std::as_const(lines)) {
            printer.setFontSize(line.note ? points - 1 : points);
            height += printer.lineHeight();
        }
        if (ContentsTop + height <= printer.pageHeight())
            break;
    }

    printer.setCopies(copies);
    printer.setCurrentX(ContentsLeft);
    printer.setCurrentY(HeadingTop);
    setFont(printer, 20, true);
    printer.printLine(listName + QStringLiteral(" Song List"));
    setFont(printer, points, false);
    printer.setCurrentY(ContentsTop);
    for (const SheetLine &line : std::as_const(lines)) {
        printer.setFontSize(line.note ? points - 1 : points);
        printer.setCurrentX(ContentsLeft + (line.note ? NotesIndent : 0));
        printer.printLine(line.text);
    }
    printer.endDocument();
}
