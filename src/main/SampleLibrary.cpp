// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleLibrary.h"

#include "ChordPro.h"
#include "DataFolder.h"
#include "SongDatabase.h"
#include "SongPanes.h"
#include "StepHook.h"
#include "StoredSong.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

namespace {

// How long a start waits for another copy that is making the first library.
constexpr int LockWait = 60000;
// The engine's code for a file that cannot be opened or made.
constexpr int CantOpen = 14;

// Public-domain hymns. A chord stands in brackets before the syllable it falls on; a line "|"
// splits the song into its two panes.
struct SampleSong
{
    // The title, key, style and notes are read as Latin-1 when the song is made, the words as
    // UTF-8.
    const char *title;
    const char *key;
    const char *style;
    const char *notes;
    const char *words;
};

// Each words text ends with a newline; a song in two panes has a line holding only "|" between
// them.
const SampleSong Songs[] = {
    {"AMAZING GRACE", "G Major", "HYMN", "John Newton, 1779",
     "A[G]mazing grace, how [G7]sweet the [C]sound\n"
     "That [G]saved a wretch like [D]me!\n"
     "I [G]once was lost, but [G7]now am [C]found,\n"
     "Was [G]blind, but [D]now I [G]see.\n"
     "\n"
     "'Twas [G]grace that taught my [G7]heart to [C]fear,\n"
     "And [G]grace my fears re[D]lieved;\n"
     "How [G]precious did that [G7]grace ap[C]pear\n"
     "The [G]hour I [D]first be[G]lieved.\n"
     "|\n"
     "Through [G]many dangers, [G7]toils and [C]snares,\n"
     "I [G]have already [D]come;\n"
     "'Tis [G]grace hath brought me [G7]safe thus [C]far,\n"
     "And [G]grace will [D]lead me [G]home.\n"
     "\n"
     "When [G]we've been there ten [G7]thousand [C]years,\n"
     "Bright [G]shining as the [D]sun,\n"
     "We've [G]no less days to [G7]sing God's [C]praise\n"
     "Than [G]when we'd [D]first be[G]gun.\n"},
    {"BE THOU MY VISION", "D Major", "TRADITIONAL", "Irish, tr. Mary Byrne 1905",
     "[D]Be Thou my [G]Vision, O [D]Lord of my [Bm]heart;\n"
     "[G]Naught be all [A]else to me, [D]save that Thou [G]art.\n"
     "[D]Thou my best [G]Thought, by [D]day or by [Bm]night,\n"
     "[G]Waking or [A]sleeping, Thy [Bm]presence my [D]light.\n"
     "\n"
     "[D]Be Thou my [G]Wisdom, and [D]Thou my true [Bm]Word;\n"
     "[G]I ever [A]with Thee and [D]Thou with me, [G]Lord;\n"
     "[D]Thou my great [G]Father, [D]I Thy true [Bm]son;\n"
     "[G]Thou in me [A]dwelling, and [Bm]I with Thee [D]one.\n"},
    {"HOLY, HOLY, HOLY", "D Major", "HYMN", "Reginald Heber, 1826",
     "[D]Holy, holy, [Bm]holy! [G]Lord God Al[D]mighty!\n"
     "[A]Early in the [D]morning our [E]song shall rise to [A]Thee;\n"
     "[D]Holy, holy, [Bm]holy, [G]merciful and [D]mighty!\n"
     "[G]God in three [D]Persons, [Bm]blessed [A]Trini[D]ty!\n"
     "\n"
     "[D]Holy, holy, [Bm]holy! [G]All the saints a[D]dore Thee,\n"
     "[A]Casting down their [D]golden crowns a[E]round the glassy [A]sea;\n"
     "[D]Cherubim and [Bm]seraphim [G]falling down be[D]fore Thee,\n"
     "[G]Which wert, and [D]art, and [Bm]ever[A]more shalt [D]be.\n"},
    {"COME THOU FOUNT", "D Major", "HYMN", "Robert Robinson, 1758",
     "[D]Come, Thou Fount of [G]every [D]blessing,\n"
     "Tune my heart to [A]sing Thy grace;\n"
     "[D]Streams of mercy, [G]never [D]ceasing,\n"
     "Call for songs of [A]loudest [D]praise.\n"
     "[A]Teach me some me[D]lodious sonnet,\n"
     "[A]Sung by flaming [D]tongues above;\n"
     "[D]Praise the mount! I'm [G]fixed up[D]on it,\n"
     "Mount of Thy re[A]deeming [D]love.\n"},
    {"O GOD, OUR HELP IN AGES PAST", "C Major", "HYMN", "Isaac Watts, 1719",
     "O [C]God, our [F]help in [C]ages [G]past,\n"
     "Our [C]hope for [F]years to [G]come,\n"
     "Our [C]shelter [Am]from the [Dm]stormy [G]blast,\n"
     "And [C]our e[F]ternal [G]home[C].\n"
     "\n"
     "A [C]thousand [F]ages [C]in Thy [G]sight\n"
     "Are [C]like an [F]evening [G]gone;\n"
     "Short [C]as the [Am]watch that [Dm]ends the [G]night\n"
     "Be[C]fore the [F]rising [G]sun[C].\n"},
};

// One pane as an import writes it: each chord placed by measure over its syllable.
QString paneRtf(const QString &text)
{
    // Only the first song read from text is used, a default-constructed one when none is read; the
    // problems the conversion reports are collected and dropped.
    QStringList problems;
    return librarySong(readChordPro(text).value(0), &problems).Words;
}

// The songs and styles, into the library at path; it is left as the open database.
bool fillSampleLibrary(const QString &path, QString *reason)
{
    // Any of the three steps failing stops the fill, with the engine's last error description as
    // the reason.
    if (!OpenDatabase(path) || !AddStyle(QStringLiteral("HYMN")) ||
        !AddStyle(QStringLiteral("TRADITIONAL"))) {
        *reason = LastErrorDescription();
        return false;
    }
    QHash<QString, int> styleIds;
    // A failed read of the styles leaves the map empty, so every song then takes the style id 0
    // that value() gives for a missing key.
    for (const Entry &style : styleEntries().value_or(QList<Entry>{}))
        styleIds.insert(style.text, style.id);

    QList<Song> songs;
    for (const SampleSong &sample : Songs) {
        // Splitting on "|\n" leaves each pane with a final newline, which chopped(1) removes: for
        // the first hymn the left pane ends "be[G]lieved." and the right pane starts "Through".
        const QStringList panes = QString::fromUtf8(sample.words).split(QStringLiteral("|\n"));
        const QString left = paneRtf(panes.value(0).chopped(1));
        // A song with no "|" line gives one part, and its right pane stays a null string.
        const QString right = panes.size() > 1 ? paneRtf(panes.at(1).chopped(1)) : QString();
        Song song;
        song.SongTitle = QLatin1String(sample.title);
        song.SongKey = QLatin1String(sample.key);
        song.Words = joinSongWords(left, right);
        song.Notes = QLatin1String(sample.notes);
        song.SongStyleID = styleIds.value(QLatin1String(sample.style));
        songs.append(song);
    }
    // One group: all songs are stored in one transaction, or none.
    const QStringList refused = AddSongGroups({songs});
    // An empty result counts as failure with the engine's last error; otherwise the first entry is
    // the group's refusal text, empty when the group was stored.
    if (refused.isEmpty() || !refused.constFirst().isEmpty()) {
        *reason = refused.isEmpty() ? LastErrorDescription() : refused.constFirst();
        return false;
    }
    return true;
}

bool copyFile(const QString &from, const QString &to, QString *reason)
{
    QFile source(from);
    QFile target(to);
    // The source is read whole into memory; a write shorter than the source's size or a failed
    // flush counts as failure, with the target's error text.
    if (!source.open(QIODevice::ReadOnly)) {
        *reason = source.errorString();
        return false;
    }
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(source.readAll()) != source.size() || !target.flush()) {
        *reason = target.errorString();
        return false;
    }
    return true;
}

