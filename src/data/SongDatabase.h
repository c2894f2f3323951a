// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "SearchText.h"
#include "SongDetails.h"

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
    // Counts the saves of the song; SaveSong compares it to tell a save made elsewhere since.
    int Revision = 0;
};

// How a song is performed (see songStage).
constexpr int DefaultSongDuration = 180;
constexpr int MinSongDuration = 10;
struct SongStageValues
{
    int DurationSeconds = DefaultSongDuration;
    int Capo = 0; // 0 to 11
};

// How one set-list row is sung, apart from its stored song: a key name of the key table ("" the
// song's own key) and the capo's fret (-1 the song's own capo). The stored song is never changed.
struct SungKey
{
    QString key;
    int capo = -1;

    bool isSongsOwn() const { return key.isEmpty() && capo < 0; }
    bool operator==(const SungKey &) const = default;
};

// One row of a song list as the lists show it: the tag (SongID), the row text (title),
// sub-items 1 to 3 (key, style description or "< None >", notes) and the row text colour
// (0x00BBGGRR; the queries leave it 0).
struct SongRow
{
    int tag = 0;
    QString text, sub1, sub2, sub3;
    int colour = 0;
    // A search's rows: how well the song matches, best first (-1 found by its CCLI or songbook
    // number; what was typed read as a phrase: 0 at the start of the title, 1 in the title, 2 in
    // the words; 3 every typed word somewhere in the song) and a piece of the words around the
    // first match.
    int rank = 0;
    QString found = {};
    // The song's first line (see songFirstLine), read with the search's snippets; null when not
    // read.
    QString firstLine = {};
    // One bit per column (1 << 0 text ... 1 << 3 sub-item 3): the field was longer than
    // ListTextLimit and shows only its beginning; songRowFullText() reads the whole of it.
    int elided = 0;
    // Set-list rows: the key and capo the row is sung in, and the key the song was last sung in
    // when the set list offers it ("" none).
    SungKey sung = {};
    QString offeredKey = {};

    bool operator==(const SongRow &) const = default;
};

// The key a row is sung in: the set list's, else the song's own (sub-item 1).
QString sungKeyName(const SongRow &row);
// The key a row is sung in with the capo where the row sets one ("D Major, capo 2").
QString sungKeyText(const SongRow &row);

// The lists show at most this many characters of a field, ending in "…"; the queries read no
// more than that of it (a field of megabytes would otherwise freeze the lists).
constexpr int ListTextLimit = 300;
// A field as the lists show it: cut to ListTextLimit with "…" when longer.
QString listText(const QString &text, bool *elided);

// A style or a stored song list: its id and description.
struct Entry
{
    int id = 0;
    QString text; // as the lists show it (listText)
    bool elided = false;
};

// Error numbers of the data layer's own, beside the engine's result codes.
// An update found no row with that id (another program may have deleted it): a song, a style or a
// song list.
constexpr int RowNotFound = 12;
constexpr int SongNotFound = RowNotFound;
// The server database holds no song library; CreateServerLibrary() makes one there.
constexpr int NoLibraryOnServer = -2;
// The server wants a password that was not given, or refused the one given.
constexpr int ServerPasswordNeeded = -3;
// SaveSong with a revision: the song was saved elsewhere since it was read.
constexpr int SongChangedElsewhere = -4;
// Set-list rows sung in another key were to be saved into a library without room for their keys.
constexpr int SungKeysNotKept = -5;
// The file is a song library whose header alone (its first 100 bytes) is damaged: it does not
// open, but SaveRepairedCopyOfFile() reads what follows the header.
constexpr int DamagedHeader = -6;

