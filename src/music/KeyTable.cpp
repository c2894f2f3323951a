#include "KeyTable.h"

#include "ComboBox.h"

#include <QFontDatabase>

const QStringList &KeyNames()
{
    static const QStringList names = {
        "Unknown Key", "Ab Major", "A Major",  "Bb Major", "B Major",  "Cb Major", "C Major",
        "C# Major",    "Db Major", "D Major",  "Eb Major", "E Major",  "F Major",  "F# Major",
        "Gb Major",    "G Major",  "Ab Minor", "A Minor",  "A# Minor", "Bb Minor", "B Minor",
        "C Minor",     "C# Minor", "D Minor",  "D# Minor", "Eb Minor", "E Minor",  "F Minor",
        "F# Minor",    "G Minor",  "G# Minor"};
    return names;
}

const std::array<NoteRow, 17> NoteTable = {{{"A", 0},
                                            {"A#", 1},
                                            {"Bb", 1},
                                            {"B", 2},
                                            {"C", 3},
                                            {"C#", 4},
                                            {"Db", 4},
                                            {"D", 5},
                                            {"D#", 6},
                                            {"Eb", 6},
                                            {"E", 7},
                                            {"F", 8},
                                            {"F#", 9},
                                            {"Gb", 9},
                                            {"G", 10},
                                            {"G#", 11},
                                            {"Ab", 11}}};

const QStringList &FontSizes()
{
    static const QStringList sizes = {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "24"};
    return sizes;
}

QString NoteOfKey(const QString &keyName)
{
    return keyName.left(2).trimmed();
}

void FillKeyCombo(ComboBox *combo)
{
    combo->clearEntries();
    for (const QString &name : KeyNames())
        combo->addEntry(name);
    combo->selectEntry(0);
}

void FillNoteCombo(ComboBox *combo)
{
    combo->clearEntries();
    for (const NoteRow &row : NoteTable)
        combo->addEntry(row.Note);
    combo->selectEntry(
        combo->findText(QStringLiteral("C"), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void FillFontCombo(ComboBox *combo, const QString &fontName)
{
    combo->clearEntries();
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families)
        combo->addEntry(family);
    if (combo->count() == 0)
        return;
    const int at = combo->findText(fontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->selectEntry(at >= 0 ? at : 0);
}

void FillSizeCombo(ComboBox *combo)
{
    combo->clearEntries();
    for (const QString &size : FontSizes())
        combo->addEntry(size);
}
