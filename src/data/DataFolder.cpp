// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ends every partial file name and the pattern removeLeftoverParts matches on.
const QString PartSuffix = QStringLiteral(".part");
// Less room than this left beside a file whose write failed means the disk is full.
constexpr qint64 NearlyFullBytes = 1 << 20;

// Takes MELVANE_HOME when set and non-empty, else the per-user data location plus /Melvane;
// cleanPath turns "/tmp/m//" and "/tmp/m/" alike into "/tmp/m".
QString folderPath()
{
    QString folder = qEnvironmentVariable("MELVANE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Melvane");
    return QDir::cleanPath(folder);
}

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

QString dataFolder()
{
    const QString folder = folderPath();
    // The result of mkpath is ignored; dataFolderFault explains a folder that could not be made.
    QDir().mkpath(folder);
    return folder;
}

QString defaultLibraryPath()
{
    return dataFolder() + QStringLiteral("/melvane.mdb");
}

QString dataFolderFault()
{
    const QByteArray folder = QFile::encodeName(dataFolder());
    struct stat status = {};
    // A folder that could not be made says why through a last try of its own.
    if (::stat(folder.constData(), &status) != 0)
        return systemError(::mkdir(folder.constData(), 0777) != 0 ? errno : ENOENT);
    if (!S_ISDIR(status.st_mode))
        return systemError(ENOTDIR);
    // Making a file in a folder needs both write and search permission on it.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return systemError(errno);
    return {};
}

QString lockName(const QString &path)
{
    return path + QStringLiteral(".lock");
}

bool diskFullAt(const QString &file)
{
    // An empty name has no folder to ask about, so it never counts as a full disk.
    if (file.isEmpty())
        return false;
    const QStorageInfo storage(QFileInfo(file).absolutePath());
    return storage.isValid() && storage.bytesAvailable() < NearlyFullBytes;
}

QString lockFault(const QLockFile &lock)
{
    const QString file = lock.fileName();
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("another copy of Melvane holds %1").arg(file);
    case QLockFile::PermissionError:
        return QStringLiteral("%1: %2").arg(systemError(EACCES), file);
    // No error and an unknown one fall through to the disk check below.
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    // Qt reports a lock file it could not write, as on a full disk, without the system's reason.
    if (diskFullAt(file))
        return QStringLiteral("%1: %2").arg(systemError(ENOSPC), file);
    return QStringLiteral("the lock file %1 could not be written").arg(file);
}

QString partialName(const QString &path)
{
    // Appends the process id and the suffix: "/d/melvane.mdb" in process 4321 becomes
    // "/d/melvane.mdb.4321.part".
    return QStringLiteral("%1.%2%3")
        .arg(path)
        .arg(QCoreApplication::applicationPid())
        .arg(PartSuffix);
}

void removeLeftoverParts(const QString &path)
{
    const QFileInfo file(path);
    QDir folder = file.dir();
    // The pattern "melvane.mdb.*.part" matches a partial name of any pid, this copy's own
    // included; remove takes these names relative to folder.
    for (const QString &name :
         folder.entryList({file.fileName() + QStringLiteral(".*") + PartSuffix}, QDir::Files))
        folder.remove(name);
}

bool renameIntoPlace(const QString &partial, const QString &path, QString *reason)
{
    // On POSIX, rename replaces an existing target in one step; errno is read straight after,
    // before another call can change it.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) ==
        0)
        return true;
    *reason = systemError(errno);
    return false;
}
