#pragma once

#include <QList>
#include <QString>
#include <optional>

// The set list apart from its window: the library it belongs to (DatabasePath), the stored list
// chosen in the song-list drop-down (0: "< None >") and its songs in order. It is carried over
// the switch to the library window and back, and kept in the settings store while it holds
// unsaved work, so that the next start (also after a crash) offers it again.
struct SetListDraft
{
    QString library;
    int songListId = 0;
    QList<int> songIds;

    bool operator==(const SetListDraft &) const = default;
};

// Whether a set list holds work that no stored list keeps: it has songs, and either no stored list
// is chosen or its songs or their order differ from those stored in the chosen list.
// storedSongIds: the chosen list's songs as stored; no value when they could not be read, which
// counts as differing. An empty set list has nothing to lose.
bool isUnsavedSetList(const QList<int> &songIds, int songListId,
                      const std::optional<QList<int>> &storedSongIds);
// The same, with the chosen list's songs read from the open library (songs deleted since left
// out, as loading the list leaves them out).
bool isUnsavedSetList(const QList<int> &songIds, int songListId);

// The draft as the settings store keeps it, and back; no value for text that holds no draft.
QString setListDraftText(const SetListDraft &draft);
std::optional<SetListDraft> setListDraftFromText(const QString &text);

// The draft kept in the settings store; no value when none is kept or it cannot be read.
std::optional<SetListDraft> storedSetListDraft();
// Keeps draft in place of any other; a store that cannot be written is told once.
void storeSetListDraft(const SetListDraft &draft);
void forgetSetListDraft();