bool libraryFailed(const QString &folder, const QString &reason)
{
    // Sets the error record to the can't-open code and a message naming the folder; returns false
    // so a caller can return it directly.
    setErrorRecord(CantOpen,
                   QStringLiteral("The first song library could not be made in the data folder "
                                  "\"%1\": %2.")
                       .arg(folder, reason));
    return false;
}

} // namespace

bool createSampleLibrary(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // A data folder that cannot be used stops the start before any lock or file is made there.
    QString fault = dataFolderFault();
    if (!fault.isEmpty())
        return libraryFailed(folder, fault);
    // A second copy started at the same moment waits here and then finds the library made.
    QLockFile lock(lockName(path));
    // The lock is taken before the existence test, so a copy that waited sees the library the
    // other copy renamed into place and returns true; a lock not got within 60 seconds is a
    // failure.
    if (!lock.tryLock(LockWait))
        return libraryFailed(folder, lockFault(lock));
    if (QFileInfo::exists(path))
        return true;
    const QString blank = ensureTemplate();
    // An empty template path ends with false, and no error record is set here.
    if (blank.isEmpty())
        return false;
    removeLeftoverParts(path);
    // The library is built under this partial name and renamed to path only as the last step, so
    // path never names a half-made library.
    const QString partial = partialName(path);
    // The lambda captures fault by reference, so it reports the reason the failing step wrote; it
    // removes the partial file first.
    const auto failed = [&] {
        QFile::remove(partial);
        return libraryFailed(folder, fault);
    };
    if (!copyFile(blank, partial, &fault))
        return failed();
    reachedStep("library copied");
    if (!fillSampleLibrary(partial, &fault))
        return failed();
    reachedStep("library filled");
    // A journal left beside path by a library once there would be replayed into the new one.
    if (!RemoveJournalFiles(path)) {
        fault = LastErrorDescription();
        return failed();
    }
    // A failed rename removes the partial file like every step before it; after a rename that
    // succeeds nothing is left to clean up.
    if (!renameIntoPlace(partial, path, &fault))
        return failed();
    return true;
}
