// SPDX-License-Identifier: LGPL-3.0-or-later
#include "FolvixFileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarnwick {

namespace {
// Mount paths are cleaned before being compared with this, and the volume mounted here always
// becomes drive C.
const QString Root = QStringLiteral("/");
// Other volumes get D to Z, so at most 23 of them get a drive; any beyond that are dropped.
constexpr int LastLetter = 'Z';
} // namespace

QList<Volume> mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        const QString device = QString::fromLocal8Bit(s.device());
        // Only valid, ready mounts whose device path starts with /dev/ and whose root is a folder
        // are kept; squashfs mounts are skipped as well.
        if (!s.isValid() || !s.isReady() || !device.startsWith(QStringLiteral("/dev/")) ||
            s.fileSystemType() == "squashfs" || !QFileInfo(s.rootPath()).isDir())
            continue;
        volumes.append({s.rootPath(), s.name()});
    }
    return volumes;
}

QList<Drive> drivesOf(const QList<Volume> &volumes)
{
    QList<Volume> others;
    QString rootLabel;
    for (const Volume &v : volumes) {
        // Cleaning lets "/mnt/x/" and "/mnt/x" count as the same mount path, so a path mounted
        // twice keeps only its first label.
        const QString root = cleanFolderPath(v.rootPath);
        if (root == Root)
            rootLabel = v.label;
        else if (std::none_of(others.cbegin(), others.cend(),
                              [&](const Volume &o) { return o.rootPath == root; }))
            others.append({root, v.label});
    }
    // Sorting by path decides the letters: with "/boot" and "/home", "/boot" gets D and "/home"
    // gets E.
    std::sort(others.begin(), others.end(),
              [](const Volume &a, const Volume &b) { return a.rootPath < b.rootPath; });
    // With the label "Data", D gives "D: [Data]"; with no label and the root "/mnt/x" it gives "D:
    // /mnt/x".
    auto full = [](QChar letter, const Volume &v) {
        return QString(letter) + QStringLiteral(": ") +
               (v.label.isEmpty() ? v.rootPath : QLatin1Char('[') + v.label + QLatin1Char(']'));
    };
    // C always comes first, even when no volume is mounted at "/"; its label is then empty, so its
    // text is "C: /".
    QList<Drive> drives{{QStringLiteral("C:"), Root, full(QLatin1Char('C'), {Root, rootLabel})}};
    char letter = 'D';
    for (const Volume &v : others) {
        if (letter > LastLetter)
            break;
        drives.append({QString(QLatin1Char(letter)) + QLatin1Char(':'), v.rootPath,
                       full(QLatin1Char(letter), v)});
        ++letter;
    }
    return drives;
}

const Drive *driveOfPath(const QList<Drive> &drives, const QString &path)
{
    const Drive *best = nullptr;
    for (const Drive &d : drives) {
        // The "/" suffix keeps "/homer" out of a drive rooted at "/home", and the root drive
        // contains every path.
        const bool inside = d.rootPath == Root || path == d.rootPath ||
                            path.startsWith(d.rootPath + QLatin1Char('/'));
        // The longest root wins: for "/home/a" with drives "/" and "/home", "/home" is returned.
        // The result points into drives and is null only when no drive contains path.
        if (inside && (!best || d.rootPath.size() > best->rootPath.size()))
            best = &d;
    }
    return best;
}

