// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

// The rows of a library file read straight from its pages, without the trees above them: when a
// table's root or inner pages are damaged, its leaves still hold every row they held. The system's
// SQLite offers no recovery of its own (no recovery interface, no page table), so this reads the
// file format itself. Only what a repair needs: UTF-8 text, integers, reals, blobs and NULL.

// Hands visit the row id and the values of every row on every intact table leaf page of the file
// at path (overflowing values followed to their end), in page order; a cell or page that does not
// read as the format says is passed over. False when the file cannot be read or its header gives
// no page size.
bool scanTableLeaves(const QString &path,
                     const std::function<void(qint64 rowId, const QVariantList &values)> &visit);
