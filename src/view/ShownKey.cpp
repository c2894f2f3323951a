// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownKey.h"

#include "Transpose.h"

#include <QTimer>

void ShownKey::start(const QList<QTextDocument *> &docs, const QString &storedKey,
                     const QString &key, bool whole)
{
    m_pending.clear();
    m_storedKey = storedKey;
    m_key = key;
    for (QTextDocument *doc : docs) {
        // A document of 1000 blocks that is not whole moves blocks 0 to 299 now and queues the
        // rest from 300; a document of 300 blocks or fewer queues nothing.
        const int first = whole ? doc->blockCount() : std::min(FirstBlocks, doc->blockCount());
        transposeToKey(doc, storedKey, key, {}, 0, first);
        if (first < doc->blockCount())
            m_pending.append({doc, first});
    }
}

void ShownKey::continueAfterShown(ChordMarking laterMarking)
{
    m_marking = laterMarking;
    // m_scheduled keeps at most one timer outstanding, however often this is called.
    if (m_pending.isEmpty() || m_scheduled)
        return;
    m_scheduled = true;
    // A zero timeout runs movePiece after the events already queued, such as painting.
    QTimer::singleShot(0, this, &ShownKey::movePiece);
}

void ShownKey::movePiece()
{
    m_scheduled = false;
    if (m_pending.isEmpty())
        return;
    Pending &pending = m_pending.first();
    // A QPointer becomes null when its document is destroyed, and that entry is then dropped.
    if (pending.doc) {
        // end may pass blockCount, as 800 does for a document of 700 blocks, and that entry then
        // counts as done.
        const int end = pending.nextBlock + PieceBlocks;
        transposeToKey(pending.doc, m_storedKey, m_key, m_marking, pending.nextBlock, end);
        pending.nextBlock = end;
    }
    if (!pending.doc || pending.nextBlock >= pending.doc->blockCount())
        m_pending.removeFirst();
    continueAfterShown(m_marking);
}
