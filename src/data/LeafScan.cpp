// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeafScan.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Page 1 begins with the file's 100-byte header; its b-tree page header follows it.
constexpr qint64 HeaderSize = 100;
// The page-type flag of a table b-tree leaf in the SQLite file format.
constexpr uchar TableLeaf = 0x0D;

// The file mapped in memory, read with every access checked against its end.
class Pages
{
public:
    Pages(const uchar *data, qint64 size, qint64 pageSize)
        : m_data(data), m_size(size), m_pageSize(pageSize)
    {}

    qint64 pageSize() const { return m_pageSize; }
    // A trailing partial page is not counted.
    qint64 pageCount() const { return m_size / m_pageSize; }
    // The bytes of page number (from 1), or null when there is none.
    const uchar *page(qint64 number) const
    {
        // Numbers run from 1 as the format counts them. A zero or too-large page number (as in a
        // damaged overflow chain) gives null, which ends the payload read.
        return number >= 1 && number <= pageCount() ? m_data + (number - 1) * m_pageSize : nullptr;
    }

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_pageSize;
};

quint32 bigEndian(const uchar *at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | at[i];
    return value;
}

// A variable-length integer at *at, before end; *at moves past it.
std::optional<qint64> varint(const uchar **at, const uchar *end)
{
    quint64 value = 0;
    // Each byte adds its low 7 bits while its high bit is set. For example, 0x81 0x00 gives (1 <<
    // 7) | 0 = 128.
    for (int i = 0; i < 9; ++i) {
        if (*at >= end)
            return std::nullopt;
        const uchar byte = *(*at)++;
        // The ninth byte contributes all 8 of its bits, as the format defines.
        if (i == 8)
            return qint64((value << 8) | byte);
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return qint64(value);
    }
    return std::nullopt;
}

// The payload of a cell: its local part, then its overflow pages in turn.
std::optional<QByteArray> payload(const Pages &pages, const uchar *local, const uchar *pageEnd,
                                  qint64 size)
{
    const qint64 usable = pages.pageSize();
    // The format's largest payload kept on the leaf page. For a 4096-byte page this is 4061, and
    // minLocal below is 4084 * 32 / 255 - 23 = 489.
    const qint64 maxLocal = usable - 35;
    qint64 here = size;
    if (size > maxLocal) {
        const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
        // With 4096-byte pages and a 5000-byte payload: 489 + (5000 - 489) % 4092 = 908 bytes stay
        // local, and one overflow page carries the remaining 4092.
        here = minLocal + (size - minLocal) % (usable - 4);
        if (here > maxLocal)
            here = minLocal;
    }
    // Both the local bytes and the 4-byte first-overflow page number that follows them must lie
    // inside the page.
    if (local + here > pageEnd || (here < size && local + here + 4 > pageEnd))
        return std::nullopt;
    QByteArray bytes(reinterpret_cast<const char *>(local), here);
    if (here == size)
        return bytes;
    qint64 next = bigEndian(local + here, 4);
    // A chain longer than the file has pages loops.
    for (qint64 hops = 0; bytes.size() < size; ++hops) {
        const uchar *overflow = pages.page(next);
        if (!overflow || hops > pages.pageCount())
            return std::nullopt;
        const qint64 take = std::min<qint64>(size - bytes.size(), usable - 4);
        // Each overflow page starts with the 4-byte number of the next page, then holds up to
        // pageSize - 4 payload bytes.
        bytes.append(reinterpret_cast<const char *>(overflow + 4), take);
        next = bigEndian(overflow, 4);
    }
    return bytes;
}

