// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredSong.h"

#include "ChordColour.h"
#include "ChordMeasure.h"
#include "Colours.h"
#include "KeyTable.h"
#include "Rtf.h"
#include "SongChords.h"
#include "SongLines.h"
#include "SongPanes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

const QString UnknownKey = QStringLiteral("Unknown Key");

QTextCharFormat format(int colour, bool bold)
{
    QTextCharFormat f;
    f.setForeground(fromWinColour(colour));
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

// The blanks before each chord of line, so that each stands over the character of the words at
// its column, placed by measure in the song font (blanks are much narrower than letters): words
// plain, chords bold (blanksOver). Chords never run together: at least one blank parts them. A
// line of chords alone has no syllables to stand over: its columns are those of the chord line
// itself.
QList<int> chordBlanks(const SongLine &line)
{
    QList<int> blanks;
    if (line.words.isEmpty()) {
        int end = 0;
        for (const ChordAt &at : line.chords) {
            blanks.append(std::max(at.column - end, blanks.isEmpty() ? 0 : 1));
            end += blanks.constLast() + int(at.chord.size());
        }
        return blanks;
    }
    const QList<double> lefts = textLefts(line.words, false);
    const double wordsBlank = textWidth(u" ", false);
    const double blank = textWidth(u" ", true);
    // One line grown in place: an import places the chords of every line of every song.
    QString chordLine;
    chordLine.reserve(line.words.size() * 2);
    for (const ChordAt &at : line.chords) {
        const qsizetype within = std::min<qsizetype>(at.column, line.words.size());
        const double target = lefts.at(within) + (at.column - within) * wordsBlank;
        // Measured with the blanks in the line: a blank kerns with the chord before it and the
        // chord after it ("A " is narrower than "A" and a blank).
        const QStringView first = QStringView(at.chord).left(1);
        const qsizetype end = chordLine.size();
        chordLine += u' ';
        chordLine += first;
        const double afterOne = textWidth(chordLine, true) - textWidth(first, true);
        chordLine.truncate(end);
        int count = blanksOver(afterOne, blank, target, lefts, at.column, wordsBlank);
        if (chordLine.isEmpty() && target < afterOne / 2)
            count = 0;
        blanks.append(count);
        chordLine.resize(end + count, u' ');
        chordLine += at.chord;
    }
    return blanks;
}

// The chord line of line (see chordBlanks); bar marks and "N.C." in the words colour.
void insertChordLine(QTextCursor &cursor, const SongLine &line, int chordCol, int textCol)
{
    const QTextCharFormat chord = format(chordCol, true);
    const QTextCharFormat mark = format(textCol, true);
    const QList<int> blanks = chordBlanks(line);
    for (qsizetype i = 0; i < line.chords.size(); ++i) {
        const QString &text = line.chords.at(i).chord;
        cursor.insertText(QString(blanks.at(i), u' '), chord);
        cursor.insertText(text, isBarMark(text) ? mark : chord);
    }
}

// The stored words written straight as RTF, in the song font (Arial, 10 points): an import
// makes many songs, and a document per song would cost most of the import's time. Colour 1 is
// the words colour, 2 the chord colour.
class SongRtf
{
public:
    explicit SongRtf(qsizetype expectedSize)
    {
        static const QByteArray header =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 "
            "Arial;}}\n{\\colortbl;" +
            colourEntry(StoredWordsColour) + colourEntry(StoredChordColour) + "}\n\\f0\\fs20 ";
        m_out.reserve(header.size() + expectedSize);
        m_out.append(header);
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
        setStyle(chord, bold);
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
    // count blanks of a chord line.
    void blanks(int count)
    {
        if (count <= 0)
            return;
        setStyle(true, true);
        m_out.append(count, ' ');
    }
    QString finished()
    {
        m_out.append('}');
        return QString::fromLatin1(m_out);
    }

private:
    void setStyle(bool chord, bool bold)
    {
        const int style = (bold ? 2 : 0) + (chord ? 1 : 0);
        if (style != m_style) {
            static const char *const styles[] = {"\\b0\\cf1 ", "\\b0\\cf2 ", "\\b\\cf1 ",
                                                 "\\b\\cf2 "};
            m_out += styles[style];
            m_style = style;
        }
    }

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

// The chord line of line (see chordBlanks); bar marks and "N.C." in the words colour.
void writeChordLine(SongRtf &rtf, const SongLine &line)
{
    const QList<int> blanks = chordBlanks(line);
    for (qsizetype i = 0; i < line.chords.size(); ++i) {
        const QString &text = line.chords.at(i).chord;
        rtf.blanks(blanks.at(i));
        rtf.text(text, !isBarMark(text), true);
    }
}

QString songRtf(const ExchangeSong &song)
{
    // Room for the words, their chord lines and the codes between them, grown once.
    qsizetype expected = 0;
    for (const SongSection &section : song.sections) {
        for (const SongLine &line : section.lines)
            expected += 2 * line.words.size() + 32;
    }
    SongRtf rtf(expected);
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
    // Chords: the left edge of each chord; words: of each character and the end.
    QList<double> lefts;
};

Paragraph paragraphOf(const QTextBlock &block)
{
    const QString text = block.text();
    if (text.trimmed().isEmpty())
        return {};
    const QList<LineToken> tokens = lineTokens(block);
    const QList<double> lefts = characterLefts(block);
    if (isChordLine(tokens)) {
        Paragraph chords{Paragraph::Chords, {}, {}};
        for (const LineToken &token : tokens) {
            chords.line.chords.append({token.start, token.text});
            chords.lefts.append(lefts.at(token.start));
        }
        return chords;
    }
    const bool anyChord =
        std::any_of(tokens.cbegin(), tokens.cend(), [](const LineToken &t) { return t.isChord(); });
    bool allBold = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.text().trimmed().isEmpty())
            allBold = allBold && fragment.charFormat().fontWeight() >= QFont::Bold;
    }
    if (!anyChord && allBold)
        return {Paragraph::Label, {text.trimmed(), {}}, {}};
    if (!anyChord)
        return {Paragraph::Words, {text, {}}, lefts};
    // Chords written into the words: taken out, each at the column where it stood.
    SongLine line;
    int at = 0;
    for (const LineToken &token : tokens) {
        line.words += QStringView(text).sliced(at, token.start - at);
        if (token.isChord())
            line.chords.append({int(line.words.size()), token.text});
        else
            line.words += token.text;
        at = token.start + int(token.text.size());
    }
    line.words += QStringView(text).sliced(at);
    return {Paragraph::Words, line, {}};
}

// The chords of a chord line over the words under it: each at the character whose left edge is
// nearest the chord's, so that the chord keeps its syllable whatever the fonts.
QList<ChordAt> chordsOver(const Paragraph &chords, const Paragraph &words)
{
    const double blank = textWidth(u" ", false);
    QList<ChordAt> placed;
    for (qsizetype i = 0; i < chords.line.chords.size(); ++i) {
        int column = columnAt(words.lefts, chords.lefts.at(i), blank);
        if (!placed.isEmpty())
            column = std::max(column, placed.constLast().column);
        placed.append({column, chords.line.chords.at(i).chord});
    }
    return placed;
}

void readPane(const QString &rtf, ExchangeSong *song)
{
    QTextDocument doc;
    readRtf(rtf, &doc);
    QList<Paragraph> paragraphs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        paragraphs.append(paragraphOf(block));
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
                const Paragraph &words = paragraphs.at(i + 1);
                section.lines.append({trimmedRight(words.line.words), chordsOver(p, words)});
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

Song librarySong(const ExchangeSong &song, QStringList *problems)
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

    stored.Words = songRtf(song);
    return stored;
}

ExchangeSong exchangeSong(const Song &song)
{
    ExchangeSong out;
    out.title = song.SongTitle;
    out.key = writtenKey(song.SongKey);
    if (!song.Notes.isEmpty())
        out.notes.append(song.Notes);
    const SongPanes panes = splitSongWords(song.Words);
    readPane(panes.left, &out);
    if (!panes.right.isEmpty())
        readPane(panes.right, &out);
    return out;
}

void insertSongText(QTextCursor &cursor, const QString &text, int chordCol, int textCol)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = plain.split(u'\n');
    for (QString &line : lines)
        line = expandTabs(line);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        const QString &line = lines.at(i);
        if (isChordLine(line)) {
            // Over the words of the next line, where it has some.
            const bool overWords = i + 1 < lines.size() && !isChordLine(lines.at(i + 1));
            insertChordLine(cursor, {overWords ? lines.at(i + 1) : QString(), lineTokens(line)},
                            chordCol, textCol);
        } else {
            cursor.insertText(line, format(textCol, false));
        }
    }
}
