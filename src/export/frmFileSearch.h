// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class PrompterAsker;
class QPushButton;

// The folder picker: the file browser control Folvix1, created by its class identifier, and
// OK / Cancel. PickedFolder() is the open folder after OK, empty otherwise. The picker can be
// resized; it opens tall enough for 15 rows of folders (or as the user last left it, in the
// setting "FileSearchSize") and never larger than the screen.
class frmFileSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmFileSearch(QWidget *parent = nullptr);
    ~frmFileSearch() override;

    QString PickedFolder() const { return m_pickedFolder; }
    // The control, or nullptr when it could not be created (loadError() says why).
    QWidget *Folvix1() const { return m_folvix1; }
    QString loadError() const { return m_loadError; }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void cmdOK_Click();
    QSize openingSize() const;
    QWidget *folderList() const;

    // The control's questions go the program's way; it outlives the control.
    std::unique_ptr<PrompterAsker> m_asker;
    QWidget *m_folvix1 = nullptr;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    QString m_pickedFolder;
    QString m_loadError;
};
