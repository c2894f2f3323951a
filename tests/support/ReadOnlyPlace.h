// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

// Makes a file or folder read-only for this process: by its permissions, or, for a user whom
// permissions do not stop (root), by a read-only bind mount of it onto itself. Undone on
// destruction.
class ReadOnlyPlace
{
public:
    explicit ReadOnlyPlace(const QString &path) : m_path(path), m_isFolder(QFileInfo(path).isDir())
    {
        m_permissions = QFile::permissions(path);
        QFile::setPermissions(path,
                              m_isFolder ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
        if (!canWrite())
            return;
        QFile::setPermissions(path, m_permissions);
        m_mounted =
            QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), path, path}) == 0;
        if (m_mounted)
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), path});
    }
    ~ReadOnlyPlace()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
        else
            QFile::setPermissions(m_path, m_permissions);
    }
    ReadOnlyPlace(const ReadOnlyPlace &) = delete;
    ReadOnlyPlace &operator=(const ReadOnlyPlace &) = delete;

    // False when neither way stopped this process from writing there.
    bool holds() const { return !canWrite(); }

private:
    bool canWrite() const
    {
        if (!m_isFolder)
            return QFile(m_path).open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
        QFile probe(m_path + QStringLiteral("/probe"));
        const bool written = probe.open(QIODevice::WriteOnly);
        probe.remove();
        return written;
    }

    QString m_path;
    bool m_isFolder;
    QFile::Permissions m_permissions;
    bool m_mounted = false;
};
