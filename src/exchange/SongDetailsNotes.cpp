// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongDetailsNotes.h"

#include <QRegularExpression>

void addSongDetails(ExchangeSong &song, const SongDetails &details)
{
    // Values that are blank after trimming are never added to the notes.
    const auto add = [&song](const QString &name, const QString &value) {
        if (!value.trimmed().isEmpty())
            song.notes.append(name + QStringLiteral(": ") + value.trimmed());
    };
    add(QStringLiteral("Alternate title"), details.alternateTitle);
    // The authors are joined with ", " and handed to authorsOf as one string.
    song.details.authors += authorsOf(details.authors.join(QStringLiteral(", ")));
    if (song.details.copyright.isEmpty())
        song.details.copyright = details.copyright.trimmed();
    else
        add(QStringLiteral("Copyright"), details.copyright);
    // "CCLI 7100009" and "CCLI# 7100009" name the number once.
    static const QRegularExpression named(QStringLiteral("^\\s*CCLI\\s*[#:.]?\\s*"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digits(QStringLiteral("^\\d{1,12}$"));
    // "CCLI# 7100009" becomes "7100009", which is 1 to 12 digits and so becomes the number.
    // "12-34" becomes the note "CCLI: 12-34". An empty value adds nothing.
    const QString ccli = QString(details.ccli).remove(named).trimmed();
    if (song.details.ccliNumber.isEmpty() && digits.match(ccli).hasMatch())
        song.details.ccliNumber = ccli;
    else
        add(QStringLiteral("CCLI"), ccli);
    for (const QString &book : details.songbooks) {
        // A songbook string that yields no songbook name is dropped.
        const SongbookEntry entry = songbookEntryOf(book);
        if (!entry.songbook.isEmpty())
            song.details.songbooks.append(entry);
    }
    add(QStringLiteral("Topics"), details.topics.join(QStringLiteral(", ")));
    for (const QString &line : details.other) {
        if (!line.trimmed().isEmpty())
            song.notes.append(line.trimmed());
    }
}
