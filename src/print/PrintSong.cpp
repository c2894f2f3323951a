#include "PrintSong.h"

#include "Printer.h"
#include "ProgramValues.h"
#include "RichTextBox.h"
#include "SongPanes.h"

#include <QGuiApplication>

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

// Whether a line of the pane in box is words to print when chords are left out. The line is
// looked up in the box from where the previous line was found, to read the colour it was
// written in.
bool isWordsLine(RichTextBox &box, const QString &line, int &from)
{
    const int at = box.Find(line.trimmed(), from);
    if (at < 0)
        return line.isEmpty();
    from = at;
    const std::optional<int> colour = box.SelColor();
    return colour && *colour != programValues().ChordCol;
}

void printPane(Printer &printer, RichTextBox &box, bool PrintChords)
{
    int from = 0;
    const QStringList lines = box.Text().split(QStringLiteral("\r\n"));
    for (const QString &line : lines) {
        printer.setCurrentX(SongLeft);
        if (PrintChords || isWordsLine(box, line, from))
            printer.printLine(line);
    }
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
    RichTextBox left;
    RichTextBox right;
    left.setTextRTF(panes.left);
    right.setTextRTF(panes.right);

    printer.setCopies(PrintCopies);
    printer.setCurrentX(SongLeft);
    printer.setCurrentY(300);
    setFont(printer, 14, true);
    printer.printLine(heading);
    setFont(printer, 11, false);
    printer.setCurrentY(800);
    printPane(printer, left, PrintChords);
    if (!right.Text().trimmed().isEmpty())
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
