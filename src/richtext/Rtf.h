#pragma once

#include <QByteArray>

class QTextDocument;

// The project's own Rich Text Format reader and writer.

// Replaces doc's content by the document in rtf. Broken input gives the best text it can;
// returns false only when rtf holds no RTF at all (the text is then read as plain text).
bool readRtf(const QByteArray &rtf, QTextDocument *doc);
// Writes doc as RTF in 7-bit ASCII: every other character is escaped.
QByteArray writeRtf(const QTextDocument *doc);