// The values of a record; none when it does not read as one.
std::optional<QVariantList> record(const QByteArray &bytes)
{
    const auto *begin = reinterpret_cast<const uchar *>(bytes.constData());
    const uchar *end = begin + bytes.size();
    const uchar *at = begin;
    const std::optional<qint64> headerSize = varint(&at, end);
    // The header size counts its own varint, so it is at least 1 and cannot exceed the payload.
    if (!headerSize || *headerSize < 1 || *headerSize > bytes.size())
        return std::nullopt;
    QList<qint64> types;
    while (at < begin + *headerSize) {
        const std::optional<qint64> type = varint(&at, begin + *headerSize);
        // Serial types 10 and 11 are reserved by the format, so a record using them is taken as
        // unreadable.
        if (!type || *type < 0 || *type == 10 || *type == 11)
            return std::nullopt;
        types.append(*type);
    }
    at = begin + *headerSize;
    QVariantList values;
    for (const qint64 type : types) {
        // Byte widths of serial types 1 to 6. Type 0 (NULL) takes no bytes, and 8 and 9 are
        // constants that also take none.
        static constexpr int IntegerSizes[] = {0, 1, 2, 3, 4, 6, 8};
        qint64 size = 0;
        if (type >= 1 && type <= 6)
            size = IntegerSizes[type];
        else if (type == 7)
            size = 8;
        else if (type >= 12)
            size = (type - 12) / 2;
        // Every value must end inside the payload, or the whole record is rejected.
        if (size > end - at)
            return std::nullopt;
        if (type == 0) {
            values.append(QVariant());
        } else if (type >= 1 && type <= 6) {
            quint64 raw = 0;
            for (qint64 i = 0; i < size; ++i)
                raw = (raw << 8) | at[i];
            // Sign-extended from its size.
            const int shift = int(64 - 8 * size);
            // Shifting up and arithmetically back fills the sign. For example, type 1 with byte
            // 0xFF gives shift 56 and the value -1.
            values.append(qint64(raw << shift) >> shift);
        } else if (type == 7) {
            quint64 raw = 0;
            for (qint64 i = 0; i < 8; ++i)
                raw = (raw << 8) | at[i];
            double real = 0;
            std::memcpy(&real, &raw, sizeof real);
            values.append(real);
        } else if (type == 8 || type == 9) {
            // Types 8 and 9 are the integers 0 and 1, stored without bytes.
            values.append(qint64(type - 8));
        } else if (type % 2 == 0) {
            // From 12 up, even types are blobs and odd types are text, each of (type - 12) / 2
            // bytes; type 19 is 3 bytes of text.
            values.append(QByteArray(reinterpret_cast<const char *>(at), size));
        } else {
            values.append(QString::fromUtf8(reinterpret_cast<const char *>(at), size));
        }
        at += size;
    }
    return values;
}

void scanPage(const Pages &pages, qint64 number,
              const std::function<void(qint64, const QVariantList &)> &visit)
{
    const uchar *page = pages.page(number);
    const uchar *header = page + (number == 1 ? HeaderSize : 0);
    const uchar *pageEnd = page + pages.pageSize();
    // Interior, index and non-b-tree pages are skipped, since only table leaves hold rows.
    if (header[0] != TableLeaf)
        return;
    const qint64 cells = bigEndian(header + 3, 2);
    // A leaf's page header is 8 bytes, and the 2-byte cell pointers follow it. All of them must
    // fit in the page before any is read.
    if (header + 8 + 2 * cells > pageEnd)
        return;
    for (qint64 c = 0; c < cells; ++c) {
        const qint64 offset = bigEndian(header + 8 + 2 * c, 2);
        // An offset pointing into the page header or past the page is passed over, and the next
        // cell is tried.
        if (offset < 8 || offset >= pages.pageSize())
            continue;
        const uchar *at = page + offset;
        const std::optional<qint64> size = varint(&at, pageEnd);
        const std::optional<qint64> rowId = varint(&at, pageEnd);
        if (!size || !rowId || *size < 0)
            continue;
        const std::optional<QByteArray> bytes = payload(pages, at, pageEnd, *size);
        if (!bytes)
            continue;
        if (const std::optional<QVariantList> values = record(*bytes))
            visit(*rowId, *values);
    }
}

} // namespace

bool scanTableLeaves(const QString &path,
                     const std::function<void(qint64 rowId, const QVariantList &values)> &visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < HeaderSize)
        return false;
    // The values handed to visit are built as new QByteArray and QString objects, so they outlive
    // this mapping, which QFile releases when it is destroyed.
    const uchar *data = file.map(0, file.size());
    if (!data)
        return false;
    const quint32 stored = bigEndian(data + 16, 2);
    // The 2-byte field at offset 16 cannot hold 65536, so the format stores 1 for it.
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    // A page size must be a power of two of at least 512. Byte 20 must be zero because payload()
    // treats the whole page as usable.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || data[20] != 0)
        return false;
    const Pages pages(data, file.size(), pageSize);
    // Every page in the file is tried; scanPage() itself passes over those that are not table
    // leaves.
    for (qint64 number = 1; number <= pages.pageCount(); ++number)
        scanPage(pages, number, visit);
    return true;
}
