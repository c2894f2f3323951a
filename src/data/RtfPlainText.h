// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The plain text of stored RTF as the program's reader gives it: paragraphs and line breaks as
// "\n", tabs as "\t", escaped characters decoded, hidden text and destinations that are not
// document text left out. Text that is not RTF is returned as it is.
QString rtfPlainText(const QString &rtf);

// From start on, the plain text is in colour (0x00BBGGRR; -1 for the default colour).
struct ColourRun
{
    qsizetype start = 0;
    int colour = -1;
};

// The plain text and where its colour changes; before the first run it is in the default colour.
struct ColouredText
{
    QString text;
    QList<ColourRun> runs;
};
ColouredText rtfColouredText(const QString &rtf);
