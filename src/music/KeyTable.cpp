// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyTable.h"

#include "ComboBox.h"

#include <QFontDatabase>

using namespace Qt::StringLiterals;

// Built once, on the first call, and shared by every caller. Majors come first, then minors, each
// group ordered by letter; index 0 is the one entry that keySemitone turns into -1.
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

// Rows run upward from A in semitone order. B to C and E to F are only a semitone apart, so Cb,
// Fb, E# and B# have no rows; keySemitone and TransposeChord reach them by arithmetic on a natural
// note.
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

// For the stored key names this gives "A" from "A Major" (the space trimmed away), "C#" from "C#
// Major" and "Bb" from "Bb Minor".
QString NoteOfKey(const QString &keyName)
{
    return keyName.left(2).trimmed();
}

namespace {

// The pitch of a key's note, counted upward from A as NoteTable counts; -1 for a key of the key
// table that names none, and for any other text.
int keySemitone(const QString &keyName)
{
    const QString note = NoteOfKey(keyName);
    // Text outside the key table gives -1 even when it starts with a note letter, so the
    // arithmetic below only ever meets spellings from KeyNames.
    if (note.isEmpty() || note[0] < u'A' || note[0] > u'G' || !KeyNames().contains(keyName))
        return -1;
    int semitone = -1;
    // Only the natural letter's row matches here. The accidental is applied afterwards: "#"
    // raises, and any other second character lowers.
    for (const NoteRow &row : NoteTable)
        if (row.Note == note.left(1))
            semitone = row.Semitone;
    if (note.size() == 2)
        semitone += note[1] == u'#' ? 1 : -1;
    // Adding 12 wraps a flat below A: "Ab" is 0 - 1 = -1, giving 11; "Cb" is 3 - 1 = 2, the pitch
    // of B.
    return (semitone + 12) % 12;
}

} // namespace

QString transpositionNote(const QString &keyName)
{
    const int semitone = keySemitone(keyName);
    if (semitone < 0)
        return {};
    const QString note = NoteOfKey(keyName);
    // Of the key names, only "Cb Major" names a note missing from NoteTable, so only that key
    // reaches the second loop.
    for (const NoteRow &row : NoteTable)
        if (row.Note == note)
            return note;
    for (const NoteRow &row : NoteTable)
        if (row.Semitone == semitone)
            return row.Note;
    return {};
}

QString keyStepped(const QString &keyName, int semitones)
{
    const int semitone = keySemitone(keyName);
    if (semitone < 0)
        return {};
    // The double remainder keeps a step downward in range: "B Major" (2) stepped -5 gives -3, then
    // 9, which is "F# Major".
    const int target = ((semitone + semitones) % 12 + 12) % 12;
    // Counted upward from A, as NoteTable counts.
    static const QStringList major = {u"A"_s,  u"Bb"_s, u"B"_s, u"C"_s,  u"Db"_s, u"D"_s,
                                      u"Eb"_s, u"E"_s,  u"F"_s, u"F#"_s, u"G"_s,  u"Ab"_s};
    static const QStringList minor = {u"A"_s,  u"Bb"_s, u"B"_s, u"C"_s,  u"C#"_s, u"D"_s,
                                      u"Eb"_s, u"E"_s,  u"F"_s, u"F#"_s, u"G"_s,  u"G#"_s};
    return keyName.endsWith(u"Minor") ? minor.at(target) + u" Minor"_s
                                      : major.at(target) + u" Major"_s;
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
    // The match is exact and case-sensitive, so "C" is found and not "C#" or "Cb".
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
    // A fontName that is not among the system's families falls back to the first family.
    combo->selectEntry(at >= 0 ? at : 0);
}

void FillSizeCombo(ComboBox *combo)
{
    combo->clearEntries();
    for (const QString &size : FontSizes())
        combo->addEntry(size);
}
