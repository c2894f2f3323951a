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

} // namespace Tarnwick
