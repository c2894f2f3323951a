#include "SongDetailsNotes.h"

void addSongDetails(ExchangeSong &song, const SongDetails &details)
{
    const auto add = [&song](const QString &name, const QString &value) {
        if (!value.trimmed().isEmpty())
            song.notes.append(name + QStringLiteral(": ") + value.trimmed());
    };
    add(QStringLiteral("Alternate title"), details.alternateTitle);
    add(QStringLiteral("Authors"), details.authors.join(QStringLiteral(", ")));
    add(QStringLiteral("Copyright"), details.copyright);
    add(QStringLiteral("CCLI"), details.ccli);
    for (const QString &book : details.songbooks)
        add(QStringLiteral("Songbook"), book);
    add(QStringLiteral("Topics"), details.topics.join(QStringLiteral(", ")));
    for (const QString &line : details.other) {
        if (!line.trimmed().isEmpty())
            song.notes.append(line.trimmed());
    }
}
