// SPDX-License-Identifier: GPL-3.0-or-later
#include "SongEditorRules.h"

#include "KeyTable.h"
#include "SongPanes.h"
#include "Transpose.h"

#include <algorithm>

namespace {

// Sizes from SmallestSize to LargestSize points, both ends included, pass parseFontSize; anything
// outside them gives no value.
constexpr double SmallestSize = 1;
// The largest size rich text keeps.
constexpr double LargestSize = 1638;

// The note's semitone counted from A; -1 for a name that is not one of the 17 notes.
int semitoneOfNote(const QString &note)
{
    // A linear search of the note table: the first row whose name matches exactly, case included,
    // gives the semitone.
    for (const NoteRow &row : NoteTable) {
        if (row.Note == note)
            return row.Semitone;
    }
    // Every unknown name gives the same -1, so keyAfterTransposition treats two unknown notes as
    // one and the same note.
    return -1;
}

} // namespace

QString normalTitle(const QString &typed)
{
    return typed.trimmed().toUpper();
}

SongProblem checkForSave(const QString &title, const QString &leftText, const QString &rightText)
{
    // The title is checked first, so an editor with neither a title nor words reports the missing
    // title.
    if (title.isEmpty())
        return SongProblem::MissingTitle;
    if (leftText.isEmpty() && rightText.isEmpty())
        return SongProblem::MissingWords;
    return SongProblem::None;
}

SongProblem checkForPreview(const QString &title, const QString &leftText)
{
    return checkForSave(title, leftText, {});
}

QString wordsForSave(const QString &leftRtf, const QString &rightRtf, const QString &rightText)
{
    // The test is on the right box's plain text, so a right pane holding only spaces and line
    // breaks is dropped, whatever formatting its rich text carries.
    return rightText.trimmed().isEmpty() ? leftRtf : joinSongWords(leftRtf, rightRtf);
}

QString wordsForPreview(const QString &leftRtf, const QString &rightRtf)
{
    return leftRtf + PaneSeparator + rightRtf;
}

QStringList keyEntriesFor(const QString &storedKey)
{
    QStringList entries = KeyNames();
    if (!storedKey.isEmpty() && !entries.contains(storedKey))
        entries.append(storedKey);
    return entries;
}

std::optional<QString> presetNote(const QString &keyName)
{
    const QString note = NoteOfKey(keyName);
    for (const NoteRow &row : NoteTable) {
        if (row.Note == note)
            return note;
    }
    return std::nullopt;
}

std::optional<QString> keyAfterTransposition(const QString &key, const QString &fromNote,
                                             const QString &toNote)
{
    // indexOf below 1 excludes a key not in the list (-1) as well as the first name (0); two names
    // of one semitone, or two unknown notes, mean nothing moved.
    const QStringList &names = KeyNames();
    // The first name is "Unknown Key".
    if (names.indexOf(key) < 1 || semitoneOfNote(fromNote) == semitoneOfNote(toNote))
        return std::nullopt;
    // A key name is a root and a suffix (" Major", " Minor"), which a chord's transposition keeps.
    const QString moved = TransposeChord(fromNote, toNote, key);
    if (names.contains(moved))
        return moved;
    // Otherwise the moved name is split into its root and the rest: with moved "A# Major", note is
    // "A#" and mode " Major".
    const QString note = NoteOfKey(moved);
    const QString mode = moved.mid(note.size());
    // The first table row of the same semitone whose spelling with that mode is a listed key name
    // wins.
    for (const NoteRow &row : NoteTable) {
        if (row.Semitone == semitoneOfNote(note) && names.contains(row.Note + mode))
            return row.Note + mode;
    }
    return std::nullopt;
}

std::optional<double> parseFontSize(const QString &text)
{
    bool ok = false;
    const double points = text.trimmed().toDouble(&ok);
    if (!ok || points < SmallestSize || points > LargestSize)
        return std::nullopt;
    return points;
}

QString fontSizeText(double points)
{
    // QString::number's default format gives "10" for 10 and "10.5" for 10.5, with at most six
    // significant digits.
    return QString::number(points);
}

ChordToggle toggleChords(const QString &caption, int chordCol, int textCol)
{
    // Compared with the caption stripped of its "&"; anything else, "Words" included, switches
    // back to words.
    if (caption == u"Chords")
        return {QStringLiteral("Words"), chordCol, true};
    return {QStringLiteral("Chords"), textCol, false};
}

FormatBar followSelection(FormatBar bar, const SelectionFormat &selection, int chordCol)
{
    if (selection.colour) {
        bar.quickCaption =
            *selection.colour == chordCol ? QStringLiteral("Words") : QStringLiteral("Chords");
        bar.swatch = *selection.colour;
    }
    bar.bold = selection.bold.value_or(bar.bold);
    bar.italic = selection.italic.value_or(bar.italic);
    bar.underline = selection.underline.value_or(bar.underline);
    bar.fontName = selection.fontName.value_or(bar.fontName);
    if (selection.fontSize)
        bar.sizeText = fontSizeText(*selection.fontSize);
    return bar;
}

EditorLayout arrangeEditor(int width, int height, bool split)
{
    // dx and dy are the room beyond the design size, 0 when the area is no larger: a width of
    // 12415 gives dx 1000.
    const int dx = std::max(width, EditorDesignSize.width()) - EditorDesignSize.width();
    const int dy = std::max(height, EditorDesignSize.height()) - EditorDesignSize.height();
    const auto below = [dy](int left, int top, int w, int h) {
        return QRect(left, top + dy, w, h);
    };
    const auto rightBelow = [dx, dy](int left, int top, int w, int h) {
        return QRect(left + dx, top + dy, w, h);
    };
    // Each pane takes half the extra width; the right one keeps the right edge.
    const int paneWidth = 5175 + dx / 2;
    EditorLayout l;
    l.txtTitle = QRect(960, 120, 10335 + dx, 285);
    l.rtfWords[0] = QRect(960, 1320, split ? paneWidth : 10335 + dx, 6375 + dy);
    // The right pane's left edge is measured back from the title's right edge, 11295 + dx, so both
    // end there: dx 0 puts it at 6120.
    l.rtfWords[1] = QRect(11295 + dx - paneWidth, 1320, paneWidth, 6375 + dy);
    // Rows below the words move down by dy and keep their left positions; the buttons through
    // rightBelow also move right by dx.
    l.Label5 = below(120, 7800, 735, 255);
    l.txtNotes = below(960, 7800, 10335 + dx, 285);
    l.cboFromKey = below(960, 8160, 735, 315);
    l.cmdTranspose = below(1800, 8160, 1215, 375);
    l.cboToKey = below(3120, 8160, 735, 315);
    l.cmdView = rightBelow(7440, 8160, 1215, 375);
    l.cmdOK = rightBelow(8760, 8160, 1215, 375);
    l.cmdCancel = rightBelow(10080, 8160, 1215, 375);
    return l;
}
