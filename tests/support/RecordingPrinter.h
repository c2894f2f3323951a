// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Printer.h"

#include <QList>
#include <QStringList>

// A Printer for tests: records every line printed with where and how it was printed. A line is as
// high as its font size (20 twips a point); a line that would run below pageHeight starts a new
// page at y 0, as on paper. Widths are measured by the printing routines, not by the printer.
class RecordingPrinter : public Printer
{
public:
    struct Line
    {
        QString text;
        int x = 0;
        int y = 0;
        QString fontName;
        int fontSize = 0;
        bool bold = false;
        bool underline = false;
        int colour = 0; // 0x00BBGGRR
        int copies = 0;
        // Both from 0: the document (one per endDocument) and its page.
        int document = 0;
        int page = 0;
    };

    explicit RecordingPrinter(int pageHeight = 15840, int pageWidth = 10800)
        : m_pageHeight(pageHeight), m_pageWidth(pageWidth)
    {}

    QList<Line> lines;
    int documentsEnded = 0;

    // The texts of one document's lines, in order.
    QStringList texts(int document) const
    {
        QStringList result;
        for (const Line &line : lines) {
            if (line.document == document)
                result.append(line.text);
        }
        return result;
    }

    void setCopies(int copies) override
    {
        if (copies >= 1)
            m_copies = copies;
    }
    void setCurrentX(int twips) override { m_x = twips; }
    void setCurrentY(int twips) override { m_y = twips; }
    void setFontName(const QString &name) override { m_fontName = name; }
    void setFontSize(int points) override { m_fontSize = points; }
    void setFontBold(bool bold) override { m_bold = bold; }
    void setFontUnderline(bool underline) override { m_underline = underline; }
    void setFontColour(int colour) override { m_colour = colour; }
    void printLine(const QString &text) override
    {
        const int height = m_fontSize * 20;
        if (m_y > 0 && m_y + height > m_pageHeight) {
            ++m_page;
            m_y = 0;
        }
        lines.append({text, m_x, m_y, m_fontName, m_fontSize, m_bold, m_underline, m_colour,
                      m_copies, documentsEnded, m_page});
        m_y += height;
        m_x = 0;
    }
    void newPage() override
    {
        ++m_page;
        m_y = 0;
    }
    int pageWidth() override { return m_pageWidth; }
    int pageHeight() override { return m_pageHeight; }
    int lineHeight() override { return m_fontSize * 20; }
    void endDocument() override
    {
        ++documentsEnded;
        m_page = 0;
    }

private:
    int m_pageHeight;
    int m_pageWidth;
    int m_copies = 1;
    int m_x = 0;
    int m_y = 0;
    QString m_fontName;
    int m_fontSize = 0;
    bool m_bold = false;
    bool m_underline = false;
    int m_colour = 0;
    int m_page = 0;
};
