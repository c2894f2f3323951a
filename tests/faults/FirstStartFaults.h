// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

// Two copies of the program making the first library at once, and a copy killed at each step of
// making it: the data folder holds the whole template and library, or none.
class FirstStartFaults : public QObject
{
    Q_OBJECT
private slots:
    void twoCopiesAtOnceLeaveWholeFiles();
    void killedFirstStartLeavesNoLibraryOrAWholeOne_data();
    void killedFirstStartLeavesNoLibraryOrAWholeOne();
};

// The roles of a second process: "first-start FOLDER [STEP]" makes the first library in FOLDER as
// the program's start does; given a step (StepHook.h), it prints "at STEP" there and waits until
// its input closes. -1 for a role of another class.
int runFirstStartChild(const QStringList &args);
