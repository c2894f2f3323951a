#include "SongDetailsNotes.h"

#include <QRegularExpression>

void addSongDetails(ExchangeSong &song, const SongDetails &details)
{
    const auto add = [&song](const QString &name, const QString &value) {
        if (!value.trimmed().isEmpty())
            song.notes.append(name + QStringLiteral(": ") + value.trimmed());
    };
    add(QStringLiteral("Alternate title"), details.alternateTitle);
    add(QStringLiteral("Authors"), details.authors.join(QStringLiteral(", ")));
    add(QStringLiteral("Copyright"), details.copyright);
    // "CCLI 7100009" and "CCLI# 7100009" name the number once.
    static const QRegularExpression named(QStringLiteral("^\\s*CCLI\\s*[#:.]?\\s*"),
                                          QRegularExpression::CaseInsensitiveOption);
    add(QStringLiteral("CCLI"), QString(details.ccli).remove(named));
    for (const QString &book : details.songbooks)
        add(QStringLiteral("Songbook"), book);
    add(QStringLiteral("Topics"), details.topics.join(QStringLiteral(", ")));
    for (const QString &line : details.other) {
        if (!line.trimmed().isEmpty())
            song.notes.append(line.trimmed());
    }
}
