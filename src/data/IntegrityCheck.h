// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class CheckInterrupt;
class QThread;

// The damage SQLite's quick check finds in the song database file at path, checked at once on
// this thread (for a caller that must not write before it knows); empty when none was found, also
// when the file could not be checked.
QStringList checkLibraryFile(const QString &path);

// Checks a song database file for damage (SQLite's quick check) on a thread and a read-only
// connection of its own, so that whoever opened the file goes on at once.
class IntegrityCheck : public QObject
{
    Q_OBJECT
public:
    explicit IntegrityCheck(QObject *parent = nullptr);
    // Stops a check under way; its result is not reported.
    ~IntegrityCheck() override;

    // Starts checking path; a check under way is stopped first, unreported.
    void start(const QString &path);

signals:
    // The damage found in path, as the engine describes it; empty when none was found, also
    // when the file could not be checked (another program held it locked for long).
    void checked(const QString &path, const QStringList &problems);

private:
    // Interrupts the engine where it is (checking a large library takes seconds) and waits for
    // the thread to end.
    void stop();

    std::unique_ptr<QThread> m_thread;
    std::shared_ptr<CheckInterrupt> m_interrupt;
};
