#include "KeyTable.h"

#include "ComboBox.h"

#include <QFontDatabase>

using namespace Qt::StringLiterals;

const QStringList &KeyNames()
{
    static const QStringList names = {
        u"Unknown Key"_s, u"Ab Major"_s, u"A Major"_s,  u"Bb Major"_s, u"B Major"_s,  u"Cb Major"_s,
        u"C Major"_s,     u"C# Major"_s, u"Db Major"_s, u"D Major"_s,  u"Eb Major"_s, u"E Major"_s,
        u"F Major"_s,     u"F# Major"_s, u"Gb Major"_s, u"G Major"_s,  u"Ab Minor"_s, u"A Minor"_s,
        u"A# Minor"_s,    u"Bb Minor"_s, u"B Minor"_s,  u"C Minor"_s,  u"C# Minor"_s, u"D Minor"_s,
        u"D# Minor"_s,    u"Eb Minor"_s, u"E Minor"_s,  u"F Minor"_s,  u"F# Minor"_s, u"G Minor"_s,
        u"G# Minor"_s};
    return names;
}

const std::array<NoteRow, 17> NoteTable = {{{u"A"_s, 0},
                                            {u"A#"_s, 1},
                                            {u"Bb"_s, 1},
                                            {u"B"_s, 2},
                                            {u"C"_s, 3},
                                            {u"C#"_s, 4},
                                            {u"Db"_s, 4},
                                            {u"D"_s, 5},
                                            {u"D#"_s, 6},
                                            {u"Eb"_s, 6},
                                            {u"E"_s, 7},
                                            {u"F"_s, 8},
                                            {u"F#"_s, 9},
                                            {u"Gb"_s, 9},
                                            {u"G"_s, 10},
                                            {u"G#"_s, 11},
                                            {u"Ab"_s, 11}}};

const QStringList &FontSizes()
{
    static const QStringList sizes = {u"2"_s,  u"4"_s,  u"6"_s,  u"8"_s,  u"10"_s, u"12"_s,
                                      u"14"_s, u"16"_s, u"18"_s, u"20"_s, u"24"_s};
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
