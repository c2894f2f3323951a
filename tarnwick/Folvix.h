// SPDX-License-Identifier: LGPL-3.0-or-later
#pragma once

#include "Asker.h"
#include "FolvixFileSystem.h"
#include "Tarnwick.h"
#include "tarnwick_export.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QListWidget;
class QMenu;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Tarnwick {

// The file browser control: a drive list ("Drive"), a folder list ("Folder") showing the
// ancestors of the open folder and its sub-folders, and a file list ("File") of the open
// folder's files. Hosts that link the library may use this class directly; hosts that load it
// by its class identifier reach the same properties, methods and signals by name.
//
// Paths are native. Drive "C:" is the root file system "/"; further volumes are D:, E:, ...
class TARNWICK_EXPORT Folvix : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AutoRefresh READ AutoRefresh WRITE setAutoRefresh)
    Q_PROPERTY(int AutoRefreshPeriod READ AutoRefreshPeriod WRITE setAutoRefreshPeriod)
    Q_PROPERTY(bool MenuEnabled READ MenuEnabled WRITE setMenuEnabled)
    Q_PROPERTY(QString SelectedFile READ SelectedFile)
    Q_PROPERTY(QString SelectedDrive READ SelectedDrive WRITE setSelectedDrive)
    Q_PROPERTY(QString SelectedFolder READ SelectedFolder WRITE setSelectedFolder)
    Q_PROPERTY(QString FilePattern READ FilePattern WRITE setFilePattern)
    Q_PROPERTY(bool ShowReadOnly READ ShowReadOnly WRITE setShowReadOnly)
    Q_PROPERTY(bool ShowHidden READ ShowHidden WRITE setShowHidden)
    Q_PROPERTY(bool ShowSystem READ ShowSystem WRITE setShowSystem)
    Q_PROPERTY(bool ShowArchive READ ShowArchive WRITE setShowArchive)
    Q_PROPERTY(bool ShowNormal READ ShowNormal WRITE setShowNormal)
    Q_PROPERTY(bool RememberLast READ RememberLast WRITE setRememberLast)

public:
    using VolumeSource = std::function<QList<Volume>()>;

    // asker: where questions go (a QtAsker when null; not owned). volumes: the mounted volumes
    // (this machine's when empty).
    explicit Folvix(QWidget *parent = nullptr, Asker *asker = nullptr, VolumeSource volumes = {});
    ~Folvix() override;

    // Instances alive in this process.
    static int liveInstances();

    // Placed new: every property takes its default through its writer.
    Q_INVOKABLE void InitNew();
    // The persisted properties, read and applied in their fixed order, or written.
    void ReadProperties(const PropertyStore &store);
    void WriteProperties(PropertyStore &store) const;

    bool AutoRefresh() const;
    void setAutoRefresh(bool on);
    int AutoRefreshPeriod() const;
    void setAutoRefreshPeriod(int milliseconds);
    bool MenuEnabled() const { return m_menuEnabled; }
    void setMenuEnabled(bool on);
    QString SelectedFile() const { return m_selectedFile; }
    QString SelectedDrive() const { return m_selectedDrive; }
    void setSelectedDrive(const QString &drive);
    QString SelectedFolder() const { return m_selectedFolder; }
    void setSelectedFolder(const QString &folder);
    QString FilePattern() const;
    void setFilePattern(const QString &pattern);
    bool ShowReadOnly() const { return m_filter.readOnly; }
    void setShowReadOnly(bool on);
    bool ShowHidden() const { return m_filter.hidden; }
    void setShowHidden(bool on);
    bool ShowSystem() const { return m_filter.system; }
    void setShowSystem(bool on);
    bool ShowArchive() const { return m_filter.archive; }
    void setShowArchive(bool on);
    bool ShowNormal() const { return m_filter.normal; }
    void setShowNormal(bool on);
    bool RememberLast() const { return m_rememberLast; }
    void setRememberLast(bool on);

    // Methods. A failure puts its text into *ErrMsg (when given) and, with ShowErrorMsg, shows
    // it; success leaves *ErrMsg as it was. A name (AddFolder's NewFolder, RenameFile's NewFile
    // without OldFile) must be a plain name; every other path must be a full one, and is
    // cleaned ("/a/./b/" is "/a/b"). A blank FolderName or FileName means the open folder or
    // the highlighted file. Renames never replace what is there.
    Q_INVOKABLE void Refresh();
    Q_INVOKABLE void AddFolder(const QString &NewFolder, QString *ErrMsg = nullptr,
                               bool ShowErrorMsg = true);
    Q_INVOKABLE void RenameFolder(const QString &NewFolder, const QString &OldFolder = {},
                                  QString *ErrMsg = nullptr, bool ShowErrorMsg = true);
    Q_INVOKABLE void DeleteFolder(const QString &FolderName = {}, QString *ErrMsg = nullptr,
                                  bool ShowErrorMsg = true, bool ShowConfirm = true);
    Q_INVOKABLE void RenameFile(const QString &NewFile, const QString &OldFile = {},
                                QString *ErrMsg = nullptr, bool ShowErrorMsg = true);
    Q_INVOKABLE void DeleteFile(const QString &FileName = {}, QString *ErrMsg = nullptr,
                                bool ShowErrorMsg = true, bool ShowConfirm = true);
    Q_INVOKABLE void IncrementFile(bool Reset = false);

    // The refresh timer's handler.
    void RefreshTimer_Timer();

