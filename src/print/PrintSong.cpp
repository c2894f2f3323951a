#include "PrintSong.h"

#include "ChordColour.h"
#include "Printer.h"
#include "Rtf.h"
#include "SongChords.h"
#include "SongPanes.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString PrintFont = QStringLiteral("ARIAL");
constexpr int SongLeft = 500;
constexpr int ContentsLeft = 2000;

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

// The lines of one pane: chord lines (isChordLine) bold and in the chord colour, so that they
// stand apart from the words on paper, or left out without chords together with lines of only
// blanks.
void printPane(Printer &printer, const QTextDocument &doc, bool PrintChords)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const bool chords = isChordLine(block);
        const QString text = block.text();
        if (!PrintChords && (chords || (!text.isEmpty() && text.trimmed().isEmpty())))
            continue;
        printer.setFontBold(chords);
        printer.setFontColour(chords ? StoredChordColour : StoredWordsColour);
        // A line break inside a paragraph starts a printed line too.
        for (const QString &line : text.split(QChar::LineSeparator)) {
            printer.setCurrentX(SongLeft);
            printer.printLine(line);
        }
    }
    printer.setFontBold(false);
    printer.setFontColour(StoredWordsColour);
}

} // namespace

void PrintSong(Printer &printer, const QString &SongTitle, const QString &SongKey,
               const QString &SongStyle, const QString &SongWords, const QString &SongNotes,
               bool PrintNotes, bool PrintChords, int PrintCopies)
{
    const BusyCursor busy;
    QString heading = SongTitle;
    if (PrintNotes)
        heading += QStringLiteral(" (in ") + SongKey + QStringLiteral(" - ") + SongStyle +
                   QStringLiteral(" style)");
    const SongPanes panes = splitSongWords(SongWords);
    QTextDocument left;
    QTextDocument right;
    readRtf(panes.left, &left);
    readRtf(panes.right, &right);

    printer.setCopies(PrintCopies);
    printer.setCurrentX(SongLeft);
    printer.setCurrentY(300);
    setFont(printer, 14, true);
    printer.printLine(heading);
    setFont(printer, 11, false);
    printer.setCurrentY(800);
    printPane(printer, left, PrintChords);
    if (!right.toPlainText().trimmed().isEmpty())
        printPane(printer, right, PrintChords);
    printer.setCurrentX(SongLeft);
    if (PrintNotes)
        printer.printLine(QStringLiteral("Notes: ") + SongNotes);
    printer.endDocument();
}

void PrintContentsPage(Printer &printer, const QStringList &titles, const QString &listName,
                       int copies)
{
    const BusyCursor busy;
    printer.setCopies(copies);
    printer.setCurrentX(ContentsLeft);
    printer.setCurrentY(300);
    setFont(printer, 20, true);
    printer.printLine(listName + QStringLiteral(" Song List"));
    setFont(printer, 14, false);
    printer.setCurrentY(1500);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        printer.setCurrentX(ContentsLeft);
        printer.printLine(QString::number(i + 1) + QStringLiteral(". ") + titles.at(i));
    }
    printer.endDocument();
}
