#pragma once

#include <QString>

class ComboBox;
class QListWidget;
class SongListView;

// The song database: one open file (MainConnection), a second one only while transferring
// (TransferConnection). Every statement binds its values; text is stored exactly as typed.

struct Song
{
    int SongID = 0;
    QString SongTitle;
    QString SongKey;
    QString Words;
    QString Notes;
    int SongStyleID = 0;
};

// Connection. A failed open leaves no database open and sets the error record.
bool OpenDatabase(const QString &path);
bool OpenTransferDatabase(const QString &path);
void CloseTransferDatabase();
bool isDatabaseOpen();
// The Qt SQL connection names, for the few places that run their own statements.
QString mainConnectionName();
QString transferConnectionName();

// The error record of the last failed open or write; a success leaves it as it was.
int LastErrorNumber();
QString LastErrorDescription();

// The template "blank.dat" (an empty database of the schema) in the data folder, written from
// the program's own copy when missing. Returns its path.
QString ensureTemplate();

// Songs.
bool SaveSong(const QString &title, const QString &key, const QString &words,
              const QString &notes, int styleId, int songId);
bool DeleteSong(int songId);
// 1 and fills song when found, 0 when not, -1 on failure (error record set).
int FindSong(int songId, Song &song);
// Fills return false when their query failed (the view may then be empty or partly filled).
bool FillSongView(SongListView *view, int styleId, const QString &prefix);
int FindSongRow(const SongListView *view, int songId, bool presenceOnly);
void SelectComboEntry(ComboBox *combo, const QString &text, int itemData);

// Styles.
bool AddStyle(const QString &description);
bool UpdateStyle(int styleId, const QString &description);
bool DeleteStyle(int styleId);
bool FillStyleCombo(ComboBox *combo, int selectId, const QString &selectText, bool showAll);
bool FillStyleList(QListWidget *list);

// Song lists.
bool AddSongList(const QString &description);
bool UpdateSongList(int songListId, const QString &description);
bool DeleteSongList(int songListId);
bool FillSongListCombo(ComboBox *combo, int selectId, const QString &selectText);
bool SaveSongListItems(const SongListView *view, int songListId);
bool FillSongListItems(SongListView *view, int songListId);