// Connection. A location is a file path or a server address (ServerAddress.h). The file must exist
// and hold the four tables with the columns the program reads; a missing file is never created. A
// file or folder that cannot be written is opened read-only: reads work and every write fails with
// the error record saying so. A failed open leaves no database open and sets the error record. The
// connection that was open before is released either way. A server library is opened with password
// when one is given, else as libpq finds one (~/.pgpass, PGPASSWORD); the password is kept in
// memory only, for reconnecting. A server database without the tables fails with NoLibraryOnServer.
// A server connection lost during work fails the statement under way (its transaction is rolled
// back by the server) and is opened again by the next one.
bool OpenDatabase(const QString &location, const QString &password = {});
// Creates the song library's tables and indexes in one transaction in the server database at
// address, which must hold none of them, then opens it as OpenDatabase() does.
bool CreateServerLibrary(const QString &address, const QString &password = {});
// True when the open library is on a server.
bool isServerLibraryOpen();
// A second database beside the open one: read (an import's source, a file checked before it is
// opened), opened read-only so that the file stays as it was byte for byte; or written (a new
// file being built).
enum class TransferUse
{
    Read,
    Write
};
bool OpenTransferDatabase(const QString &path, TransferUse use = TransferUse::Read);
void CloseTransferDatabase();
bool isDatabaseOpen();
// True when the open database refuses writes: its file or folder cannot be written, or it was
// found damaged. A refused write's error record says which.
bool isDatabaseReadOnly();
// The open database was found damaged: from now on it refuses every write, until another file is
// opened.
void MarkDatabaseDamaged();
// Called with true before a write on the open database, which may wait up to 5 s for another
// program's lock, and with false when it is over; nested writes call it once.
void setWriteWaitHook(const std::function<void(bool waiting)> &hook);
// Called with true when a step on the library's server has taken longer than a glance (the
// window goes on being drawn meanwhile and may offer to stop waiting), false when it is over.
void setServerWaitHook(const std::function<void(bool waiting)> &hook);
// Closes the connection of the step waited on, which then fails with that cause; the next step
// connects again.
void cancelServerWait();
// True when the last failure was another program holding the open library file locked past the
// usual wait (the engine's busy or locked result).
bool LastErrorIsLockHeldElsewhere();
// True when the last failure was the library's server stalling or going away (its connection
// lost, or a statement stopped at its time limit): work of many steps stops there, told once,
// instead of failing step after step.
bool LastErrorIsServerFault();
// Waits for another program's lock on the open library file to end, asking keepWaiting between
// short waits: true once the library could be written (the lock itself is not kept), false with
// the error record set when keepWaiting said to stop. A library on a server: true at once.
bool waitForWriteLock(const std::function<bool()> &keepWaiting);
// The Qt SQL connection names, for the few places that run their own statements.
QString mainConnectionName();
QString transferConnectionName();

// The error record of the last failed open, write or read; a success leaves it as it was.
// The number is the engine's (SQLite) result code; -1 when no database is open.
int LastErrorNumber();
QString LastErrorDescription();
// Both, as the messages show them: number, " - ", description.
QString LastErrorText();
// The cause of the last failure in words, where the engine's text alone would mislead or say too
// little (a full disk, a lock held by another program, a lost server): "" for other failures.
// The description then ends with it.
QString LastErrorCause();
// Fills the error record, for failures outside the engine (a file the export could not write).
void setErrorRecord(int number, const QString &text);

// Removes the journal files SQLite may have left beside a database file ("-wal", "-shm",
// "-journal"), before a new file is put in its place: a stale journal would otherwise be replayed
// into the new file. False with the error record set when one exists and cannot be removed.
bool RemoveJournalFiles(const QString &path);

// The template "blank.dat" (an empty database of the schema) in the data folder, written from
// the program's own copy when missing or when what is there is no template (empty, half-written,
// without the four tables). Returns its path, or "" with the error record naming the data folder
// and the cause when it could not be written.
QString ensureTemplate();

// Builds a new song database at target holding these songs (without their styles), from the
// template, under a temporary name beside target that is renamed over it only when every song
// is in. exported counts the songs written. False with the error record set (naming the song
// that failed); target is then as it was.
bool ExportToNewDatabase(const QList<int> &songIds, const QString &target, int *exported);
// What a repaired copy holds, and what of the open database could not be read for it: "the song
// 'TITLE'" (or "the song number N" when not even its title could be read), "the song list
// 'NAME' (in part)", "some song styles", "some song lists", "some songs" (when no way of reading
// them gave every song's id). incomplete counts the songs among songs whose own row could not be
// read, pieced together from the copies of their fields the library's indexes keep; the start of
// their notes says what they lack.
struct RepairReport
{
    int songs = 0;
    int incomplete = 0;
    int styles = 0;
    int lists = 0;
    QStringList unreadable;
};

