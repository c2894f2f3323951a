// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"
#include "SongListView.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <functional>

#include "BenchSupport.h"

// What the benchmarks of the library list's fills share: the floor of a fill, and each figure
// printed beside its floor.

// Styles "STYLE 1" to styleCount and songs "A SONG NUMBER 0", "B SONG NUMBER 1", ... with about
// 3 KB of words each (every thousandth holding "amazing grace") and styles 0 to styleCount in turn,
// by prepared inserts within db's open transaction.
inline bool addBenchSongs(QSqlDatabase &db, int songCount, int styleCount)
{
    QSqlQuery q(db);
    bool made = q.prepare(QStringLiteral("INSERT INTO SongStyles (Description) VALUES (?)"));
    for (int i = 1; made && i <= styleCount; ++i) {
        q.addBindValue(QStringLiteral("STYLE %1").arg(i));
        made = q.exec();
    }
    made = made && q.prepare(QStringLiteral("INSERT INTO Songs (SongTitle, SongKey, Words, Notes,"
                                            " SongStyleID) VALUES (?, ?, ?, ?, ?)"));
    const QString line =
        QStringLiteral("{\\cf1\\b G        C        D}\\par Words of a line of the song %1\\par ");
    const QString head = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 "
                                        "Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 ");
    for (int i = 0; made && i < songCount; ++i) {
        QString words = head;
        while (words.size() < 3000)
            words += line.arg(i);
        if (i % 1000 == 0)
            words += QStringLiteral(" amazing grace ");
        q.addBindValue(
            QStringLiteral("%1 SONG NUMBER %2").arg(QChar(QLatin1Char('A' + i % 26))).arg(i));
        q.addBindValue(QStringLiteral("G"));
        q.addBindValue(words + QLatin1Char('}'));
        q.addBindValue(QStringLiteral("Notes %1").arg(i));
        q.addBindValue(i % (styleCount + 1));
        made = q.exec();
    }
    return made;
}

// The floor of a fill: one bare query on the main connection, its rows set into the view.
inline int bareFill(SongListView &view, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(QSqlDatabase::database(mainConnectionName()));
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.exec();
    QList<SongRow> rows;
    while (query.next()) {
        SongRow row;
        row.tag = query.value(0).toInt();
        row.text = query.value(1).toString();
        row.sub1 = query.value(2).toString();
        row.sub2 = query.value(3).isNull() ? QStringLiteral("< None >") : query.value(3).toString();
        row.sub3 = query.value(4).toString();
        rows.append(std::move(row));
    }
    const int n = int(rows.size());
    view.setRows(std::move(rows));
    return n;
}

inline void report(QTextStream &out, const QString &name, double figure, double floor,
                   const QString &unit)
{
    out << name << ": " << QString::number(figure, 'f', 1) << ' ' << unit << ", floor "
        << QString::number(floor, 'f', 1) << ' ' << unit << ", ratio "
        << QString::number(figure / floor, 'f', 2) << '\n';
    out.flush();
}

// The step and its floor in turn, runs times each after one run to warm up; their medians.
inline void compare(QTextStream &out, const QString &name, SongListView &view, int runs,
                    const std::function<void()> &step, const std::function<void()> &floor)
{
    step();
    floor();
    QList<double> steps, floors;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        step();
        view.viewport()->repaint();
        steps.append(timer.nsecsElapsed() / 1e6);
        timer.start();
        floor();
        view.viewport()->repaint();
        floors.append(timer.nsecsElapsed() / 1e6);
    }
    report(out, name + QStringLiteral(" (%1 rows)").arg(view.rowCount()), medianMs(steps),
           medianMs(floors), QStringLiteral("ms"));
}
