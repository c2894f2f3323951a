// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandSong.h"

#include "ShownKey.h"

#include "CapoChords.h"
#include "ChordMeasure.h"
#include "Rtf.h"
#include "ShownSong.h"
#include "SongChords.h"
#include "SongPanes.h"

#include <QJsonArray>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace {

// One spelling per semitone, so every index taken modulo 12 lands on a spelling.
constexpr int Offsets = 12;

QJsonArray pair(const QString &chord, const QString &words)
{
    // The two-element array the page reads as one chord over its words.
    return QJsonArray{chord, words};
}

// A line that names a part of the song: short, no chord, every word in the chord colour ("Chorus")
// or ending with a colon ("Verse 2:").
bool isLabel(const QList<LineToken> &tokens, const QString &text)
{
    // An empty line, or one longer than 40 characters, is never a label. "Verse 2:" is one because
    // of its colon, whatever its colour.
    if (tokens.isEmpty() || text.size() > 40)
        return false;
    if (text.trimmed().endsWith(u':'))
        return true;
    return std::all_of(tokens.begin(), tokens.end(), [](const LineToken &token) {
        return token.chordColoured && !token.isChord();
    });
}

struct Builder
{
    QJsonArray lines;
    QJsonArray sections;
    QJsonObject chords;
    QString keyName;
    bool afterBlank = true;

    void addChord(const QString &chord)
    {
        // Each chord is spelled once however often it appears. Index 0 is the chord as written and
        // index k is capoShape at Offsets - k, so index 1 asks for 11 and index 11 for 1.
        if (chords.contains(chord))
            return;
        QJsonArray spellings;
        for (int offset = 0; offset < Offsets; ++offset)
            spellings.append(offset == 0 ? chord : capoShape(chord, keyName, Offsets - offset));
        chords.insert(chord, spellings);
    }

    void startSection(const QString &name)
    {
        // The section starts at the index the next added line will take.
        sections.append(QJsonObject{{QStringLiteral("name"), name},
                                    {QStringLiteral("line"), int(lines.size())}});
    }

