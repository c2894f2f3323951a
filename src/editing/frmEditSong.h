// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SongDetails.h"
#include "SongEditorRules.h"

#include <QDialog>
#include <QMessageBox>
#include <array>
#include <optional>

class ComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QFont;
class QPushButton;
class RichTextBox;
class SongDetailsPanel;

// The song editor: title, style, key, words with chords in one or two panes, and notes. Modal;
// Add and Edit open a fresh window each time. The other public members are its handlers, which
// tests call as the controls do.
class frmEditSong : public QDialog
{
    Q_OBJECT
public:
    explicit frmEditSong(QWidget *parent = nullptr);

    // Opens the editor on a new song, modally; returns when it has closed.
    static void Add(QWidget *parent = nullptr);
    // Opens the editor on a stored song, modally; a song not found is reported and the window
    // opens empty. A song that could not be read is reported and opens no window. Returns when
    // it has closed.
    static void Edit(int songId, QWidget *parent = nullptr);

    // Everything Add and Edit do short of showing the window. prepareEdit is false when the song
    // could not be read (said to the user): the window is then not to be shown.
    void prepareAdd();
    bool prepareEdit(int songId);

    // "ADD" or "EDIT".
    QString EditMode() const { return m_editMode; }
    int ActiveWordsBox() const { return m_activeWordsBox; }
    RichTextBox *rtfWords(int index) const { return m_rtfWords[index]; }
    int swatchColour() const { return m_swatchColour; }
    // True when title, key, style, notes or words differ from what the window opened with.
    bool hasChanges() const;

    // Pastes the clipboard's plain text into a words box with its chord lines in the chord colour
    // (Ctrl+Shift+V, and an entry of the words' context menu).
    void pasteSongText(int index);
    // The context menu of a words box: the box's own entries and "Paste as Song Text".
    QMenu *rtfWords_ContextMenu(int index);
    void cmdQuick_Click();
    void cmdBold_Click();
    void cmdItalic_Click();
    void cmdUnderline_Click();
    void cmdColour_Click();
    void cboFont_Click();
    void cboSize_Click();
    // Enter in the size box, or leaving it after typing there: a text that is not a size is
    // refused.
    void cboSize_Validate();
    void chkDualScreen_Click();
    void cboKey_Click();
    void cmdTranspose_Click();
    void cmdView_Click();
    void cmdOK_Click();
    void cmdStyleAdd_Click();
    void cmdStyleEdit_Click();
    void cmdStyleDelete_Click();
    void rtfWords_Click(int index);
    void rtfWords_SelChange();
    void rtfWords_KeyDown(int keyCode, int shift);

public slots:
    // Cancel, Escape and the close box: asks before throwing changes away.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Says what a song lacks and puts the focus where it is typed; false when nothing is missing.
    bool reportProblem(SongProblem problem);
    // Turns bold, italic or underline on or off for the active box's selection, and its caption.
    void toggleAttribute(QPushButton *button, std::optional<bool> (RichTextBox::*get)() const,
                         void (RichTextBox::*set)(bool), void (QFont::*caption)(bool));
    struct Content
    {
        QString title;
        QString key;
        int styleId;
        QString notes;
        QString left;
        QString right;
        SongDetailValues details;
        bool operator==(const Content &) const = default;
    };

    void buildControls();
    // Places the controls that follow the window's size and the split.
    void applyLayout();
    void loadWindow();
    // False when the song could not be read; a song not found is said and leaves the defaults.
    bool fillFromSong(int songId);
    // The words of one pane as stored: in the song colours, whatever the colour settings show.
    QString storedWords(int index) const;
    Content content() const;
    RichTextBox *activeBox() const;
    int selectedStyleId() const;
    void showFormatBar(const FormatBar &bar);
    FormatBar formatBar() const;
    void setSwatch(int colour);
    // Shows a size in the size box without applying it.
    void showSizeText(const QString &text);
    void applySize(const QString &text);
    // This window's style list and the filters of the open library windows.
    void rebuildStyleLists(int selectId, const QString &selectText);
    // Adds the window's song as a new song; says why when it could not.
    bool addAsNewSong(const QString &words, const QString &notes);
    // Stores the window's song as songId (0: a new song) with its details.
    bool save(const QString &words, const QString &notes, int songId, int revision);
    // Shows or hides the details part, the window growing or shrinking by its height.
    void showDetails(bool shown);
    int detailsHeight() const;
    // Saves as a new song after an Edit that has no song to update; says so.
    bool saveAsNewSong(const QString &words, const QString &notes);
    // The song was saved elsewhere since it was opened: Yes overwrites, No saves this as a new
    // song, Cancel goes back to the editor.
    QMessageBox::StandardButton askAboutChangesElsewhere();

    QLabel *m_Label1; // "Title"
    QLineEdit *m_txtTitle;
    QLabel *m_Label4; // "Style"
    ComboBox *m_cboSongStyles;
    QPushButton *m_cmdStyleAdd;
    QPushButton *m_cmdStyleEdit;
    QPushButton *m_cmdStyleDelete;
    QLabel *m_Label3; // "Key"
    ComboBox *m_cboKey;
    QPushButton *m_cmdQuick;
    QPushButton *m_cmdBold;
    QPushButton *m_cmdItalic;
    QPushButton *m_cmdUnderline;
    QLabel *m_cmdColour;
    ComboBox *m_cboFont;
    ComboBox *m_cboSize;
    QCheckBox *m_chkDualScreen;
    QLabel *m_lblWords;
    std::array<RichTextBox *, 2> m_rtfWords;
    QLabel *m_Label5; // "Notes"
    QLineEdit *m_txtNotes;
    ComboBox *m_cboFromKey;
    QPushButton *m_cmdTranspose;
    ComboBox *m_cboToKey;
    QPushButton *m_cmdDetails;
    SongDetailsPanel *m_details;
    QPushButton *m_cmdView;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;

    QString m_editMode;
    // The song Edit loaded; 0 when none was.
    int m_songId = 0;
    // The revision the song had when Edit loaded it; a save elsewhere since changes it.
    int m_revision = 0;
    int m_activeWordsBox = 0;
    int m_swatchColour = 0;
    bool m_checkingSize = false;
    Content m_opened;
};
