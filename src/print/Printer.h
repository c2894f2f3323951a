// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The printer as the printing routines drive it. Positions are twips from the top left corner of
// the printable area; font sizes are points. A document begins with the first line printed after
// construction or after endDocument; its copies, set before that line, apply to the whole of it.
class Printer
{
public:
    virtual ~Printer() = default;

    // Below 1 leaves the count as it was.
    virtual void setCopies(int copies) = 0;
    virtual void setCurrentX(int twips) = 0;
    virtual void setCurrentY(int twips) = 0;
    virtual void setFontName(const QString &name) = 0;
    virtual void setFontSize(int points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontUnderline(bool underline) = 0;
    // 0x00BBGGRR; a printer without colour prints it as it can (grey).
    virtual void setFontColour(int colour) = 0;
    // Prints text at the current position, then moves y down one line of the current font and x
    // back to 0. A line that would run below the bottom of the page goes on a new page, at y 0.
    virtual void printLine(const QString &text) = 0;
    // The following lines go on a new page, at y 0.
    virtual void newPage() = 0;
    // The printable area, and the height of one line of the current font, in twips.
    virtual int pageWidth() = 0;
    virtual int pageHeight() = 0;
    virtual int lineHeight() = 0;
    // Sends the document.
    virtual void endDocument() = 0;
};
