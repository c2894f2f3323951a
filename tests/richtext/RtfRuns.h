// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

// The document's character formatting as one line per run: "text|font|points|flags|colour",
// flags from "b", "i", "u", colour "auto" or "#rrggbb". A block break is "\n" at the end of the
// run before it; neighbouring runs of one format are merged. Unset fonts and sizes read as the
// document's default, as they show.
inline QStringList describeRuns(const QTextDocument &doc)
{
    QStringList texts;
    QStringList keys;
    QString pendingBreaks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin()) {
            if (texts.isEmpty())
                pendingBreaks += QLatin1Char('\n');
            else
                texts.last() += QLatin1Char('\n');
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            const QString family =
                families.value(0).isEmpty() ? doc.defaultFont().family() : families.first();
            const qreal points =
                f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
            QString flags;
            if (f.fontWeight() > QFont::Medium)
                flags += QLatin1Char('b');
            if (f.fontItalic())
                flags += QLatin1Char('i');
            if (f.fontUnderline())
                flags += QLatin1Char('u');
            const QString colour = f.foreground().style() == Qt::NoBrush
                                       ? QStringLiteral("auto")
                                       : f.foreground().color().name();
            const QString key =
                QStringList{family, QString::number(points), flags, colour}.join(QLatin1Char('|'));
            if (!keys.isEmpty() && keys.last() == key) {
                texts.last() += it.fragment().text();
            } else {
                texts.append(pendingBreaks + it.fragment().text());
                pendingBreaks.clear();
                keys.append(key);
            }
        }
    }
    QStringList runs;
    for (qsizetype i = 0; i < texts.size(); ++i)
        runs.append(texts.at(i) + QLatin1Char('|') + keys.at(i));
    return runs;
}
