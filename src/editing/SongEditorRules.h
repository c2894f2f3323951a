#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The song editor's rules, apart from its window.

// A title as stored and shown after OK or Preview: without surrounding white space, in capitals.
QString normalTitle(const QString &typed);

enum class SongProblem
{
    None,
    MissingTitle,
    MissingWords
};
// OK needs a title and text in either box; any character counts, a space or a line break too.
SongProblem checkForSave(const QString &title, const QString &leftText, const QString &rightText);
// Preview needs a title and text in the left box; the right box is not looked at.
SongProblem checkForPreview(const QString &title, const QString &leftText);

// The stored words: the left document alone while the right box's plain text is blank (white
// space only), else left, pane separator, right.
QString wordsForSave(const QString &leftRtf, const QString &rightRtf, const QString &rightText);
// Preview always passes both panes, so its words end in the separator when the right one is empty.
QString wordsForPreview(const QString &leftRtf, const QString &rightRtf);

// The key drop-down's entries for a song: the 31 key names, then a stored key that is none of
// them, kept so that the song is saved back with it unchanged. An empty key adds nothing.
QStringList keyEntriesFor(const QString &storedKey);
// The note that both transposition drop-downs take when a key is chosen; no value when the key's
// first two characters, trimmed, name none of the 17 notes ("Unknown Key", "Cb Major").
std::optional<QString> presetNote(const QString &keyName);

// A size typed into the size box, in points; no value for a text that is not a size.
std::optional<double> parseFontSize(const QString &text);
QString fontSizeText(double points);

// What the chord toggle sets: the caption it shows next, and the colour and weight of the
// selection (or of the text typed next).
struct ChordToggle
{
    QString caption;
    int colour;
    bool bold;
};
// "Chords" switches to chords (chord colour, bold, caption "Words"), anything else back.
ChordToggle toggleChords(const QString &caption, int chordCol, int textCol);

// The formatting of a selection; an attribute that differs across it has no value.
struct SelectionFormat
{
    std::optional<int> colour;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
};

// What the formatting bar shows.
struct FormatBar
{
    QString quickCaption;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int swatch = 0;
    QString fontName;
    QString sizeText;
};

// The bar after a selection change: the toggle reads "Words" on chord-coloured text, "Chords" on
// any other colour; every part whose attribute has no single value stays as it was.
FormatBar followSelection(FormatBar bar, const SelectionFormat &selection, int chordCol);