bool isValidDriveLetter(const QString &v)
{
    if (v.size() != 2 || v.at(1) != QLatin1Char(':'))
        return false;
    // Lower case is accepted, so "d:" is valid; letters outside A to Z are not.
    const QChar c = v.at(0).toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

QString joinPath(const QString &folder, const QString &name)
{
    // With folder "/" and name "a" this gives "/a", not "//a".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString cleanFolderPath(const QString &path)
{
    // An empty path is returned unchanged.
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

bool fileShown(const QFileInfo &info, const FileFilter &filter)
{
    const bool hidden = info.fileName().startsWith(QLatin1Char('.'));
    // A name QFileInfo reports as missing, such as a link whose target is gone, counts as system.
    const bool system = !info.exists() || (!info.isFile() && !info.isDir());
    // Read-only is judged only for regular files and folders.
    const bool readOnly = !system && !info.isWritable();
    if ((hidden && !filter.hidden) || (system && !filter.system) || (readOnly && !filter.readOnly))
        return false;
    // Every attribute the file has is switched on at this point; a file with none is shown only
    // when normal is on.
    return hidden || system || readOnly || filter.normal;
}

QStringList subFolders(const QString &path)
{
    // QDir::Hidden is not passed, so folders whose names begin with "." are left out.
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
}

QStringList filesOf(const QString &path, const FileFilter &filter)
{
    const QDir dir(path);
    QStringList names;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo &info : entries) {
        if (!info.isDir() && fileShown(info, filter))
            names.append(info.fileName());
    }
    return names;
}

QString systemErrorText(int errorNumber)
{
    // This is the C library's message, decoded with the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

namespace {
const QChar Nul(0);
const QString NulText = QStringLiteral("A name or path cannot hold the character NUL!");
} // namespace

QString plainNameProblem(const QString &name, const QString &blankText)
{
    // The checks run in order: an empty name, then NUL, then "." or ".." or a "/". An empty return
    // means the name can be used.
    if (name.isEmpty())
        return blankText;
    if (name.contains(Nul))
        return NulText;
    if (name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('/')))
        return QStringLiteral("'%1' is not a plain name: a name cannot be \".\" or \"..\" or "
                              "hold \"/\"!")
            .arg(name);
    return {};
}

QString fullPathProblem(const QString &path, const QString &blankText, bool filePath)
{
    if (path.isEmpty())
        return blankText;
    if (path.contains(Nul))
        return NulText;
    if (!path.startsWith(QLatin1Char('/')))
        return QStringLiteral("'%1' is not a full path: it must begin with \"/\"!").arg(path);
    // With filePath set, even "/" alone is refused.
    if (filePath && path.endsWith(QLatin1Char('/')))
        return QStringLiteral("'%1' is not a file's path: it ends in \"/\"!").arg(path);
    return {};
}

bool isSameOrAncestor(const QString &ancestor, const QString &path)
{
    // Both paths must be clean: for "/a/", the path "/a/b" would not match. The "/" suffix keeps
    // "/ab" from counting as being under "/a".
    return path == ancestor || ancestor == QStringLiteral("/") ||
           path.startsWith(ancestor + QLatin1Char('/'));
}

int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the kernel refuse with EEXIST when the target exists.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    // EINVAL: the file system has no such flag (or the rename is impossible anyway, which the
    // emulation finds out again).
    if (errno == EINVAL || errno == ENOSYS)
        return renameNoReplaceEmulated(from, to);
    return errno;
}

int renameNoReplaceEmulated(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat st;
    // lstat is used so that a link is moved as itself rather than as its target.
    if (::lstat(source.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode)) {
        // link fails with EEXIST when the new name is taken, which gives the no-replace rule.
        if (::link(source.constData(), target.constData()) != 0)
            return errno;
        if (::unlink(source.constData()) != 0) {
            const int error = errno;
            ::unlink(target.constData());
            return error;
        }
        return 0;
    }
    // A folder cannot be linked, but renaming it onto an empty folder replaces that one.
    if (::mkdir(target.constData(), 0700) != 0)
        return errno;
    if (std::rename(source.constData(), target.constData()) != 0) {
        const int error = errno;
        ::rmdir(target.constData());
        return error;
    }
    return 0;
}

namespace {

// A descriptor closed when it goes.
class Descriptor
{
public:
    // A negative fd from a failed open is kept but never closed. Copying is deleted so that one
    // descriptor is never closed twice.
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString failureAt(const QString &path, int error)
{
    // This gives the system's error text, then ": ", then the path.
    return systemErrorText(error) + QStringLiteral(": ") + path;
}

// The names in the folder open at fd, or the errno value.
int entriesOf(int fd, QList<QByteArray> *names)
{
    // fdopendir takes the descriptor it is given, and closedir closes it, so a copy is passed and
    // the caller's fd stays open.
    const int copy = ::dup(fd);
    if (copy < 0)
        return errno;
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    ::rewinddir(dir);
    // readdir returns null both at the end and on failure, so errno is cleared first to tell the
    // two apart.
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names->append(name);
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

} // namespace

QString removeFolderWithFiles(const QString &folder, bool checkOnly)
{
    const QFileInfo info(folder);
    const QByteArray parentPath = QFile::encodeName(info.absolutePath());
    const QByteArray base = QFile::encodeName(info.fileName());
    // A path with no final name, such as "/", is refused with the EBUSY text.
    if (base.isEmpty())
        return failureAt(folder, EBUSY);
    const Descriptor parent(::open(parentPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() < 0)
        return failureAt(folder, errno);
    const Descriptor dir(
        ::openat(parent.get(), base.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.get() < 0) {
        const int error = errno;
        struct stat st;
        if (::fstatat(parent.get(), base.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            return QStringLiteral("'%1' is a link, not a folder").arg(folder);
        return failureAt(folder, error);
    }
    struct stat parentStat;
    struct stat dirStat;
    if (::fstat(parent.get(), &parentStat) != 0 || ::fstat(dir.get(), &dirStat) != 0)
        return failureAt(folder, errno);
    // A different device than the parent's means the folder is a mount point.
    if (parentStat.st_dev != dirStat.st_dev)
        return QStringLiteral("'%1' is the root of a drive and cannot be deleted!").arg(folder);
    // Write and search permission are needed on the parent to remove the folder and on the folder
    // to remove its files. AT_EACCESS checks the effective ids.
    if (::faccessat(parent.get(), ".", W_OK | X_OK, AT_EACCESS) != 0 ||
        ::faccessat(dir.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return failureAt(folder, errno);

    QList<QByteArray> names;
    if (const int error = entriesOf(dir.get(), &names); error != 0)
        return failureAt(folder, error);
    // The whole list is checked before anything is deleted, so a single sub-folder refuses the
    // whole removal.
    for (const QByteArray &name : std::as_const(names)) {
        struct stat st;
        if (::fstatat(dir.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return failureAt(folder, errno);
        if (S_ISDIR(st.st_mode))
            return QStringLiteral("%1: '%2' holds the folder '%3'")
                .arg(systemErrorText(ENOTEMPTY), folder, QFile::decodeName(name));
    }
    if (checkOnly)
        return {};
    for (const QByteArray &name : std::as_const(names)) {
        // A file that is already gone (ENOENT) is not an error, since another process may have
        // removed it in the meantime.
        if (::unlinkat(dir.get(), name.constData(), 0) != 0 && errno != ENOENT)
            return failureAt(folder + QLatin1Char('/') + QFile::decodeName(name), errno);
    }
    // This fails, for example with ENOTEMPTY, when an entry appeared after the list was read; the
    // files already deleted stay deleted.
    if (::unlinkat(parent.get(), base.constData(), AT_REMOVEDIR) != 0)
        return failureAt(folder, errno);
    return {};
}

} // namespace Tarnwick
