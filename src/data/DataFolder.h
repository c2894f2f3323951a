// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLockFile;

// The Melvane data folder, where the libraries, the template and default exports live:
// $MELVANE_HOME, else the per-user application data folder. Created when missing.
QString dataFolder();
// The library a new installation makes and uses: melvane.mdb in the data folder.
QString defaultLibraryPath();
// The file dialogs' filter for library files.
inline constexpr char LibraryFileFilter[] = "Melvane DB (*.mdb)|*.mdb";

// Why the data folder cannot take new files, in the system's words ("Not a directory",
// "Read-only file system"); "" when it is a folder this program may write in.
QString dataFolderFault();

// Files the data folder holds for every copy of the program (the template, the first library)
// are written whole under a name of their own and then renamed into place, while the copy holds
// the lock on the file (a QLockFile at lockName), so that two copies started at once never leave
// a half-written file.
QString lockName(const QString &path);
// Whether the file system holding file has so little room left that a failed write there is
// taken for a full disk.
bool diskFullAt(const QString &file);
// Why lock (at lockName) could not be taken: another copy holds it, or the system's reason.
QString lockFault(const QLockFile &lock);
// A name beside path that no other copy of the program writes.
QString partialName(const QString &path);
// Removes the partial files a killed copy left beside path; only while holding the lock on path.
void removeLeftoverParts(const QString &path);
// Puts partial in path's place in one step, replacing what is there. False with the system's
// reason in *reason.
bool renameIntoPlace(const QString &partial, const QString &path, QString *reason);