// Writes every song, style and song list of the open database that can be read (their ids
// kept, so styles and lists still point at their songs) into a new database at target made from
// the template, under a temporary name renamed over target at the end. A song is read from its
// own row, else from its row on the table's leaf page in the file (when a page above it is
// damaged), else from the list index (title, key, notes, style) and the search index's text
// (title, words as plain text, notes). False with the error record set when the copy could not
// be written; target is then as it was.
bool SaveRepairedCopy(const QString &target, RepairReport *report);
// The same for the library file at damaged that failed to open with DamagedHeader: a copy of it
// with its header rebuilt is read (next to target, removed after), damaged is left as it was.
bool SaveRepairedCopyOfFile(const QString &damaged, const QString &target, RepairReport *report);
// The open song database's file, canonical; "" when none is open or the library is on a server.
QString openDatabaseFile();

// How far a long step has come: done of total units. Returning false cancels the step.
using ProgressReport = std::function<bool(qint64 done, qint64 total)>;

enum class StepResult
{
    Done,
    Cancelled,
    Failed // error record set
};

// A new song database at target, a copy of the template written under a temporary name, synced
// to the disk and renamed into place at the end, so that a cancelled or failed copy leaves no file
// at target. Journal files left beside target by a library once there are removed first, or the
// engine would replay them into the new file (Failed when one cannot be removed). An existing
// target is never replaced (Failed).
StepResult CreateDatabaseFromTemplate(const QString &target, const ProgressReport &progress);

// Adds every song of the song database at source to the open one as a new song: title, key, words
// and notes as stored there (a value the source lacks, NULL, as empty; a missing style id as 0),
// the style id taken over untranslated. The source is opened read-only and left as it was. It is
// read in batches bounded by its last row at the start, so importing the open file into itself
// doubles it, and each batch is written in one transaction. A song the open database refuses by
// itself (a constraint, a trigger) is skipped and passed to songRefused with the error record set
// to its reason, after its batch is stored. Any other failure stops the import
// (Failed); a cancel stops it too. Songs stored before either stay; imported counts them.
StepResult ImportSongs(const QString &source,
                       const std::function<void(const QString &title)> &songRefused,
                       const ProgressReport &progress, int *imported);

// Songs. SaveSong inserts when songId is 0, else updates that song; an id that no row has (another
// program may have deleted the song) fails with SongNotFound. Given the revision the song was read
// with, the update is made only when the stored song still has it, else fails with
// SongChangedElsewhere; AnyRevision overwrites whatever is stored. savedRevision, when given,
// receives the song's revision after the save.
constexpr int AnyRevision = -1;
bool SaveSong(const QString &title, const QString &key, const QString &words, const QString &notes,
              int styleId, int songId, int revision = AnyRevision, int *savedRevision = nullptr);
// Adds groups of songs as new songs (their SongID is not read) in one transaction, each group
// whole or not at all (a savepoint each): a group the library refuses is left out and the others
// go on. stages, when given, holds how each song of groups is performed (see SongStageValues),
// stored for those that differ from the defaults, and details the songs' details
// (SongDetails.h). Returns for each group "" when it was added,
// else why not: the cause in words where there is one (LastErrorCause()), else "number -
// description"; when the transaction itself fails every group gets its first failure's reason.
// beforeCommit, when given, gets the reasons as they stand just before the commit (what a caller
// tells before the songs are stored, so that a kill never leaves a stored song untold); when the
// commit then fails, the reasons returned say so. searchWords, when given, holds each song's words
// as the search index keeps them (songSearchWords() of its Words), read beforehand.
QStringList AddSongGroups(const QList<QList<Song>> &groups,
                          const QList<QList<SongStageValues>> &stages = {},
                          const std::function<void(const QStringList &reasons)> &beforeCommit = {},
                          const QList<QList<SongDetailValues>> &details = {},
                          const QList<QList<SearchWords>> &searchWords = {});
// SaveSong of song (its SongID 0 adds it) with its details (SongDetails.h), in one transaction;
// savedId, when given, receives the song's id.
bool SaveSongWithDetails(const Song &song, const SongDetailValues &details, int revision,
                         int *savedRevision, int *savedId);
