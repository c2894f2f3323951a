// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongText.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Windows-1252 where it differs from Latin-1: 0x80 to 0x9F (unassigned ones stay as they are).
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

std::optional<QString> decoded(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return {};
    return text;
}

// Text files hold no controls but tab, line breaks and form feed.
bool looksBinary(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f')
            return true;
    }
    return false;
}

// UTF-16 without a byte-order mark: its spaces, line breaks and Latin letters have a zero byte,
// nearly always on the same side of their pair. No value for anything else.
std::optional<QStringConverter::Encoding> utf16Without(const QByteArray &bytes)
{
    // The beginning tells; a file of binary data fails the later tests anyway.
    constexpr qsizetype Sample = 4096;
    const qsizetype pairs = std::min(bytes.size(), Sample) / 2;
    if (bytes.size() % 2 != 0 || pairs == 0)
        return std::nullopt;
    qsizetype zeroFirst = 0;
    qsizetype zeroSecond = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        zeroFirst += bytes.at(2 * i) == 0;
        zeroSecond += bytes.at(2 * i + 1) == 0;
    }
    if (zeroSecond > 0 && zeroFirst * 10 < zeroSecond)
        return QStringConverter::Utf16LE;
    if (zeroFirst > 0 && zeroSecond * 10 < zeroFirst)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

} // namespace

std::optional<QString> decodeSongText(const QByteArray &bytes, QString *error)
{
    std::optional<QString> text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = decoded(bytes.sliced(3), QStringConverter::Utf8);
    else if (bytes.startsWith("\xFF\xFE"))
        text = decoded(bytes.sliced(2), QStringConverter::Utf16LE);
    else if (bytes.startsWith("\xFE\xFF"))
        text = decoded(bytes.sliced(2), QStringConverter::Utf16BE);
    else if (const auto utf16 = bytes.contains('\0') ? utf16Without(bytes) : std::nullopt)
        text = decoded(bytes, *utf16);
    else
        text = decoded(bytes, QStringConverter::Utf8);
    if (!text)
        text = fromWindows1252(bytes);
    if (looksBinary(*text)) {
        *error = QStringLiteral("it is not a text file");
        return {};
    }
    return text;
}
