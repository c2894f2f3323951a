#include "DatabaseAccess.h"
#include "SongDatabase.h"

#include "ComboBox.h"

#include <QListWidget>

bool AddStyle(const QString &description)
{
    return runStatement(QStringLiteral("INSERT INTO SongStyles (Description) VALUES (?)"),
                        {textValue(description)});
}

bool UpdateStyle(int styleId, const QString &description)
{
    return runStatement(
        QStringLiteral("UPDATE SongStyles SET Description = ? WHERE SongStyleID = ?"),
        {textValue(description), styleId});
}

bool DeleteStyle(int styleId)
{
    return runStatement(QStringLiteral("DELETE FROM SongStyles WHERE SongStyleID = ?"), {styleId});
}

bool FillStyleCombo(ComboBox *combo, int selectId, const QString &selectText, bool showAll)
{
    return fillCombo(combo, showAll ? QStringLiteral("< ALL >") : QStringLiteral("< NONE >"),
                     QStringLiteral("SELECT SongStyleID, Description FROM SongStyles"), selectId,
                     selectText);
}

bool FillStyleList(QListWidget *list)
{
    list->clear();
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, QStringLiteral("SELECT SongStyleID, Description FROM SongStyles")))
        return false;
    while (query.next()) {
        auto *item = new QListWidgetItem(query.value(1).toString(), list);
        item->setData(Qt::UserRole, query.value(0).toInt());
    }
    return true;
}
