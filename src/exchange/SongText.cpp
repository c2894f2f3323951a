#include "SongText.h"

#include <QStringDecoder>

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
