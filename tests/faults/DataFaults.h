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
};
