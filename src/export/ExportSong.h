#pragma once

#include <QString>

class RichTextBox;

// Export kinds, as the export dialog's options are numbered.
enum ExportKind
{
    ExportRichText = 0,
    ExportPlainText = 1,
    ExportDatabase = 2
};

// The failure of one song's export: the error number and the system's or engine's text.
struct ExportError
{
    int number = 0;
    QString description;
};

// The file name a song title gives: "/", "\" and the characters other file systems (a USB stick)
// cannot hold become "_", and "." or ".." alone is not taken as a name, so a title never leads
// a file outside the export folder.
QString exportFileName(const QString &title, const QString &extension);

// Writes one song as folder + its title + ".rtf" (kind 0) or ".txt" (kind 1), replacing a file
// of that name: four header lines (title, key, style, notes; each ended by CR LF) in black, then
// the words of both panes, left then right. rtfWords is the scratch pane it works in. Returns
// false and fills error when a step failed; any other kind does nothing and returns true.
bool ExportSong(int songId, int kind, const QString &folder, RichTextBox *rtfWords,
                ExportError *error = nullptr);
