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
#include <cstdio>
#include <memory>

namespace {

const char *const Titles[] = {"FIRST LIGHT", "SECOND WIND", "THIRD DAY"};

QString words(const QString &title)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0"
                                 "\\blue0;\\red0\\green0\\blue0;}\\f0\\fs20 \\cf1 Verse 1\\par ");
    // A long line, wider than a phone: chords over syllables all along it.
    rtf +=
        QStringLiteral("\\cf1\\b G            D/F#                Em7            Cadd9"
                       "            G\\cf2\\b0\\par Amazing grace how sweet the sound that "
                       "saved a wretch like me and every one\\par \\par \\cf1 Chorus\\cf2\\par ");
    for (int i = 1; i <= 150; ++i)
        rtf += QStringLiteral("\\cf1\\b C       G\\cf2\\b0\\par %1 line %2 of the song\\par ")
                   .arg(title)
                   .arg(i);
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
        m_view->fill(shown, 0xFFFFFF);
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
