// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

// The library's own faults made real: a damaged file, a full file system (under the library or the
// data folder), a read-only place and another program holding the file locked.
class DataFaults : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void damagedLibraryGoesReadOnlyAndSavesARepairedCopy();
    void damageIsToldAfterTheAboutBox();
    void stoppedCheckIsNeverReported();
    void readOnlyPlaceShowsInCaptionAndRefusesWrites();
    void fullDiskSaysSoAndKeepsWhatWasStored_data();
    void fullDiskSaysSoAndKeepsWhatWasStored();
    void fullDataFolderIsNamedOnFirstStart_data();
    void fullDataFolderIsNamedOnFirstStart();
    void lockHeldElsewhereShowsBusyAndNamesTheOtherProgram();
    void previewTellsAReadThatFailed();
    void fullDiskImportTellsTheDisk_data();
    void fullDiskImportTellsTheDisk();
    void commandLineImportLeavesADamagedLibraryAlone();
    void zeroedHeaderIsOfferedARepairedCopyAtStart();
    void lockedLibraryImportWaitsOnce_data();
    void lockedLibraryImportWaitsOnce();
    void killedImportHasToldEverySongStored_data();
    void killedImportHasToldEverySongStored();
};

// The child role "import LIBRARY STEP FILE...": imports the files as the command line does,
// stopping at STEP (printing "at STEP") until its parent kills it. -1 for any other role.
int runImportChild(const QStringList &args);
