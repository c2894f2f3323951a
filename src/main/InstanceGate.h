#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One copy of the program per user: the first copy listens on a local socket in the user's
// runtime folder, and a later copy asks it to come to the front instead of opening a second main
// window.
class InstanceGate : public QObject
{
    Q_OBJECT
public:
    explicit InstanceGate(QObject *parent = nullptr);

    static QString socketPath();
    // Asks the running copy, if any, to come to the front. True when one took the request; this
    // copy then ends.
    static bool handOver();
    // Listens for later copies. A socket left by a copy that was killed is removed first. False
    // when the socket cannot be made (each copy then runs on its own).
    bool listen();

signals:
    void forwardRequested();

private:
    QLocalServer m_server;
};
