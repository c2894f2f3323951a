// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

// What churches report and bands read beside a song: who wrote it, its copyright and licence
// number, where it stands in songbooks, its tempo, time and year. Kept beside the songs by SongID
// in tables of their own (made on open when missing), so that the song tables stay as they are.

struct SongAuthor
{
    QString name;
    // "words", "music", "translation", or "" when the source does not say.
    QString part;
    bool operator==(const SongAuthor &) const = default;
};

struct SongbookEntry
{
    QString songbook;
    QString entry; // the song's number in it, "" when none
    bool operator==(const SongbookEntry &) const = default;
};

constexpr int MinTempo = 20;
constexpr int MaxTempo = 400;

struct SongDetailValues
{
    QList<SongAuthor> authors;
    QString copyright;
    QString ccliNumber; // digits
    QList<SongbookEntry> songbooks;
    int tempo = 0; // beats a minute; 0 none
    QString timeSignature;
    int year = 0; // 0 none
    bool isEmpty() const { return *this == SongDetailValues(); }
    bool operator==(const SongDetailValues &) const = default;
};

// "Name #245", or the name alone when it has no number.
QString songbookText(const SongbookEntry &entry);
// The reverse: "Hymns Ancient #245" is the book and its number; text without " #" is a book.
SongbookEntry songbookEntryOf(const QString &text);
// The authors as one line: "A (words), B (music), C"; and the reverse, where a part in
// parentheses that is none of the parts stays in the name.
QString authorsText(const QList<SongAuthor> &authors);
QList<SongAuthor> authorsOf(const QString &text);
// The songbooks as one line: "Hymns #160; Mission Praise"; and the reverse.
QString songbooksText(const QList<SongbookEntry> &songbooks);
QList<SongbookEntry> songbooksOf(const QString &text);
// What a band reads before it starts: "120 BPM, 4/4"; "" when neither is set.
QString tempoAndTimeText(const SongDetailValues &values);
// The notice licences ask for beside the words: "© 1998 Thankyou Music, CCLI Song # 22025"
// (no second sign when the copyright brings its own); "" when neither is set.
QString copyrightLine(const SongDetailValues &values);

// Makes the tables when the open library lacks them; a read-only library goes without.
void prepareSongDetails();
// The song's details; empty ones for a song without any, no value on failure (error record set).
std::optional<SongDetailValues> songDetails(int songId);
// Replaces the song's details in one transaction (within the caller's, when one is open).
bool SaveSongDetails(int songId, const SongDetailValues &values);
// For the data layer's own transactions: writes the details of a song being added or removed,
// without a transaction of its own.
bool writeSongDetails(int songId, const SongDetailValues &values);
bool removeSongDetails(int songId);
// Each song's first songbook number ("160"), by SongID, for the lists; songs with none are left
// out. No value on failure (error record set).
std::optional<QHash<int, QString>> songbookNumbers();
// The songs whose CCLI number or songbook number is text ("245", "#245"); empty when text is no
// number.
QList<int> songsNumbered(const QString &text);

// Writes the details of songs just added, within the transaction that adds them, with its
// statements prepared once: an import of many songs would otherwise prepare three for each.
class NewSongDetails
{
public:
    explicit NewSongDetails(const QSqlDatabase &db);
    // False with the error record set when the details could not be written.
    bool add(int songId, const SongDetailValues &values);

private:
    bool prepare();

    QSqlDatabase m_db;
    QSqlQuery m_details;
    QSqlQuery m_authors;
    QSqlQuery m_songbooks;
    bool m_prepared = false;
};