signals:
    void FolderChange(const QString &FolderPath);
    void FolderClick(const QString &FolderPath, int MouseButton);
    void FileDblClick(const QString &FileName, const QString &FilePath);
    void FileClick(const QString &FileName, const QString &FilePath, int MouseButton);
    void DriveChange(const QString &FullDrive, const QString &ShortDrive,
                     const QString &ErrorMessage);
    void FolderAdd(const QString &NewFolder);
    void FolderRename(const QString &OldFolder, const QString &NewFolder);
    void FolderDelete(const QString &DeletedFolder);
    void FileRename(const QString &OldFile, const QString &NewFile);
    void FileDelete(const QString &DeletedFile);
    // A persisted setting changed: the host's stored settings are out of date.
    void PropertyChanged(const QString &PropertyName);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Failure
    {
        QString text;
    };

    void UpdateSelection();
    // False when the drive could not be opened (said, and back on C:).
    bool Drive_Change();
    void Folder_Change();
    void File_Click();
    void File_DblClick();
    void File_MouseUp(Qt::MouseButton button, const QPoint &globalPos);
    void Folder_MouseUp(Qt::MouseButton button, const QPoint &globalPos);
    void Folder_DblClick(const QString &path);
    void openParentFolder();
    // Keys of the folder and file lists; true when handled here.
    bool listKeyPressed(QObject *list, const QKeyEvent *key);
    void mnuFolderEditAddFolder_Click();
    void mnuFolderEditEditFolder_Click();
    void mnuFolderEditDeleteFolder_Click();
    void mnuFileEditEditFile_Click();
    void mnuFileEditDeleteFile_Click();

    // Setting a list to a value that differs from its own runs its change handling.
    // False when the drive change that followed failed.
    bool setDriveList(const QString &letter);
    void setFolderList(const QString &path);
    void setFileList(const QString &path);
    void resetToRoot();
    void fillDrives();
    void fillFolders(bool keepHighlight);
    void fillFiles();
    // Refills the file list, highlighting the file named keep when it is there.
    void fillFiles(const QString &keep);
    void openNearestExistingFolder();
    void changeFilter(bool FileFilter::*field, bool on, const QString &name);

    QString currentFileName() const;
    QString highlightedFolder() const;
    const Drive *currentDrive() const;
    // name trimmed, when it is a plain name; path trimmed and cleaned, when it is a full path.
    // Otherwise they throw the reason (blankText for a blank one).
    QString plainName(const QString &name, const QString &blankText) const;
    QString fullPath(const QString &path, const QString &blankText, bool filePath) const;
    // The folder DeleteFolder would delete, or the reason it may not: never "/", the home
    // folder or a folder above the open one.
    QString deletableFolder(const QString &folder) const;
    void fail(const QString &title, const QString &text, QString *errMsg, bool show);
    void warn(const QString &text, const QString &title);
    bool confirm(const QString &text, const QString &title);

    std::unique_ptr<Asker> m_ownAsker;
    Asker *m_asker;
    VolumeSource m_volumes;
    QList<Drive> m_drives;

    QComboBox *m_drive;
    QTreeWidget *m_folder;
    QListWidget *m_file;
    QTimer *m_refreshTimer;
    QMenu *m_fileMenu;
    QMenu *m_folderMenu;

    QString m_driveLetter;
    QString m_folderPath;
    QString m_filePath;
    FileFilter m_filter;
    int m_filling = 0;

    QString m_selectedFile;
    QString m_selectedFolder;
    QString m_selectedDrive;
    bool m_menuEnabled = false;
    bool m_rememberLast = false;
    int m_fileIndex = -1;
    bool m_fileClickRaised = false;
};

} // namespace Tarnwick
