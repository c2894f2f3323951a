// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rtf.h"
#include "RtfParagraphs.h"
#include "RtfRuns.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

// Reads any bytes as RTF, writes the result and reads that again: the reader must not fault,
// and the written RTF must give back the same text, character and paragraph formatting.

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    readRtf(rtf, &doc);
    const QByteArray written = writeRtf(&doc);
    for (const char c : written) {
        if (uchar(c) >= 0x80)
            std::abort();
    }
    QTextDocument back;
    if (!readRtf(written, &back) || back.toPlainText() != doc.toPlainText() ||
        describeRuns(back) != describeRuns(doc) ||
        describeParagraphs(back) != describeParagraphs(doc))
        std::abort();
    // The same bytes as stored text, whose characters outside ASCII are read as themselves.
    QTextDocument text;
    readRtf(QString::fromUtf8(rtf), &text);
    return 0;
}
