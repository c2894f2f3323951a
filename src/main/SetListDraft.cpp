#include "SetListDraft.h"

#include "Settings.h"
#include "SongDatabase.h"

namespace {

const QString DraftKey = QStringLiteral("SetListDraft");
const QChar LineBreak = QLatin1Char('\n');
const QChar Comma = QLatin1Char(',');

} // namespace

bool isUnsavedSetList(const QList<int> &songIds, int songListId,
                      const std::optional<QList<int>> &storedSongIds)
{
    if (songIds.isEmpty())
        return false;
    if (songListId == 0 || !storedSongIds)
        return true;
    return songIds != *storedSongIds;
}

bool isUnsavedSetList(const QList<int> &songIds, int songListId)
{
    if (songIds.isEmpty() || songListId == 0)
        return isUnsavedSetList(songIds, songListId, QList<int>());
    std::optional<QList<int>> stored;
    if (const std::optional<QList<SongRow>> rows = songListRows(songListId)) {
        stored.emplace();
        for (const SongRow &row : *rows)
            stored->append(row.tag);
    }
    return isUnsavedSetList(songIds, songListId, stored);
}

// Three lines: the stored list's id, the songs' ids joined by commas, and the library last, so
// that whatever its name holds it is read whole.
QString setListDraftText(const SetListDraft &draft)
{
    QStringList ids;
    for (int id : draft.songIds)
        ids.append(QString::number(id));
    return QString::number(draft.songListId) + LineBreak + ids.join(Comma) + LineBreak +
           draft.library;
}

std::optional<SetListDraft> setListDraftFromText(const QString &text)
{
    const qsizetype firstBreak = text.indexOf(LineBreak);
    const qsizetype secondBreak = text.indexOf(LineBreak, firstBreak + 1);
    if (firstBreak < 0 || secondBreak < 0)
        return std::nullopt;
    SetListDraft draft;
    bool isNumber = false;
    draft.songListId = text.left(firstBreak).toInt(&isNumber);
    if (!isNumber || draft.songListId < 0)
        return std::nullopt;
    const QString ids = text.mid(firstBreak + 1, secondBreak - firstBreak - 1);
    if (!ids.isEmpty()) {
        for (const QString &id : ids.split(Comma)) {
            draft.songIds.append(id.toInt(&isNumber));
            if (!isNumber || draft.songIds.last() <= 0)
                return std::nullopt;
        }
    }
    draft.library = text.mid(secondBreak + 1);
    if (draft.library.isEmpty())
        return std::nullopt;
    return draft;
}

std::optional<SetListDraft> storedSetListDraft()
{
    return setListDraftFromText(readSetting(DraftKey));
}

void storeSetListDraft(const SetListDraft &draft)
{
    storeSetting(DraftKey, setListDraftText(draft));
}

void forgetSetListDraft()
{
    removeSetting(DraftKey);
}
