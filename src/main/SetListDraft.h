// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDatabase.h"

#include <QList>
#include <QString>
#include <optional>

// One row of the set list as a stored list keeps it: the song and how it is sung.
struct SetListItem
{
    int songId = 0;
    SungKey sung = {};

    bool operator==(const SetListItem &) const = default;
};

// The set list apart from its window: the library it belongs to (DatabasePath), the stored list
// chosen in the song-list drop-down (0: "< None >") and its rows in order. It is carried over
// the switch to the library window and back, and kept in the settings store while it holds
// unsaved work, so that the next start (also after a crash) offers it again.
struct SetListDraft
{
    QString library;
    int songListId = 0;
    QList<SetListItem> items;

    bool operator==(const SetListDraft &) const = default;
};

// Whether a set list holds work that no stored list keeps: it has songs, and either no stored list
// is chosen or its songs, their order or the keys they are sung in differ from those stored in the
// chosen list. stored: the chosen list's rows as stored; no value when they could not be read,
// which counts as differing. An empty set list has nothing to lose.
bool isUnsavedSetList(const QList<SetListItem> &items, int songListId,
                      const std::optional<QList<SetListItem>> &stored);
// The same, with the chosen list's rows read from the open library (songs deleted since left
// out, as loading the list leaves them out).
bool isUnsavedSetList(const QList<SetListItem> &items, int songListId);

// The rows of a set list or stored list.
QList<SetListItem> setListItems(const QList<SongRow> &rows);

// The draft as the settings store keeps it, and back; no value for text that holds no draft.
QString setListDraftText(const SetListDraft &draft);
std::optional<SetListDraft> setListDraftFromText(const QString &text);

// The draft kept in the settings store; no value when none is kept or it cannot be read.
std::optional<SetListDraft> storedSetListDraft();
// Keeps draft in place of any other; a store that cannot be written is told once.
void storeSetListDraft(const SetListDraft &draft);
void forgetSetListDraft();
