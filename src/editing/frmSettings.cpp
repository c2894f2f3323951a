// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSettings.h"

#include "ColourSettings.h"
#include "Colours.h"
#include "ControlKit.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "Settings.h"
#include "Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Puts the colour into the label's Window palette role, which is where swatchColour reads it back.
// Until OK, the swatch itself is the only place a picked colour is kept.
void setSwatchColour(QLabel *swatch, int colour)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, fromWinColour(colour));
    swatch->setPalette(p);
}

// An empty boxed label with a hand cursor. It needs autoFillBackground, or Qt would not paint the
// Window colour behind it. Clicks on it reach the dialog only through the event filter the
// constructor installs.
QLabel *swatch(QWidget *parent, const char *name, int colour, const QRect &twips)
{
    QLabel *s = addLabel(parent, name, {}, twips);
    s->setFrameStyle(QFrame::Box | QFrame::Plain);
    s->setAutoFillBackground(true);
    s->setCursor(Qt::PointingHandCursor);
    setSwatchColour(s, colour);
    return s;
}

} // namespace

frmSettings::frmSettings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Colour Settings"));
    setFont(designFont());
    // Every size and position here is given in twips and converted to pixels, as for each control
    // below.
    setFixedSize(twipsToPixelsX(5655), twipsToPixelsY(2175));

    // The swatches start from the program-wide colours. Nothing is written back to these values
    // before OK.
    const ProgramValues &values = programValues();
    m_Label1 = addLabel(this, "Label1", QStringLiteral("Chord Colour"), QRect(240, 240, 1095, 255));
    m_lblChordColour = swatch(this, "lblChordColour", values.ChordCol, QRect(1920, 240, 255, 255));
    m_lblChordColour->setToolTip(QStringLiteral("Click to change colour"));
    m_Label2 = addLabel(this, "Label2", QStringLiteral("for detecting which chords to transpose"),
                        QRect(2520, 240, 2895, 255));
    m_Label3 =
        addLabel(this, "Label3", QStringLiteral("Background Colour"), QRect(240, 600, 1575, 255));
    m_lblBackground = swatch(this, "lblBackground", values.BackCol, QRect(1920, 600, 255, 255));
    m_Label4 = addLabel(this, "Label4", QStringLiteral("when displaying and editing songs"),
                        QRect(2520, 600, 2895, 255));
    m_Label5 = addLabel(this, "Label5", QStringLiteral("Text Colour"), QRect(240, 960, 1575, 255));
    m_lblTextColour = swatch(this, "lblTextColour", values.TextCol, QRect(1920, 960, 255, 255));
    m_Label6 = addLabel(this, "Label6", QStringLiteral("default colour for normal text"),
                        QRect(2520, 960, 2655, 255));
    m_cmdLight = addButton(this, "cmdLight", QStringLiteral("Light"), QRect(240, 1560, 1095, 375));
    m_cmdLight->setToolTip(QStringLiteral("Black on white, red chords"));
    m_cmdDark = addButton(this, "cmdDark", QStringLiteral("Dark"), QRect(1440, 1560, 1095, 375));
    m_cmdDark->setToolTip(QStringLiteral("Light grey on black, yellow chords"));
    m_cmdOK = addButton(this, "cmdOK", QStringLiteral("OK"), QRect(2880, 1560, 1215, 375));
    // Escape presses Cancel through the dialog's own reject.
    m_cmdCancel =
        addButton(this, "cmdCancel", QStringLiteral("Cancel"), QRect(4200, 1560, 1215, 375));

    // QLabel has no click signal, so the dialog watches the three swatches itself; eventFilter
    // turns a release on one into swatch_Click.
    for (QLabel *s : {m_lblChordColour, m_lblBackground, m_lblTextColour})
        s->installEventFilter(this);
    connect(m_cmdLight, &QPushButton::clicked, this, &frmSettings::cmdLight_Click);
    connect(m_cmdDark, &QPushButton::clicked, this, &frmSettings::cmdDark_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmSettings::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the Window palette colour that setSwatchColour set and turns it back into the integer form
// that ProgramValues and the presets use.
int frmSettings::swatchColour(const QLabel *swatch)
{
    return toWinColour(swatch->palette().color(QPalette::Window));
}

bool frmSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release is taken as a click. Every other event, and any event on another
    // watched object, goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (QLabel *s : {m_lblChordColour, m_lblBackground, m_lblTextColour}) {
            if (watched == s) {
                swatch_Click(s);
                // Returning true consumes the release, so the label does nothing more with it.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSettings::swatch_Click(QLabel *swatch)
{
    // The prompt opens on the swatch's present colour. An empty optional, meaning nothing was
    // chosen, leaves the swatch as it was.
    if (const std::optional<int> chosen = Prompter::current().colour(swatchColour(swatch)))
        setSwatchColour(swatch, *chosen);
}

// Only repaints the swatches. Nothing reaches ProgramValues or the settings file until
// cmdOK_Click.
void frmSettings::fillSwatches(int chordCol, int backCol, int textCol)
{
    setSwatchColour(m_lblChordColour, chordCol);
    setSwatchColour(m_lblBackground, backCol);
    setSwatchColour(m_lblTextColour, textCol);
}

void frmSettings::cmdLight_Click()
{
    // In 0x00BBGGRR form, red is the low byte, so 0x0000FF gives the red chords of the tooltip, on
    // white with black text.
    fillSwatches(0x0000FF, 0xFFFFFF, 0x000000);
}

void frmSettings::cmdDark_Click()
{
    // Yellow chords and light grey words, as 0x00BBGGRR.
    fillSwatches(0x00FFFF, 0x000000, 0xD3D3D3);
}

void frmSettings::cmdOK_Click()
{
    // The program-wide values are set before storing them is tried, so the new colours apply for
    // the rest of the run even if the write fails.
    ProgramValues &values = programValues();
    values.BackCol = swatchColour(m_lblBackground);
    values.ChordCol = swatchColour(m_lblChordColour);
    values.TextCol = swatchColour(m_lblTextColour);
    // A failed write only brings up a message naming the settings file; the dialog is still
    // accepted afterwards.
    if (!writeColourSettings(values.ChordCol, values.BackCol, values.TextCol))
        Prompter::current().message(
            QStringLiteral("The colour settings could not be stored: they hold until the program "
                           "ends.\n\nSettings file: ") +
                settingsFileName(),
            QMessageBox::Ok, Prompter::Icon::Exclamation, QStringLiteral("Settings Error"));
    accept();
}
