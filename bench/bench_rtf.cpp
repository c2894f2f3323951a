// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rtf.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <functional>

// RTF read and write of a typical song and of a 1 MB document, each against two floors: the same
// text loaded as plain text into a QTextDocument, and the same text and formats inserted directly
// with a QTextCursor, which any RTF reader into a QTextDocument must pay.

namespace {

// One verse as a rich edit control writes it: chord lines bold in the chord colour, words plain.
QByteArray verse(int n)
{
    QByteArray v;
    v += "\\cf1\\b G              C           G\\cf0\\b0\\par\n";
    v += "Amazing grace, how sweet the sound, verse " + QByteArray::number(n) + "\\par\n";
    v += "\\cf1\\b G                    D/F#\\cf0\\b0\\par\n";
    v += "That saved a wretch like me, caf\\'e9 na\\'efve \\u8220?quoted\\u8221?\\par\n";
    v += "\\cf1\\b G        C         G     Em\\cf0\\b0\\par\n";
    v += "I once was lost, but now am found\\par\n";
    v += "\\cf1\\b G      D       G\\cf0\\b0\\par\n";
    v += "Was blind, but now I see.\\par\n\\par\n";
    return v;
}

QByteArray song(qsizetype size)
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang2057{\\fonttbl{\\f0\\fnil"
        "\\fcharset0 Arial;}}\n{\\colortbl ;\\red255\\green0\\blue0;}\n{\\*\\generator "
        "Riched20 10.0.19041}\\viewkind4\\uc1\n\\pard\\sa0\\f0\\fs24 ";
    for (int n = 1; rtf.size() < size - 2; ++n)
        rtf += verse(n);
    return rtf + "}\n";
}

// A document's text as runs of one character format each, paragraph separators included, and the
// block formats of its paragraphs: what the reader makes, taken apart.
struct Contents
{
    QList<std::pair<QString, QTextCharFormat>> runs;
    QList<QTextBlockFormat> blocks;
};

Contents contents(const QTextDocument &doc)
{
    Contents c;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        c.blocks.append(b.blockFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!c.runs.isEmpty() && c.runs.back().second == f.charFormat())
                c.runs.back().first += f.text();
            else
                c.runs.append({f.text(), f.charFormat()});
        }
        if (b.next().isValid())
            c.runs.back().first += QChar::ParagraphSeparator;
    }
    return c;
}

// Inserts the contents as the reader does: one insertion per run, block formats once all exist.
void insertDirectly(const Contents &c, QTextDocument *doc)
{
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    for (const auto &[text, format] : c.runs)
        cursor.insertText(text, format);
    int number = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++number) {
        if (c.blocks[number] != QTextBlockFormat())
            QTextCursor(b).setBlockFormat(c.blocks[number]);
    }
    cursor.endEditBlock();
}

// The best of several rounds, each long enough to time, in microseconds per call.
double time(const std::function<void()> &work)
{
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        int calls = 0;
        do {
            work();
            ++calls;
        } while (timer.nsecsElapsed() < 100'000'000);
        best = std::min(best, double(timer.nsecsElapsed()) / 1000.0 / calls);
    }
    return best;
}

void report(const char *what, double figure, double floor)
{
    std::printf("%-34s %10.1f us   floor %10.1f us   ratio %5.2f\n", what, figure, floor,
                figure / floor);
}

void measure(const char *name, const QByteArray &rtf)
{
    QTextDocument doc;
    readRtf(rtf, &doc);
    const QString plain = doc.toPlainText();
    const double floor = time([&] {
        QTextDocument d;
        d.setPlainText(plain);
    });
    const Contents parts = contents(doc);
    const double cursorFloor = time([&] {
        QTextDocument d;
        insertDirectly(parts, &d);
    });
    const double read = time([&] {
        QTextDocument d;
        readRtf(rtf, &d);
    });
    QByteArray written;
    const double write = time([&] { written = writeRtf(&doc); });
    std::printf("%s: %.1f KB of RTF, %.1f KB written, %lld characters\n", name, rtf.size() / 1024.0,
                written.size() / 1024.0, static_cast<long long>(plain.size()));
    report("  read", read, floor);
    report("  read against QTextCursor", read, cursorFloor);
    report("  write", write, floor);
    report("  read per KB", read / (rtf.size() / 1024.0), floor / (rtf.size() / 1024.0));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    measure("rtf song", song(3 * 1024));
    measure("rtf 1 MB document", song(1024 * 1024));
    return 0;
}
