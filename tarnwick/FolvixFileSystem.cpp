#include "FolvixFileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>

namespace Tarnwick {

namespace {
const QString Root = QStringLiteral("/");
constexpr int LastLetter = 'Z';
} // namespace

QList<Volume> mountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        const QString device = QString::fromLocal8Bit(s.device());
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
        const QString root = cleanFolderPath(v.rootPath);
        if (root == Root)
            rootLabel = v.label;
        else if (std::none_of(others.cbegin(), others.cend(),
                              [&](const Volume &o) { return o.rootPath == root; }))
            others.append({root, v.label});
    }
    std::sort(others.begin(), others.end(),
              [](const Volume &a, const Volume &b) { return a.rootPath < b.rootPath; });
    auto full = [](QChar letter, const Volume &v) {
        return QString(letter) + QStringLiteral(": ") +
               (v.label.isEmpty() ? v.rootPath : QLatin1Char('[') + v.label + QLatin1Char(']'));
    };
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
        const bool inside = d.rootPath == Root || path == d.rootPath ||
                            path.startsWith(d.rootPath + QLatin1Char('/'));
        if (inside && (!best || d.rootPath.size() > best->rootPath.size()))
            best = &d;
    }
    return best;
}

bool isValidDriveLetter(const QString &v)
{
    if (v.size() != 2 || v.at(1) != QLatin1Char(':'))
        return false;
    const QChar c = v.at(0).toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString cleanFolderPath(const QString &path)
{
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

bool fileShown(const QFileInfo &info, const FileFilter &filter)
{
    const bool hidden = info.fileName().startsWith(QLatin1Char('.'));
    const bool system = !info.exists() || (!info.isFile() && !info.isDir());
    const bool readOnly = !system && !info.isWritable();
    if ((hidden && !filter.hidden) || (system && !filter.system) || (readOnly && !filter.readOnly))
        return false;
    return hidden || system || readOnly || filter.normal;
}

QStringList subFolders(const QString &path)
{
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
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace Tarnwick