    // The chords of chordLine over the words of wordsLine (invalid for a chord line alone).
    QJsonArray pairs(const QTextBlock &chordLine, const QList<LineToken> &tokens,
                     const QTextBlock &wordsLine)
    {
        QJsonArray result;
        const QString words = wordsLine.isValid() ? wordsLine.text() : QString();
        // Chord starts are matched to word columns by their drawn x positions rather than by
        // character counts, with a blank's width passed to columnAt.
        const QList<double> chordLefts = characterLefts(chordLine);
        // With no words line, every chord maps against a single left edge of 0.
        const QList<double> wordLefts =
            wordsLine.isValid() ? characterLefts(wordsLine) : QList<double>{0};
        const double blank = textWidth(u" ", false);
        QList<int> columns;
        for (const LineToken &token : tokens) {
            if (token.isChord())
                addChord(token.text);
            int column = columnAt(wordLefts, chordLefts.at(token.start), blank);
            // Columns are clamped to the words' length and never move left. Columns 5 then 3
            // become 5 and 5, so the earlier chord gets empty words.
            column = std::min(column, int(words.size()));
            if (!columns.isEmpty())
                column = std::max(column, columns.last());
            columns.append(column);
        }
        // Words before the first chord go out with an empty chord. With "Amazing grace" and the
        // first chord at column 3, that pair is ["", "Ama"].
        if (!columns.isEmpty() && columns.first() > 0)
            result.append(pair(QString(), words.left(columns.first())));
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            // Each chord takes the words up to the next chord's column; the last chord takes the
            // rest of the line.
            const int end = i + 1 < columns.size() ? columns.at(i + 1) : int(words.size());
            result.append(pair(tokens.at(i).text, words.mid(columns.at(i), end - columns.at(i))));
        }
        return result;
    }

    void addLine(const QJsonObject &line)
    {
        // A line that is not blank, coming after a blank or at the start, opens an unnamed
        // section. A label clears afterBlank first, so its named section is not followed by an
        // empty one.
        if (afterBlank && line.value(QStringLiteral("k")).toString() != u"blank")
            startSection(QString());
        afterBlank = false;
        lines.append(line);
    }

    // Adds the lines of doc; blocks of it map to lines in lineOfBlock when given.
    void addDocument(QTextDocument *doc, QList<int> *lineOfBlock)
    {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            const QList<LineToken> tokens = lineTokens(block);
            // An entry is added for every block, blank ones included, so lineOfBlock keeps one
            // entry per block of the document.
            if (lineOfBlock)
                lineOfBlock->append(int(lines.size()));
            if (text.trimmed().isEmpty()) {
                lines.append(QJsonObject{{QStringLiteral("k"), QStringLiteral("blank")}});
                afterBlank = true;
                continue;
            }
            if (isChordLine(tokens)) {
                const QTextBlock next = block.next();
                // A chord line takes the next line as its words only when that line is plain
                // words: not blank, not a chord line and not a label.
                const bool withWords = next.isValid() && !next.text().trimmed().isEmpty() &&
                                       !isChordLine(next) &&
                                       !isLabel(lineTokens(next), next.text());
                addLine(QJsonObject{
                    {QStringLiteral("k"), QStringLiteral("pairs")},
                    {QStringLiteral("p"), pairs(block, tokens, withWords ? next : QTextBlock())}});
                if (withWords) {
                    // The words block is consumed here, and its entry points to the same pairs
                    // line as its chord block.
                    block = next;
                    if (lineOfBlock)
                        lineOfBlock->append(int(lines.size()) - 1);
                }
                continue;
            }
            if (isLabel(tokens, text)) {
                // A label opens a named section and clears afterBlank, so the addLine that follows
                // does not open another one.
                startSection(text.trimmed());
                afterBlank = false;
                lines.append(QJsonObject{{QStringLiteral("k"), QStringLiteral("label")},
                                         {QStringLiteral("t"), text.trimmed()}});
                continue;
            }
            // A words line with no chord line above becomes a single pair with an empty chord.
            addLine(QJsonObject{{QStringLiteral("k"), QStringLiteral("pairs")},
                                {QStringLiteral("p"), QJsonArray{pair(QString(), text)}}});
        }
    }
};

} // namespace

QString bandKeyNote(const QString &keyName, int offset)
{
    // Turns an upward offset into semitones down, modulo 12, and also takes negative or larger
    // offsets. Offset 3 gives 9, 0 gives 0, and -2 gives 2.
    const int down = ((-offset) % Offsets + Offsets) % Offsets;
    return capoShapeNote(keyName, down);
}

BandSong bandSong(const ShownSong &song)
{
    Builder builder;
    builder.keyName = song.SongKey;
    BandSong result;
    const SongPanes panes = splitSongWords(song.SongWords);
    QTextDocument left;
    readRtf(panes.left, &left);
    QTextDocument right;
    if (!panes.right.isEmpty())
        readRtf(panes.right, &right);
    // A set-list row sung in another key: the chords as the song view shows them.
    if (!song.StoredKey.isEmpty()) {
        ShownKey shownKey;
        // The documents are changed before any line is built, so both the lines and the chord
        // spellings start from the song's key.
        shownKey.start({&left, &right}, song.StoredKey, song.SongKey, true);
    }
    builder.addDocument(&left, &result.lineOfBlock);
    if (!panes.right.isEmpty())
        builder.addDocument(&right, nullptr);
    QJsonArray keys;
    for (int offset = 0; offset < Offsets; ++offset)
        keys.append(bandKeyNote(song.SongKey, offset));
    result.json = QJsonObject{{QStringLiteral("title"), song.SongTitle},
                              {QStringLiteral("key"), song.SongKey},
                              {QStringLiteral("notes"), song.SongNotes},
                              {QStringLiteral("next"), song.NextSong},
                              {QStringLiteral("keys"), keys},
                              {QStringLiteral("chords"), builder.chords},
                              {QStringLiteral("lines"), builder.lines},
                              {QStringLiteral("sections"), builder.sections}};
    return result;
}
