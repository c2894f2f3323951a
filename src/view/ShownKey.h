// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongChords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

// Moves the chords of a song's panes from the key they are stored in to the key they are shown
// in. A long song moves its first blocks at once and the rest once the words have been painted,
// a piece at a time, so that it opens about as fast as it does in its stored key; a short one
// moves whole at once.
class ShownKey : public QObject
{
public:
    // Blocks moved at once: more than a screen shows at any zoom.
    static constexpr int FirstBlocks = 300;
    // Blocks moved in each piece after that.
    static constexpr int PieceBlocks = 500;

    using QObject::QObject;

    // Moves the first blocks of docs (chords in the stored colours), or all of them when whole;
    // anything still pending from an earlier song is dropped.
    void start(const QList<QTextDocument *> &docs, const QString &storedKey, const QString &key,
               bool whole);
    // Moves the rest, a piece each turn of the event loop; by then the chords are shown in
    // laterMarking's colour. Nothing when nothing is pending.
    void continueAfterShown(ChordMarking laterMarking);
    bool isPending() const { return !m_pending.isEmpty(); }

private:
    void movePiece();

    struct Pending
    {
        QPointer<QTextDocument> doc;
        int nextBlock = 0;
    };
    QList<Pending> m_pending;
    QString m_storedKey;
    QString m_key;
    ChordMarking m_marking;
    bool m_scheduled = false;
};
