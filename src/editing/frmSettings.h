// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The colour settings: the chord, background and text colours of song words. OK makes the
// chosen colours the program-wide ones and stores them; Cancel, Escape and the close box drop
// them.
class frmSettings : public QDialog
{
    Q_OBJECT
public:
    explicit frmSettings(QWidget *parent = nullptr);

    // A swatch's colour as 0x00BBGGRR.
    static int swatchColour(const QLabel *swatch);

    void cmdOK_Click();
    // Clicking a swatch: the colour dialog opens on its colour and a chosen one replaces it.
    void swatch_Click(QLabel *swatch);
    // A preset fills all three swatches; OK still takes them.
    void cmdLight_Click();
    void cmdDark_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillSwatches(int chordCol, int backCol, int textCol);

    QLabel *m_Label1; // "Chord Colour"
    QLabel *m_lblChordColour;
    QLabel *m_Label2; // "for detecting which chords to transpose"
    QLabel *m_Label3; // "Background Colour"
    QLabel *m_lblBackground;
    QLabel *m_Label4; // "when displaying and editing songs"
    QLabel *m_Label5; // "Text Colour"
    QLabel *m_lblTextColour;
    QLabel *m_Label6; // "default colour for normal text"
    QPushButton *m_cmdLight;
    QPushButton *m_cmdDark;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
