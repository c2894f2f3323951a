// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseAccess.h"
#include "SongDatabase.h"

bool AddStyle(const QString &description)
{
    return runStatement(QStringLiteral("INSERT INTO SongStyles (Description) VALUES (?)"),
                        {textValue(description)});
}

bool UpdateStyle(int styleId, const QString &description)
{
    // Unlike the insert and delete, this goes through runRowStatement with a message for an id
    // that matches no style row.
    return runRowStatement(
        QStringLiteral("UPDATE SongStyles SET Description = ? WHERE SongStyleID = ?"),
        {textValue(description), styleId},
        QStringLiteral("The song style was not found in the database (style %1); another program "
                       "may have deleted it.")
            .arg(styleId));
}

bool DeleteStyle(int styleId)
{
    return runStatement(QStringLiteral("DELETE FROM SongStyles WHERE SongStyleID = ?"), {styleId});
}

std::optional<QList<Entry>> styleEntries()
{
    // The styles come in ascending id order.
    return entries(QStringLiteral("SELECT SongStyleID, ") +
                   listColumn(QStringLiteral("Description")) +
                   QStringLiteral(" FROM SongStyles ORDER BY SongStyleID"));
}

std::optional<QString> styleDescription(int styleId)
{
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, QStringLiteral("SELECT Description FROM SongStyles WHERE SongStyleID = ?"),
                  {styleId}))
        return std::nullopt;
    // No value means the query itself failed; an id with no style gives an empty string, which
    // reads the same as a style whose description is empty.
    return query.next() ? query.value(0).toString() : QString();
}
