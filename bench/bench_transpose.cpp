// SPDX-License-Identifier: GPL-3.0-or-later
// TransposeWords on a 10 KB and a 1 MB song, against loading the same text as plain text.
#include "Colours.h"
#include "ComboBox.h"
#include "KeyTable.h"
#include "Transpose.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Colour value passed to fromWinColour for chord runs; words runs get 0.
constexpr int ChordCol = 255;

// Verses of a chord line over a words line, until the text reaches bytes.
void fillSong(QTextDocument *doc, int bytes)
{
    // Lines are taken in turn by line % 3, so the song repeats every three verses.
    static const char *const chordLines[] = {"G        D/F#     Em7      Cadd9",
                                             "Am   F#m7   Bb(b9)   Esus4",
                                             "C   G/B   Am   Fmaj7   Gsus4   G"};
    static const char *const wordLines[] = {"Amazing grace how sweet the sound that saved",
                                            "A wretch like me, I once was lost but now",
                                            "Was blind but now I see, the hour I first believed"};
    doc->clear();
    QTextCharFormat chord;
    chord.setForeground(fromWinColour(ChordCol));
    chord.setFontWeight(QFont::Bold);
    QTextCharFormat words;
    words.setForeground(fromWinColour(0));
    QTextCursor c(doc);
    c.beginEditBlock();
    int written = 0;
    // The size is an estimate: chord line plus words line plus 4 per verse. The first verse counts
    // 32 + 44 + 4 = 80, and the loop stops once the running total reaches bytes.
    for (int line = 0; written < bytes; ++line) {
        if (line > 0)
            c.insertBlock();
        const QString chords = QString::fromLatin1(chordLines[line % 3]);
        // Chords and the spaces between them as separate runs, as the editor writes them.
        for (const QString &part : chords.split(u' ', Qt::KeepEmptyParts)) {
            if (!part.isEmpty())
                c.insertText(part, chord);
            c.insertText(QStringLiteral(" "), words);
        }
        c.insertBlock();
        const QString text = QString::fromLatin1(wordLines[line % 3]);
        c.insertText(text, words);
        written += int(chords.size() + text.size()) + 4;
    }
    c.endEditBlock();
    // Turning undo off and on again empties the undo stack, so the transpose does not start with
    // the fill's history behind it.
    doc->setUndoRedoEnabled(false);
    doc->setUndoRedoEnabled(true);
}

// Medians of one song size, with the size of its text used for the per-kilobyte figures.
struct Figures
{
    double transposeMs;
    double floorMs;
    // Size of the joined plain text of both panes, in units of 1024 characters.
    double kilobytes;
};

Figures measure(int bytes, int runs)
{
    std::vector<double> transpose, floor;
    double kilobytes = 0;
    QTextEdit left, right;
    ComboBox from, to;
    FillNoteCombo(&from);
    FillNoteCombo(&to);
    for (int i = 0; i < runs; ++i) {
        // Each pane gets half the size, so the two together come to about bytes. Both panes are
        // refilled on every run, so each transpose starts from untransposed text.
        fillSong(left.document(), bytes / 2);
        fillSong(right.document(), bytes / 2);
        // The floor loads the same characters as the two panes, joined with a newline.
        const QString plain = left.toPlainText() + u'\n' + right.toPlainText();
        kilobytes = plain.size() / 1024.0;
        // Both keys are selected again on every run, so each run moves C to Eb.
        from.selectEntry(from.findText(QStringLiteral("C")));
        to.selectEntry(to.findText(QStringLiteral("Eb")));

        QElapsedTimer t;
        t.start();
        TransposeWords(&left, &right, {}, &from, &to);
        transpose.push_back(t.nsecsElapsed() / 1e6);

        // A fresh document for each run, so the load never replaces earlier content.
        QTextDocument plainDoc;
        t.restart();
        plainDoc.setPlainText(plain);
        floor.push_back(t.nsecsElapsed() / 1e6);
    }
    // Takes v by value and sorts the copy. All run counts here are odd (21, 5, 3), so v.size() / 2
    // is the exact middle.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(transpose), median(floor), kilobytes};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Fewer runs at the larger sizes, where each run takes longer.
    const Figures small = measure(10 * 1024, 21);
    const Figures medium = measure(100 * 1024, 5);
    const Figures large = measure(1024 * 1024, 3);
    for (const auto &[name, f] :
         {std::pair{"10 KB", small}, std::pair{"100 KB", medium}, std::pair{"1 MB", large}})
        std::printf(
            "TransposeWords %-6s %9.2f ms (%.4f ms/KB); floor plain load %8.2f ms; ratio %.1f\n",
            name, f.transposeMs, f.transposeMs / f.kilobytes, f.floorMs, f.transposeMs / f.floorMs);
    // Linear cost: the time per kilobyte stays put as the song grows. Past the processor's caches
    // the toolkit's own plain load slows per kilobyte too, so it is the yardstick.
    const auto growth = [](const Figures &from, const Figures &to, double Figures::*ms) {
        // Growth is the ratio of ms per KB at the larger size to ms per KB at the smaller. For
        // example, 0.05 ms/KB at 10 KB and 0.06 ms/KB at 1 MB gives x1.20.
        return (to.*ms / to.kilobytes) / (from.*ms / from.kilobytes);
    };
    // A last ratio near 1 means the transpose's cost per kilobyte grows no faster than the plain
    // load's.
    for (const auto &[name, from] : {std::pair{"10 KB", small}, std::pair{"100 KB", medium}}) {
        const double g = growth(from, large, &Figures::transposeMs);
        const double floorG = growth(from, large, &Figures::floorMs);
        std::printf("TransposeWords ms/KB growth %s -> 1 MB x%.2f; floor plain load growth x%.2f; "
                    "ratio %.2f\n",
                    name, g, floorG, g / floorG);
    }
    return 0;
}
