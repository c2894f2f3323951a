#include "StoredSong.h"

#include "Colours.h"
#include "KeyTable.h"
#include "Rtf.h"
#include "SongLines.h"
#include "SongPanes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString UnknownKey = QStringLiteral("Unknown Key");

QTextCharFormat format(int colour, bool bold)
{
    QTextCharFormat f;
    f.setForeground(fromWinColour(colour));
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// The chord line of line: each chord at its column; bar marks and "N.C." in the words colour,
// so that transposition never takes their letters for roots.
void insertChordLine(QTextCursor &cursor, const SongLine &line, int chordCol, int textCol)
{
    const QTextCharFormat chord = format(chordCol, true);
    const QTextCharFormat mark = format(textCol, true);
    int column = 0;
    for (const ChordAt &at : line.chords) {
        if (at.column > column)
            cursor.insertText(QString(at.column - column, u' '), chord);
        cursor.insertText(at.chord, isBarMark(at.chord) ? mark : chord);
        column = std::max(column, at.column) + int(at.chord.size());
    }
}

// The stored words written straight as RTF, in the editor's font (Arial, 10 points): an import
// makes many songs, and a document per song would cost most of the import's time. Colour 1 is
// the words colour, 2 the chord colour.
class SongRtf
{
public:
    SongRtf(int chordCol, int textCol)
    {
        m_out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 "
                "Arial;}}\n{\\colortbl;" +
                colourEntry(textCol) + colourEntry(chordCol) + "}\n\\f0\\fs20 ";
    }

    void paragraph()
    {
        if (m_paragraphs++ > 0)
            m_out += "\\par\n";
    }
    void text(QStringView text, bool chord, bool bold)
    {
        if (text.isEmpty())
            return;
        const int style = (bold ? 2 : 0) + (chord ? 1 : 0);
        if (style != m_style) {
            static const char *const styles[] = {"\\b0\\cf1 ", "\\b0\\cf2 ", "\\b\\cf1 ",
                                                 "\\b\\cf2 "};
            m_out += styles[style];
            m_style = style;
        }
        qsizetype i = 0;
        while (i < text.size()) {
            // Words are mostly printable ASCII: it goes out a piece at a time, not a byte.
            char piece[128];
            int length = 0;
            while (i < text.size() && length < int(sizeof piece) && isPlainRtf(text[i]))
                piece[length++] = char(text[i++].unicode());
            if (length > 0) {
                m_out.append(piece, length);
                continue;
            }
            const char16_t u = text[i++].unicode();
            if (u == '\\' || u == '{' || u == '}') {
                m_out += '\\';
                m_out += char(u);
            } else if (u == '\t') {
                m_out += "\\tab ";
            } else if (u >= 0x7f) {
                m_out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
    }
    QString finished() { return QString::fromLatin1(m_out + "}"); }

private:
    static QByteArray colourEntry(int colour)
    {
        return "\\red" + QByteArray::number(colour & 0xFF) + "\\green" +
               QByteArray::number((colour >> 8) & 0xFF) + "\\blue" +
               QByteArray::number((colour >> 16) & 0xFF) + ';';
    }

    static bool isPlainRtf(QChar c)
    {
        const char16_t u = c.unicode();
        return u >= 0x20 && u < 0x7f && u != '\\' && u != '{' && u != '}';
    }

    QByteArray m_out;
    int m_style = -1; // bold * 2 + chord
    int m_paragraphs = 0;
};

// A chord line: each chord at its column; bar marks and "N.C." in the words colour, so that
// transposition never takes their letters for roots.
void writeChordLine(SongRtf &rtf, const SongLine &line)
{
    int column = 0;
    for (const ChordAt &at : line.chords) {
        if (at.column > column)
            rtf.text(QString(at.column - column, u' '), true, true);
        rtf.text(at.chord, !isBarMark(at.chord), true);
        column = std::max(column, at.column) + int(at.chord.size());
    }
}

QString songRtf(const ExchangeSong &song, int chordCol, int textCol)
{
    SongRtf rtf(chordCol, textCol);
    bool first = true;
    for (const SongSection &section : song.sections) {
        // A blank line between sections.
        if (!first)
            rtf.paragraph();
        first = false;
        if (!section.label.isEmpty()) {
            rtf.paragraph();
            rtf.text(section.label, false, true);
        }
        for (const SongLine &line : section.lines) {
            if (!line.chords.isEmpty()) {
                rtf.paragraph();
                writeChordLine(rtf, line);
            }
            if (!line.words.isEmpty() || line.chords.isEmpty()) {
                rtf.paragraph();
                rtf.text(line.words, false, false);
            }
        }
    }
    return rtf.finished();
}

// One paragraph of a stored pane as the export sees it.
struct Paragraph
{
    enum Kind
    {
        Blank,
        Label,
        Chords,
        Words
    } kind = Blank;
    SongLine line;
};

Paragraph paragraphOf(const QTextBlock &block, int chordCol)
{
    const QString text = block.text();
    if (text.trimmed().isEmpty())
        return {};
    // The colour and weight of every character.
    QList<bool> chordChar(text.size(), false);
    bool allBold = true;
    bool anyChord = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        const bool chord = f.hasProperty(QTextFormat::ForegroundBrush) &&
                           toWinColour(f.foreground().color()) == chordCol;
        const int start = fragment.position() - block.position();
        for (int i = start; i < start + fragment.length() && i < text.size(); ++i) {
            chordChar[i] = chord;
            if (!text.at(i).isSpace()) {
                anyChord = anyChord || chord;
                allBold = allBold && f.fontWeight() >= QFont::Bold;
            }
        }
    }
    const QList<ChordAt> tokens = lineTokens(text);
    const auto chordToken = [&](const ChordAt &t) {
        for (int i = t.column; i < t.column + t.chord.size(); ++i) {
            if (!chordChar.at(i))
                return false;
        }
        return true;
    };
    if (anyChord && std::all_of(tokens.cbegin(), tokens.cend(), [&](const ChordAt &t) {
            return chordToken(t) || isBarMark(t.chord);
        }))
        return {Paragraph::Chords, {{}, tokens}};
    if (!anyChord && allBold)
        return {Paragraph::Label, {text.trimmed(), {}}};
    // Chords written into the words: taken out, each at the column where it stood.
    SongLine line;
    for (int i = 0; i < text.size();) {
        if (!chordChar.at(i) || text.at(i).isSpace()) {
            line.words += text.at(i++);
            continue;
        }
        int end = i;
        while (end < text.size() && chordChar.at(end) && !text.at(end).isSpace())
            ++end;
        line.chords.append({int(line.words.size()), text.sliced(i, end - i)});
        i = end;
    }
    return {Paragraph::Words, line};
}

void readPane(const QString &rtf, int chordCol, ExchangeSong *song)
{
    QTextDocument doc;
    readRtf(rtf, &doc);
    QList<Paragraph> paragraphs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        paragraphs.append(paragraphOf(block, chordCol));
    SongSection section;
    const auto finish = [&] {
        if (!section.label.isEmpty() || !section.lines.isEmpty())
            song->sections.append(section);
        section = {};
    };
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const Paragraph &p = paragraphs.at(i);
        switch (p.kind) {
        case Paragraph::Blank:
            finish();
            break;
        case Paragraph::Label:
            finish();
            section.label = p.line.words;
            break;
        case Paragraph::Chords:
            if (i + 1 < paragraphs.size() && paragraphs.at(i + 1).kind == Paragraph::Words &&
                paragraphs.at(i + 1).line.chords.isEmpty()) {
                section.lines.append(
                    {trimmedRight(paragraphs.at(i + 1).line.words), p.line.chords});
                ++i;
            } else {
                section.lines.append(p.line);
            }
            break;
        case Paragraph::Words:
            section.lines.append({trimmedRight(p.line.words), p.line.chords});
            break;
        }
    }
    finish();
}

} // namespace

