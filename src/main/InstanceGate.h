// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

// One copy of the program per user: the first copy listens on a local socket in the user's
// runtime folder, and a later copy asks it to come to the front (and to import the song files it
// was given) instead of opening a second main window. A copy that imports song files without a
// window tells the running one, which then shows them.
class InstanceGate : public QObject
{
    Q_OBJECT
public:
    explicit InstanceGate(QObject *parent = nullptr);

    static QString socketPath();
    // Asks the running copy, if any, to come to the front and to import files (full paths;
    // after its preview). True when one took the request; this copy then ends.
    static bool handOver(const QStringList &files = {});
    // Tells the running copy, if any, that songs were added to the library from outside it.
    static void tellLibraryChanged();
    // Listens for later copies. A socket left by a copy that was killed is removed first. False
    // when the socket cannot be made (each copy then runs on its own).
    bool listen();

signals:
    void forwardRequested(const QStringList &files);
    void libraryChanged();

private:
    void takeRequest(const QByteArray &request);

    QLocalServer m_server;
};
