#pragma once

#include <QObject>
#include <QStringList>

// Two copies of the program making the first library at once, and a copy killed while it makes
// it: the data folder holds the whole template and library, or none.
class FirstStartFaults : public QObject
{
    Q_OBJECT
private slots:
    void twoCopiesAtOnceLeaveWholeFiles();
    void killedFirstStartLeavesNoLibraryOrAWholeOne();
};

// The roles of a second process: "first-start FOLDER" makes the first library in FOLDER as the
// program's start does. -1 for a role of another class.
int runFirstStartChild(const QStringList &args);