bool DeleteSong(int songId);
// 1 and fills song when found, 0 when not, -1 on failure (error record set).
int FindSong(int songId, Song &song);
// Queries give no value when they failed (error record set); rows come in the order the
// database yields them. The library's songs: styleId 0 is every style; a prefix ("-": none)
// selects the titles that begin with it, ignoring ASCII case; % and _ in it are plain characters.
std::optional<QList<SongRow>> songRows(int styleId, const QString &prefix);
// The rows of these songs as songRows() makes them, in the order of songIds (an id given twice
// gives its row twice); a song no longer in the library is left out.
std::optional<QList<SongRow>> songRowsById(const QList<int> &songIds);
// The whole of one column of a song's row (0 title, 1 key, 2 style description, 3 notes), for a
// field the lists show cut; "" when the song or its style is gone, no value on failure.
std::optional<QString> songRowFullText(int songId, int column);

// Search. The library's songs (styleId and prefix as songRows) whose title, words (the plain
// text of both panes) or notes hold every word the user typed: a bare word is found at the start
// of a word, a phrase in double quotes as a phrase; case and accents are ignored. Ordered by
// rank (see SongRow::rank), then by title ignoring ASCII case; rows offset on, at most limit of
// them (-1: all). Any text gives rows or none, never an error; text without a word
// gives songRows(). A database without the index (read-only) is scanned with the same rules.
std::optional<QList<SongRow>> searchSongRows(int styleId, const QString &prefix,
                                             const QString &text, int offset, int limit);
// The songs (styleId and prefix as songRows) whose CCLI number or songbook number is text ("245",
// "#245"), in title order, each with where the number was found (rank -1); none when text is
// no number.
std::optional<QList<SongRow>> numberedSongRows(int styleId, const QString &prefix,
                                               const QString &text);
// The number of songs (styleId and prefix as songRows) that searchSongRows() and
// numberedSongRows() list together for text; -1 on failure (error record set).
int searchSongCount(int styleId, const QString &prefix, const QString &text);
// The first line of a song's words that holds a word, its spaces simplified, cut to
// FirstLineLimit characters ending in "…": what tells songs of the same title apart. "" when the
// song is gone or has no words; no value on failure.
constexpr int FirstLineLimit = 60;
std::optional<QString> songFirstLine(int songId);
// True when the open database has the search index. Opening a writable database without it
// builds it, reporting to the progress registered here (none by default); a cancelled or failed
// build leaves the database without it.
bool hasSearchIndex();
void setIndexProgress(const ProgressReport &progress);
// How each song is performed, kept beside the songs by SongID (a table created on open when
// missing): the time autoscroll takes from top to bottom and the capo. A song never saved has
// the defaults. A library that cannot be written keeps what is saved until another library is
// opened; the save then fails with the error record set, and the value holds all the same.
SongStageValues songStage(int songId);
// At least MinSongDuration.
bool SaveSongDuration(int songId, int seconds);
// Held to 0 .. 11.
bool SaveSongCapo(int songId, int capo);

// Styles. UpdateStyle fails with RowNotFound when no style has that id.
bool AddStyle(const QString &description);
bool UpdateStyle(int styleId, const QString &description);
bool DeleteStyle(int styleId);
std::optional<QList<Entry>> styleEntries();
// The style's description; "" when no style has that id, no value on failure.
std::optional<QString> styleDescription(int styleId);

// Song lists. Saving items and deleting a list each run in one transaction: on failure the
// list stays as it was. UpdateSongList and saveSongListItems fail with RowNotFound when no list
// has that id (another program may have deleted it); no item is then stored.
// The new list's id; 0 when it could not be added (error record set). Names need not be unique.
int AddSongList(const QString &description);
bool UpdateSongList(int songListId, const QString &description);
bool DeleteSongList(int songListId);
std::optional<QList<Entry>> songListEntries();
// The whole name of a list; "" when no list has that id, no value on failure.
std::optional<QString> songListDescription(int songListId);
// The number of songs stored in the list; -1 on failure (error record set).
int CountSongListItems(int songListId);
// Replaces the list's items by these songs, in this order; keys, when given, holds how each is
// sung (kept beside the items, by item, in a table of its own created on open: the list tables
// stay as every release reads them).
bool saveSongListItems(int songListId, const QList<int> &songIds, const QList<SungKey> &keys = {});
// The list's songs in the order they were saved, each with the key it was saved with.
std::optional<QList<SongRow>> songListRows(int songListId);
