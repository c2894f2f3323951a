// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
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

// The song's key after its chords moved from fromNote to toNote: the key moved by the same
// interval, named by the key table (whose spelling wins where it names a key one way only, as
// "Bb Major" for "A# Major"). No value when the chords did not move, or for a key the table does
// not name ("Unknown Key", a stored key of the song's own).
std::optional<QString> keyAfterTransposition(const QString &key, const QString &fromNote,
                                             const QString &toNote);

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

// The inner area the editor is designed for, in twips; it never gets smaller.
constexpr QSize EditorDesignSize(11415, 8655);

// Where the editor's controls that follow its size stand, in twips of its inner area; the others
// keep their design positions.
struct EditorLayout
{
    QRect txtTitle;
    std::array<QRect, 2> rtfWords; // left, right
    QRect Label5;                  // "Notes"
    QRect txtNotes;
    QRect cboFromKey;
    QRect cmdTranspose;
    QRect cboToKey;
    QRect cmdView;
    QRect cmdOK;
    QRect cmdCancel;

    bool operator==(const EditorLayout &) const = default;
};

// The layout for an inner area of width by height twips, each at least the design's: the words
// take the room beyond the design size (shared by the two panes while the screen is split, the
// left one covering the right one while it is not), the title and the notes widen with them,
// the rows below them keep their distance from the lower edge and the buttons at their right
// from the right edge.
EditorLayout arrangeEditor(int width, int height, bool split);
