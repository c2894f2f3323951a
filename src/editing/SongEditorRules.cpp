#include "SongEditorRules.h"

#include "KeyTable.h"
#include "SongPanes.h"

namespace {

constexpr double SmallestSize = 1;
// The largest size rich text keeps.
constexpr double LargestSize = 1638;

} // namespace

QString normalTitle(const QString &typed)
{
    return typed.trimmed().toUpper();
}

SongProblem checkForSave(const QString &title, const QString &leftText, const QString &rightText)
{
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
    return QString::number(points);
}

ChordToggle toggleChords(const QString &caption, int chordCol, int textCol)
{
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
