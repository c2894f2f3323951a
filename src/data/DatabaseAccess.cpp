/*
 * Runs SQL on mainDatabase with positional values, records each failure it detects through
 * setErrorRecord, and turns result rows into text fit for lists. Writes go through runStatement or
 * runInTransaction, whose WriteWait tells the hook set by setWriteWaitHook true before the
 * outermost write and false after it; runQuery alone tells the hook nothing and also serves reads.
 * songRowSelect and readSongRows share one column order (id, title, key, style, notes), and
 * listColumn trims long fields in SQL so listText can mark them cut.
 */
#include "DatabaseAccess.h"

#include <QSqlError>

namespace {

// Empty until setWriteWaitHook is called; each caller checks it before calling.
std::function<void(bool)> writeWaitHook;
// Depth of the WriteWait objects alive at this moment.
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
    // Replaces any earlier hook, and an empty function stops the calls. A hook set while a write
    // is under way gets only that write's false call.
    writeWaitHook = hook;
}

bool runQuery(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!mainDatabase().isOpen()) {
        setErrorRecord(-1, QStringLiteral("No song database is open."));
        return false;
    }
    // Set before prepare; the readers here step through rows with next() alone.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setErrorRecord(query.lastError());
        return false;
    }
    // The values fill the ? placeholders in the order given.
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
    // Steps may run their own statements through runStatement; the nested WriteWaits still call
    // the hook only once.
    if (!steps()) {
        // The rollback's own result is not recorded, so the error record keeps what the failing
        // step set.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return commitTransaction(db);
}

bool commitTransaction(const QSqlDatabase &db)
{
    // Nests inside runInTransaction's wait, and still tells the hook when commitTransaction is
    // called on its own.
    const WriteWait wait;
    QSqlQuery commit(db);
    if (commit.exec(QStringLiteral("COMMIT")))
        return true;
    setErrorRecord(commit.lastError());
    // The COMMIT's error stays recorded; this rollback ends a transaction the failed commit may
    // have left open.
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return false;
}

QVariant textValue(const QString &text)
{
    // A null and an empty QString both bind as an empty string.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString likePrefix(const QString &prefix)
{
    // Example: "50%_off" gives "50\%\_off%", room reserved for the trailing %. It only matches
    // literally where the LIKE names backslash as its ESCAPE character.
    QString escaped;
    escaped.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    return escaped + QLatin1Char('%');
}

QString listColumn(const QString &column)
{
    // One character more than is shown tells that the field goes on. Counting is cheaper than
    // copying, and most fields are short.
    return QStringLiteral("CASE WHEN length(%1) > %2 THEN substr(%1, 1, %2) ELSE %1 END")
        .arg(column)
        .arg(ListTextLimit + 1);
}

QString listText(const QString &text, bool *elided)
{
    *elided = text.size() > ListTextLimit;
    if (!*elided)
        return text;
    // Cutting right after a high surrogate would split a pair, so the cut moves one character
    // earlier before the ellipsis U+2026 is added.
    const qsizetype cut =
        text.at(ListTextLimit - 1).isHighSurrogate() ? ListTextLimit - 1 : ListTextLimit;
    return text.left(cut) + QChar(0x2026);
}

QString songRowSelect()
{
    const QString separator = QStringLiteral(", ");
    return QStringLiteral("SELECT Songs.SongID, ") + listColumn(QStringLiteral("Songs.SongTitle")) +
           separator + listColumn(QStringLiteral("Songs.SongKey")) + separator +
           listColumn(QStringLiteral("SongStyles.Description")) + separator +
           listColumn(QStringLiteral("Songs.Notes")) +
           QStringLiteral(" FROM Songs LEFT JOIN SongStyles"
                          " ON SongStyles.SongStyleID = Songs.SongStyleID");
}

QList<SongRow> readSongRows(QSqlQuery &query)
{
    // Shown when the LEFT JOIN finds no style and leaves the style column null; that field is
    // never marked cut.
    const QString noStyle = QStringLiteral("< None >");
    QList<SongRow> rows;
    while (query.next()) {
        SongRow row;
        row.tag = query.value(0).toInt();
        QString *const fields[] = {&row.text, &row.sub1, &row.sub2, &row.sub3};
        for (int column = 0; column < 4; ++column) {
            const QVariant value = query.value(column + 1);
            bool elided = false;
            *fields[column] =
                column == 2 && value.isNull() ? noStyle : listText(value.toString(), &elided);
            // Bit n marks field n, so a cut title and cut notes give elided == 0b1001 == 9.
            if (elided)
                row.elided |= 1 << column;
        }
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<QList<Entry>> entries(const QString &sql)
{
    QSqlQuery query(mainDatabase());
    // nullopt tells a failed query apart from one that returned no rows. The SQL must give the id
    // in column 0 and the text in column 1.
    if (!runQuery(query, sql))
        return std::nullopt;
    QList<Entry> result;
    while (query.next()) {
        Entry entry{query.value(0).toInt(), {}, false};
        entry.text = listText(query.value(1).toString(), &entry.elided);
        result.append(std::move(entry));
    }
    return result;
}
