// SPDX-License-Identifier: GPL-3.0-or-later
// The leader's side of the browser test: a library of three songs, the band view on a free port
// of the loopback and the song view driven by commands read from standard input, one a line,
// each answered "ok" once done:
//   perform         shows the first song of the set
//   next | prev     the next or previous song, as Next and P do
//   jump N          the set's row N (from 1), as the jump dialog does
//   pedal           a page-turner pedal's press (Page Down)
//   autoscroll      starts autoscroll and lets a quarter of the song's time pass
//   cut | restore   the band view goes off (every connection cut), and on again
//   quit
// It first prints the address the QR code shows.
#include "BandSession.h"
#include "ChordMeasure.h"
#include "PerformanceValues.h"
#include "Settings.h"
#include "ShownSong.h"
#include "SongDatabase.h"
#include "TempDatabase.h"
#include "frmShowSong.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

const char *const Titles[] = {"FIRST LIGHT", "SECOND WIND", "THIRD DAY"};

struct Chord
{
    const char *name;
    int column; // the character of the words it stands over
};

struct SungLine
{
    std::vector<Chord> chords;
    const char *words;
};

// A chord line typed with spaces so that each chord stands over its syllable in the song's font,
// then its words.
QString lineRtf(const SungLine &line)
{
    const QString words = QString::fromUtf8(line.words);
    const QList<double> lefts = textLefts(words, false);
    const double space = textWidth(u" ", true);
    QString chords;
    for (const Chord &chord : line.chords) {
        const double x = lefts.at(std::min<qsizetype>(chord.column, lefts.size() - 1));
        const int spaces = int(std::lround((x - textWidth(chords, true)) / space));
        chords +=
            QString(std::max(spaces, chords.isEmpty() ? 0 : 1), u' ') + QLatin1String(chord.name);
    }
    return QStringLiteral("\\cf1\\b ") + chords + QStringLiteral("\\cf2\\b0\\par ") + words +
           QStringLiteral("\\par ");
}

QString words(const QString &title)
{
    // The first line is longer than a phone is wide.
    const std::vector<SungLine> verse = {
        {{{"G", 2}, {"D/F#", 8}, {"Em7", 18}, {"C", 28}, {"G", 39}, {"D", 47}, {"G", 59}},
         "Amazing grace how sweet the sound that saved a wretch like me"},
        {{{"G", 2}, {"G7", 11}, {"C", 20}, {"G", 27}}, "I once was lost but now am found"},
        {{{"Em", 4}, {"D", 14}, {"G", 20}}, "Was blind but now I see"},
    };
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255"
                                 "\\green0\\blue0;\\red0\\green0\\blue0;}\\f0\\fs20 ");
    for (int n = 1; n <= 30; ++n) {
        rtf += QStringLiteral("\\cf1 %1 verse %2\\cf2\\par ").arg(title).arg(n);
        for (const SungLine &line : verse)
            rtf += lineRtf(line);
        rtf += QStringLiteral("\\par ");
    }
    return rtf + u'}';
}

class Leader : public QObject
{
public:
    Leader()
    {
        for (int id = 1; id <= 3; ++id) {
            SongRow row;
            row.tag = id;
            row.text = QLatin1String(Titles[id - 1]);
            m_values.SongList.append(row);
        }
    }

    QString run(const QString &line)
    {
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        const QString command = words.value(0);
        if (command == u"perform")
            show(1);
        else if (command == u"next")
            show(m_values.CurrentSongIndex + 1);
        else if (command == u"prev")
            show(m_values.CurrentSongIndex - 1);
        else if (command == u"jump")
            show(words.value(1).toInt());
        else if (command == u"pedal")
            pedal();
        else if (command == u"autoscroll")
            autoscroll();
        else if (command == u"cut")
            bandSession().stop();
        else if (command == u"restore") {
            QString error;
            if (!bandSession().start(error))
                return QStringLiteral("error ") + error;
        } else if (command == u"quit")
            QCoreApplication::quit();
        else
            return QStringLiteral("error unknown command");
        return QStringLiteral("ok");
    }

private:
    void show(int row)
    {
        if (row < 1 || row > m_values.SongList.size())
            return;
        m_values.CurrentSongIndex = row;
        m_values.JumpTarget = -1;
        m_view = std::make_unique<frmShowSong>(m_values);
        m_view->setTimeSource([this] { return m_now; });
        Song song;
        FindSong(row, song);
        ShownSong shown;
        shown.SongTitle = song.SongTitle;
        shown.SongKey = song.SongKey;
        shown.SongWords = song.Words;
        shown.SongID = row;
        shown.DurationSeconds = 100;
        if (row < m_values.SongList.size()) {
            shown.NextSong = m_values.SongList.at(row).text;
            shown.NextSongID = row + 1;
        }
        m_view->fill(shown);
        m_view->resize(800, 500);
        m_view->show();
    }

    void pedal()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view.get(), &press);
    }

    void autoscroll()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QCoreApplication::sendEvent(m_view.get(), &press);
        m_now += 25 * 1000;
        m_view->tmrScroll_Timer();
    }

    PerformanceValues m_values;
    std::unique_ptr<frmShowSong> m_view;
    qint64 m_now = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TempDatabase db;
    if (!db.open()) {
        std::fprintf(stderr, "no library: %s\n", qPrintable(db.path()));
        return 1;
    }
    for (const char *title : Titles)
        SaveSong(QLatin1String(title), QStringLiteral("G Major"), words(QLatin1String(title)), {},
                 0, 0);
    writeSetting(BandSetting::Interface, QStringLiteral("127.0.0.1"));
    writeSetting(BandSetting::Port, QStringLiteral("0"));
    QString error;
    if (!bandSession().start(error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The port stays the same when the band view comes on again.
    writeSetting(BandSetting::Port, QString::number(bandSession().server().port()));
    std::printf("%s\n", qPrintable(bandSession().address()));
    std::fflush(stdout);

    Leader leader;
    QSocketNotifier input(0, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &leader, [&] {
        const QString line = in.readLine();
        if (line.isNull()) {
            QCoreApplication::quit();
            return;
        }
        std::printf("%s\n", qPrintable(leader.run(line.trimmed())));
        std::fflush(stdout);
    });
    return app.exec();
}
