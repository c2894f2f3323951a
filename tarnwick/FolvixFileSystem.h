// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "tarnwick_export.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFileInfo;

namespace Tarnwick {

// A mounted volume: where it is mounted and its label (may be empty).
struct Volume
{
    QString rootPath;
    QString label;
};

// A drive of the drive list: "C:" is the root file system "/", further volumes get D:, E:, ...
// in mount-path order.
struct Drive
{
    QString letter;
    QString rootPath;
    // The letter with the volume's label, or with its mount path when it has none.
    QString fullText;
};

// The real volumes of this machine (block devices mounted on folders).
TARNWICK_EXPORT QList<Volume> mountedVolumes();
TARNWICK_EXPORT QList<Drive> drivesOf(const QList<Volume> &volumes);
// The drive holding path: the one with the longest root that contains it.
TARNWICK_EXPORT const Drive *driveOfPath(const QList<Drive> &drives, const QString &path);

// Two characters, a letter then ":".
TARNWICK_EXPORT bool isValidDriveLetter(const QString &v);
// name appended to folder with a "/" unless folder already ends in one.
TARNWICK_EXPORT QString joinPath(const QString &folder, const QString &name);
// "/a/b/" becomes "/a/b"; "/" stays.
TARNWICK_EXPORT QString cleanFolderPath(const QString &path);

// The file list's attribute switches. Hidden: the name begins with "."; read-only: the user
// cannot write it; system: neither a regular file nor a folder. A file is shown when each
// attribute it has is switched on; a file without any needs ShowNormal. No file here has the
// archive attribute.
struct FileFilter
{
    bool readOnly = true;
    bool hidden = false;
    bool system = false;
    bool archive = true;
    bool normal = true;
};
TARNWICK_EXPORT bool fileShown(const QFileInfo &info, const FileFilter &filter);

// Sub-folders of path by name, hidden ones left out.
TARNWICK_EXPORT QStringList subFolders(const QString &path);
// Names of the files of path that the filter shows, by name.
TARNWICK_EXPORT QStringList filesOf(const QString &path, const FileFilter &filter);

// The system's text for an errno value.
TARNWICK_EXPORT QString systemErrorText(int errorNumber);

// Why name (already trimmed) cannot be created or renamed to inside a folder, or empty when it
// can: it must be a plain name, neither "." nor "..", without "/" and NUL. blankText is the
// failure for an empty name.
TARNWICK_EXPORT QString plainNameProblem(const QString &name, const QString &blankText);
// Why path (already trimmed) cannot be used as a full path, or empty when it can: it must begin
// with "/" and hold no NUL. A file's path may not end in "/" either.
TARNWICK_EXPORT QString fullPathProblem(const QString &path, const QString &blankText,
                                        bool filePath);
// True when ancestor is path itself or a folder above it; both clean and absolute.
TARNWICK_EXPORT bool isSameOrAncestor(const QString &ancestor, const QString &path);

// Renames from to to in one step that fails with EEXIST when to exists, also while others work
// in the same folder. Returns 0 or the errno value.
TARNWICK_EXPORT int renameNoReplace(const QString &from, const QString &to);
// The same for file systems without an atomic no-replace rename: a file is linked under the
// new name (which fails when it exists) and then unlinked; a folder's new name is claimed by
// creating an empty folder there, which the rename then replaces.
TARNWICK_EXPORT int renameNoReplaceEmulated(const QString &from, const QString &to);

// Deletes the files of folder (a clean full path) and then the folder, or with checkOnly only
// finds out whether it could. Nothing is deleted unless the whole folder can go: a link, a
// drive's root, a folder holding a folder, or one the user may not empty is refused first.
// The files are reached through the folder's own descriptor, so a link put in its place after
// the check cannot lead elsewhere. Returns the failure's text, or empty.
TARNWICK_EXPORT QString removeFolderWithFiles(const QString &folder, bool checkOnly);

} // namespace Tarnwick
