#pragma once

#include <QDialog>

class QPushButton;

// The folder picker: the file browser control Folvix1, created by its class identifier, and
// OK / Cancel. PickedFolder() is the open folder after OK, empty otherwise.
class frmFileSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmFileSearch(QWidget *parent = nullptr);

    QString PickedFolder() const { return m_pickedFolder; }
    // The control, or nullptr when it could not be created (loadError() says why).
    QWidget *Folvix1() const { return m_folvix1; }
    QString loadError() const { return m_loadError; }

private:
    void cmdOK_Click();

    QWidget *m_folvix1 = nullptr;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
    QString m_pickedFolder;
    QString m_loadError;
};
