// SPDX-License-Identifier: GPL-3.0-or-later
// Time from ViewSong being called to the song view shown (its words pane painted), against the
// floor: the same rich text loaded into a bare QTextEdit and shown; and a song at Fit to Screen
// against the same song at a fixed zoom; and a song shown in another key than it is stored in
// (a set-list row's key) against the same song shown as stored.
#include "PerformanceValues.h"
#include "Rtf.h"
#include "ShownSong.h"
#include "frmShowSong.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A song of verses: a chord line (red, bold, 12 pt) above each line of words (10 pt).
QString songRtf(int approximateBytes)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                                 "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}\\f0");
    int line = 0;
    while (rtf.size() < approximateBytes) {
        rtf += QStringLiteral("\\cf1\\b\\fs24 G        D/F#      Em       C\\par "
                              "\\cf2\\b0\\fs20 Line %1 of the words that are sung to these "
                              "chords here\\par ")
                   .arg(++line);
        if (line % 4 == 0)
            rtf += QStringLiteral("\\par ");
    }
    return rtf + QStringLiteral("}");
}

// Stamps the moment the pane named rtfWords has painted, then runs close.
class PaintWatch : public QObject
{
public:
    std::function<void()> close;
    qint64 shownAt = -1;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && shownAt < 0 && watched->parent() &&
            watched->parent()->objectName() == QLatin1String("rtfWords")) {
            QTimer::singleShot(0, this, [this] {
                if (shownAt >= 0)
                    return;
                shownAt = clock->nsecsElapsed();
                close();
            });
        }
        return false;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// storedKey: the words are stored in that key and shown in G major.
double timeView(const QString &words, int zoom, bool fitToScreen = false,
                const QString &storedKey = {})
{
    QElapsedTimer clock;
    PaintWatch watch;
    watch.clock = &clock;
    watch.close = [] { QApplication::activeModalWidget()->close(); };
    qApp->installEventFilter(&watch);
    clock.start();
    ShownSong song;
    song.SongTitle = QStringLiteral("Bench");
    song.SongKey = QStringLiteral("G Major");
    song.SongStyle = QStringLiteral("Hymn");
    song.StoredKey = storedKey;
    song.SongWords = words;
    song.SongNotes = QStringLiteral("Notes");
    song.NextSong = QStringLiteral("Next");
    song.NextSongID = 2;
    song.FontZoom = zoom;
    song.FitToScreen = fitToScreen;
    song.EnableJump = true;
    PerformanceValues values;
    ViewSong(song, {}, values);
    qApp->removeEventFilter(&watch);
    return watch.shownAt / 1e6;
}

double timeFloor(const QString &words)
{
    QElapsedTimer clock;
    PaintWatch watch;
    watch.clock = &clock;
    QEventLoop loop;
    watch.close = [&loop] { loop.quit(); };
    qApp->installEventFilter(&watch);
    clock.start();
    {
        QTextEdit edit;
        edit.setObjectName(QStringLiteral("rtfWords"));
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        edit.setFont(font);
        // The view's panes keep no undo history either.
        edit.setUndoRedoEnabled(false);
        edit.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        readRtf(words.toUtf8(), edit.document());
        // Shown from its top, as the view opens: only the first screen needs laying out.
        edit.moveCursor(QTextCursor::Start);
        edit.show();
        loop.exec();
    }
    qApp->removeEventFilter(&watch);
    return watch.shownAt / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    struct Case
    {
        const char *name;
        int bytes;
        int runs;
    };
    // Warm up fonts and the first window.
    timeFloor(songRtf(3000));
    timeView(songRtf(3000), 0);
    for (const Case &c : {Case{"3 KB", 3000, 31}, Case{"500 KB", 500000, 9}}) {
        const QString words = songRtf(c.bytes);
        // Interleaved, so that a busy moment of the machine falls on all three alike.
        std::vector<double> floor, zoom0, zoom5;
        for (int r = 0; r < c.runs; ++r) {
            floor.push_back(timeFloor(words));
            zoom0.push_back(timeView(words, 0));
            zoom5.push_back(timeView(words, 5));
        }
        const double f = median(floor);
        for (const auto &[zoom, times] : {std::pair{0, &zoom0}, std::pair{5, &zoom5}}) {
            const double view = median(*times);
            std::printf("ViewSong %-6s zoom %d: %8.2f ms  floor (bare QTextEdit) %8.2f ms  ratio "
                        "%.2f (target %.1f)\n",
                        c.name, zoom, view, f, view / f, zoom == 0 ? 1.5 : 2.0);
        }
    }
    // Fit to Screen measures the song at several zooms before it shows it.
    const QString words = songRtf(3000);
    std::vector<double> fixed, fit;
    for (int r = 0; r < 31; ++r) {
        fixed.push_back(timeView(words, 5));
        fit.push_back(timeView(words, 0, true));
    }
    std::printf("ViewSong 3 KB   Fit to Screen: %8.2f ms  floor (zoom 5) %8.2f ms  ratio %.2f "
                "(target 2.0)\n",
                median(fit), median(fixed), median(fit) / median(fixed));
    // Every chord of the song moved, as a row sung a tone higher than stored shows it.
    for (const Case &c : {Case{"3 KB", 3000, 31}, Case{"500 KB", 500000, 9}}) {
        const QString song = songRtf(c.bytes);
        std::vector<double> stored, moved;
        for (int r = 0; r < c.runs; ++r) {
            stored.push_back(timeView(song, 0));
            moved.push_back(timeView(song, 0, false, QStringLiteral("F Major")));
        }
        std::printf("ViewSong %-6s in another key: %8.2f ms  floor (as stored) %8.2f ms  ratio "
                    "%.2f (target 1.3)\n",
                    c.name, median(moved), median(stored), median(moved) / median(stored));
    }
    return 0;
}