QString keyName(QStringView written)
{
    QString text = written.trimmed().toString();
    text.replace(u'♯', u'#').replace(u'♭', u'b');
    if (text.isEmpty() || text[0] < u'A' || text[0] > u'G')
        return {};
    qsizetype rootSize = text.size() > 1 && (text[1] == u'#' || text[1] == u'b') ? 2 : 1;
    const QString rest = text.sliced(rootSize).trimmed();
    const QString lower = rest.toLower();
    QString mode;
    if (rest == u"M" || lower.isEmpty() || lower == u"maj" || lower == u"major")
        mode = QStringLiteral(" Major");
    else if (lower == u"m" || lower == u"mi" || lower == u"min" || lower == u"minor" ||
             lower == u"-")
        mode = QStringLiteral(" Minor");
    else
        return {};
    const QString name = text.first(rootSize) + mode;
    return KeyNames().contains(name) ? name : QString();
}

QString writtenKey(const QString &name)
{
    if (name == UnknownKey || !KeyNames().contains(name))
        return {};
    const QString root = name.section(u' ', 0, 0);
    return name.endsWith(u"Minor") ? root + u'm' : root;
}

Song librarySong(const ExchangeSong &song, int chordCol, int textCol, QStringList *problems)
{
    Song stored;
    stored.SongTitle = song.title.trimmed().toUpper();
    stored.SongKey = keyName(song.key);
    QStringList notes = song.notes;
    if (stored.SongKey.isEmpty()) {
        stored.SongKey = UnknownKey;
        if (!song.key.trimmed().isEmpty()) {
            notes.prepend(QStringLiteral("Key: ") + song.key.trimmed());
            problems->append(QStringLiteral("The key \"%1\" is not one of the key names; it is "
                                            "kept in the notes.")
                                 .arg(song.key.trimmed()));
        }
    }
    stored.Notes = notes.join(QStringLiteral("; "));

    stored.Words = songRtf(song, chordCol, textCol);
    return stored;
}

ExchangeSong exchangeSong(const Song &song, int chordCol)
{
    ExchangeSong out;
    out.title = song.SongTitle;
    out.key = writtenKey(song.SongKey);
    if (!song.Notes.isEmpty())
        out.notes.append(song.Notes);
    const SongPanes panes = splitSongWords(song.Words);
    readPane(panes.left, chordCol, &out);
    if (!panes.right.isEmpty())
        readPane(panes.right, chordCol, &out);
    return out;
}

void insertSongText(QTextCursor &cursor, const QString &text, int chordCol, int textCol)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = plain.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        const QString line = expandTabs(lines.at(i));
        if (isChordLine(line))
            insertChordLine(cursor, {{}, lineTokens(line)}, chordCol, textCol);
        else
            cursor.insertText(line, format(textCol, false));
    }
}
