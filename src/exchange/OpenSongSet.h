// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// An OpenSong set: its name and its song items in order, each named by its song file (name, and
// the subfolder of the song folder it is in, "" or "Youth/"). Other items (custom slides,
// scripture, images) are no songs and are left out.
struct OpenSongSet
{
    struct Item
    {
        QString name;
        QString folder;
    };
    QString name;
    QList<Item> songs;
};

// No value, with the reason in error, for XML that is not well-formed or declares entities.
std::optional<OpenSongSet> readOpenSongSet(const QByteArray &xml, QString *error);

// Where an item's song file is for a set file at setPath: OpenSong keeps sets in "Sets" and
// songs in "Songs" beside it.
QString setItemPath(const QString &setPath, const OpenSongSet::Item &item);
