#include "DatabaseAccess.h"

#include <QSqlError>

namespace {

std::function<void(bool)> writeWaitHook;
int writesUnderWay = 0;

// Tells the hook once around the outermost write, however the writes nest.
class WriteWait
{
public:
    WriteWait()
    {
        if (writesUnderWay++ == 0 && writeWaitHook)
            writeWaitHook(true);
    }
    ~WriteWait()
    {
        if (--writesUnderWay == 0 && writeWaitHook)
            writeWaitHook(false);
    }
    WriteWait(const WriteWait &) = delete;
    WriteWait &operator=(const WriteWait &) = delete;
};

} // namespace

void setWriteWaitHook(const std::function<void(bool waiting)> &hook)
{
    writeWaitHook = hook;
}

bool runQuery(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!mainDatabase().isOpen()) {
        setErrorRecord(-1, QStringLiteral("No song database is open."));
        return false;
    }
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setErrorRecord(query.lastError());
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        setErrorRecord(query.lastError());
        return false;
    }
    return true;
}

bool runStatement(const QString &sql, const QVariantList &values)
{
    const WriteWait wait;
    QSqlQuery query(mainDatabase());
    return runQuery(query, sql, values);
}

bool runInTransaction(const std::function<bool()> &steps)
{
    QSqlDatabase db = mainDatabase();
    if (!db.isOpen()) {
        setErrorRecord(-1, QStringLiteral("No song database is open."));
        return false;
    }
    const WriteWait wait;
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN"))) {
        setErrorRecord(begin.lastError());
        return false;
    }
    if (!steps()) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return commitTransaction(db);
}

bool commitTransaction(const QSqlDatabase &db)
{
    const WriteWait wait;
    QSqlQuery commit(db);
    if (commit.exec(QStringLiteral("COMMIT")))
        return true;
    setErrorRecord(commit.lastError());
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString likePrefix(const QString &prefix)
{
    QString escaped;
    escaped.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped + QLatin1Char('%');
}

QString songRowSelect()
{
    return QStringLiteral(
        "SELECT Songs.SongID, Songs.SongTitle, Songs.SongKey, SongStyles.Description, Songs.Notes"
        " FROM Songs LEFT JOIN SongStyles ON SongStyles.SongStyleID = Songs.SongStyleID");
}

QList<SongRow> readSongRows(QSqlQuery &query)
{
    const QString noStyle = QStringLiteral("< None >");
    QList<SongRow> rows;
    while (query.next()) {
        const QVariant style = query.value(3);
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                     style.isNull() ? noStyle : style.toString(), query.value(4).toString(), 0});
    }
    return rows;
}

std::optional<QList<Entry>> entries(const QString &sql)
{
    QSqlQuery query(mainDatabase());
    if (!runQuery(query, sql))
        return std::nullopt;
    QList<Entry> result;
    while (query.next())
        result.append({query.value(0).toInt(), query.value(1).toString()});
    return result;
}
