// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

// The document's paragraph formatting as one line per block:
// "alignment|left|right|first|before|after|tabs" with alignment "l", "c", "r" or "j", the measures
// in document units and the tab stops as type letter (l, r, c, d) and position, comma-separated.
inline QStringList describeParagraphs(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat f = block.blockFormat();
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        const QString alignment = a & Qt::AlignHCenter   ? QStringLiteral("c")
                                  : a & Qt::AlignRight   ? QStringLiteral("r")
                                  : a & Qt::AlignJustify ? QStringLiteral("j")
                                                         : QStringLiteral("l");
        QStringList tabs;
        for (const QTextOption::Tab &tab : f.tabPositions()) {
            const char *type = tab.type == QTextOption::RightTab       ? "r"
                               : tab.type == QTextOption::CenterTab    ? "c"
                               : tab.type == QTextOption::DelimiterTab ? "d"
                                                                       : "l";
            tabs.append(QLatin1String(type) + QString::number(tab.position));
        }
        lines.append(QStringList{alignment, QString::number(f.leftMargin()),
                                 QString::number(f.rightMargin()), QString::number(f.textIndent()),
                                 QString::number(f.topMargin()), QString::number(f.bottomMargin()),
                                 tabs.join(QLatin1Char(','))}
                         .join(QLatin1Char('|')));
    }
    return lines;
}
