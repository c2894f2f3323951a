// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmEditSong.h"

#include "Colours.h"
#include "ComboBox.h"
#include "ControlKit.h"
#include "KeyTable.h"
#include "LibraryWindow.h"
#include "ListFills.h"
#include "ProgramValues.h"
#include "Prompter.h"
#include "RichTextBox.h"
#include "SongDatabase.h"
#include "SongDetailsPanel.h"
#include "SongPanes.h"
#include "SongViewing.h"
#include "SongWords.h"
#include "StoredSong.h"
#include "StyleQuestions.h"
#include "Transpose.h"
#include "Twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <limits>

namespace {

// Set as each box's base font and selected for typing, and added to the font list when the
// installed families do not name it.
const QString DefaultFont = QStringLiteral("Arial");
// In points: shown in the size box at start and applied to the selection when a typed size is
// rejected.
constexpr double DefaultSize = 10;

void tell(const QString &text, const QString &title)
{
    // Only an OK button, with the exclamation icon, through whichever Prompter is current.
    Prompter::current().message(text, QMessageBox::Ok, Prompter::Icon::Exclamation, title);
}

// The caption's "&" marks its Alt key. A focused button is pressed by Space or Return.
QPushButton *button(QWidget *parent, const char *name, const QString &caption,
                    const QRect &twips = {}, const QString &tooltip = {})
{
    QPushButton *b = addButton(parent, name, caption, twips);
    b->setToolTip(tooltip);
    b->setAutoDefault(true);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// The chord toggle's caption as shown, with its Alt key; the rules know it without.
QString quickCaptionShown(const QString &caption)
{
    // Any caption but "Chords" shows as "&Words", so the button only ever reads one of the two.
    return caption == u"Chords" ? QStringLiteral("C&hords") : QStringLiteral("&Words");
}

QLineEdit *textBox(QWidget *parent, const char *name)
{
    QLineEdit *t = placed(new QLineEdit(parent), name);
    // Nothing is cut: neither a long title or notes from the library nor what is typed.
    t->setMaxLength(std::numeric_limits<int>::max());
    return t;
}

void setCaptionFont(QPushButton *b, void (QFont::*set)(bool), bool on)
{
    // The bold, italic and underline buttons show their state in their own caption font, and
    // formatBar reads the state back from that font, so this font is where the bar keeps it.
    QFont f = b->font();
    (f.*set)(on);
    b->setFont(f);
}

// Runs change as one step of the box's undo history.
template <typename Change> void oneUndoStep(RichTextBox *box, Change change)
{
    // The edit block groups whatever change does into one undo step, so a single Ctrl+Z undoes
    // both the colour and the bold of the chord toggle.
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    change();
    cursor.endEditBlock();
}

} // namespace

frmEditSong::frmEditSong(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditSong"));
    setFont(designFont());
    // The controls must exist before loadWindow fills them; the connections come after it, so
    // nothing loadWindow changes reaches a handler.
    buildControls();
    loadWindow();

    connect(m_cmdQuick, &QPushButton::clicked, this, &frmEditSong::cmdQuick_Click);
    connect(m_cmdBold, &QPushButton::clicked, this, &frmEditSong::cmdBold_Click);
    connect(m_cmdItalic, &QPushButton::clicked, this, &frmEditSong::cmdItalic_Click);
    connect(m_cmdUnderline, &QPushButton::clicked, this, &frmEditSong::cmdUnderline_Click);
    connect(m_cboFont, &ComboBox::entryClicked, this, &frmEditSong::cboFont_Click);
    connect(m_cboSize, &ComboBox::entryClicked, this, &frmEditSong::cboSize_Click);
    connect(m_chkDualScreen, &QCheckBox::toggled, this, &frmEditSong::chkDualScreen_Click);
    connect(m_cboKey, &ComboBox::entryClicked, this, &frmEditSong::cboKey_Click);
    connect(m_cmdTranspose, &QPushButton::clicked, this, &frmEditSong::cmdTranspose_Click);
    // The details button is checkable: each toggle shows or hides the panel, and cmdOK_Click
    // checks it to open the panel.
    connect(m_cmdDetails, &QPushButton::toggled, this, &frmEditSong::showDetails);
    connect(m_cmdView, &QPushButton::clicked, this, &frmEditSong::cmdView_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmEditSong::cmdOK_Click);
    // reject is overridden to ask before discarding changes.
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmEditSong::reject);
    connect(m_cmdStyleAdd, &QPushButton::clicked, this, &frmEditSong::cmdStyleAdd_Click);
    connect(m_cmdStyleEdit, &QPushButton::clicked, this, &frmEditSong::cmdStyleEdit_Click);
    connect(m_cmdStyleDelete, &QPushButton::clicked, this, &frmEditSong::cmdStyleDelete_Click);
    // The same wiring for both word boxes; the captured index tells the handlers which box sent.
    for (int index = 0; index < 2; ++index) {
        RichTextBox *box = m_rtfWords[index];
        connect(box, &RichTextBox::Click, this, [this, index] { rtfWords_Click(index); });
        connect(box, &RichTextBox::SelChange, this, &frmEditSong::rtfWords_SelChange);
        connect(box, &RichTextBox::KeyDown, this, &frmEditSong::rtfWords_KeyDown);
        // The action belongs to the box, and WidgetShortcut limits Ctrl+Shift+V to the box with
        // the focus; its object name lets rtfWords_ContextMenu find it again.
        auto *paste = new QAction(QStringLiteral("Paste as Song Text"), box);
        paste->setObjectName(QStringLiteral("mnPasteSongText"));
        paste->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
        paste->setShortcutContext(Qt::WidgetShortcut);
        box->addAction(paste);
        connect(paste, &QAction::triggered, this, [this, index] { pasteSongText(index); });
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // A fresh menu for every request, deleted when it closes; the position arrives in viewport
        // coordinates, hence the viewport's mapping to global.
        connect(box, &QWidget::customContextMenuRequested, this, [this, index](const QPoint &at) {
            QMenu *menu = rtfWords_ContextMenu(index);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_rtfWords[index]->viewport()->mapToGlobal(at));
        });
    }
    // OK from anywhere, the words included, where Return starts a new line.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
          QKeySequence(QKeySequence::Save)}) {
        auto *shortcut = new QShortcut(keys, this);
        // Each shortcut clicks OK, so it takes the same path as the button, its checks included.
        connect(shortcut, &QShortcut::activated, m_cmdOK, &QPushButton::click);
    }
}

void frmEditSong::buildControls()
{
    // The label's "&" gives the Alt key, and the buddy passes that key's focus to the box beside
    // it; each labelled control below follows the same pattern.
    m_Label1 = addLabel(this, "Label1", QStringLiteral("Tit&le"), QRect(120, 120, 855, 255));
    m_txtTitle = textBox(this, "txtTitle");
    m_Label1->setBuddy(m_txtTitle);

    m_Label4 = addLabel(this, "Label4", QStringLiteral("St&yle"), QRect(120, 480, 735, 255));
    m_cboSongStyles = placed(new ComboBox(this, true), "cboSongStyles", QRect(960, 480, 2775, 315));
    m_Label4->setBuddy(m_cboSongStyles);
    m_cmdStyleAdd =
        button(this, "cmdStyleAdd", QStringLiteral("&Add"), QRect(3840, 480, 1095, 315));
    m_cmdStyleEdit =
        button(this, "cmdStyleEdit", QStringLiteral("&Edit"), QRect(5040, 480, 1095, 315));
    m_cmdStyleDelete =
        button(this, "cmdStyleDelete", QStringLiteral("&Delete"), QRect(6240, 480, 1095, 315));

    m_Label3 = addLabel(this, "Label3", QStringLiteral("&Key"), QRect(120, 840, 735, 255));
    m_cboKey = placed(new ComboBox(this), "cboKey", QRect(960, 840, 2775, 315));
    m_Label3->setBuddy(m_cboKey);
    m_cmdQuick = button(this, "cmdQuick", quickCaptionShown(QStringLiteral("Chords")),
                        QRect(3840, 840, 735, 375), QStringLiteral("Shortcut - F5"));
    m_cmdBold = button(this, "cmdBold", QStringLiteral("&B"), QRect(4560, 840, 375, 375),
                       QStringLiteral("Bold"));
    m_cmdItalic = button(this, "cmdItalic", QStringLiteral("&I"), QRect(4920, 840, 375, 375),
                         QStringLiteral("Italics"));
    m_cmdUnderline = button(this, "cmdUnderline", QStringLiteral("&U"), QRect(5280, 840, 375, 375),
                            QStringLiteral("Underline"));
    // A label serves as the colour button: clicks and keys reach cmdColour_Click through
    // eventFilter, and its background shows the colour set by setSwatch.
    m_cmdColour = addLabel(this, "cmdColour", {}, QRect(5640, 840, 375, 375));
    m_cmdColour->setToolTip(QStringLiteral("Font Colour"));
    m_cmdColour->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_cmdColour->setAutoFillBackground(true);
    m_cmdColour->setCursor(Qt::PointingHandCursor);
    // Reached with Tab and opened with Space or Return; its frame thickens while focused.
    m_cmdColour->setFocusPolicy(Qt::StrongFocus);
    m_cmdColour->installEventFilter(this);
    m_cboFont = placed(new ComboBox(this, true), "cboFont", QRect(6120, 840, 2655, 315));
    m_cboSize = placed(new ComboBox(this), "cboSize", QRect(8760, 840, 975, 315));
    // Editable so that any size can be typed; NoInsert keeps typed sizes out of the list, and the
    // event filter applies them on Return or on leaving.
    m_cboSize->setEditable(true);
    m_cboSize->setInsertPolicy(QComboBox::NoInsert);
    m_cboSize->installEventFilter(this);
    m_chkDualScreen = placed(new QCheckBox(QStringLiteral("&Split Screen"), this), "chkDualScreen",
                             QRect(9840, 840, 1455, 255));

    m_lblWords = addLabel(this, "lblWords", QStringLiteral("Wo&rds"), QRect(120, 1320, 735, 255));
    for (int index = 0; index < 2; ++index) {
        // Both boxes share one object name and are told apart by their index property.
        auto *box = placed(new RichTextBox(this), "rtfWords");
        box->setProperty("index", index);
        // Tab types a tab character into the words; Ctrl+Tab leaves them (see eventFilter).
        box->setTabChangesFocus(false);
        box->installEventFilter(this);
        m_rtfWords[index] = box;
    }
    // The label's Alt key leads to the left box, which shows whether split or not.
    m_lblWords->setBuddy(m_rtfWords[0]);
    // The left box lies above the right one, covering it while the screen is not split.
    m_rtfWords[0]->raise();

    // The controls below the words get no rectangle here; applyLayout places them.
    m_Label5 = addLabel(this, "Label5", QStringLiteral("&Notes"));
    m_txtNotes = textBox(this, "txtNotes");
    m_Label5->setBuddy(m_txtNotes);
    m_cboFromKey = placed(new ComboBox(this), "cboFromKey");
    m_cmdTranspose = button(this, "cmdTranspose", QStringLiteral("> &Transpose >"));
    m_cboToKey = placed(new ComboBox(this), "cboToKey");
    m_cmdDetails = button(this, "cmdDetails", QStringLiteral("Son&g Details"), {},
                          QStringLiteral("Authors, copyright, CCLI number, songbooks, tempo, time "
                                         "and year"));
    // Checkable, so that it stays pressed while the details show; the panel starts hidden.
    m_cmdDetails->setCheckable(true);
    m_details = placed(new SongDetailsPanel(this), "songDetails");
    m_details->hide();
    m_cmdView = button(this, "cmdView", QStringLiteral("&Preview"));
    m_cmdOK = button(this, "cmdOK", QStringLiteral("&OK"));
    // Return outside the words and a focused button saves.
    m_cmdOK->setDefault(true);
    m_cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));

    // The design's layout is the least; a larger window gives the words the room.
    setMinimumSize(twipsToPixelsX(EditorDesignSize.width()),
                   twipsToPixelsY(EditorDesignSize.height()));
    // Starting at the least size makes arrangeEditor's extra room 0, and applyLayout places the
    // controls before the window is shown.
    resize(minimumSize());
    applyLayout();
    // The Tab order, set pair by pair below; the right box's NoFocus policy from applyLayout drops
    // it from the chain while not split.
    const QList<QWidget *> order = {
        m_txtTitle,    m_cboSongStyles, m_cmdStyleAdd, m_cmdStyleEdit,  m_cmdStyleDelete,
        m_cboKey,      m_cmdQuick,      m_cmdBold,     m_cmdItalic,     m_cmdUnderline,
        m_cmdColour,   m_cboFont,       m_cboSize,     m_chkDualScreen, m_rtfWords[0],
        m_rtfWords[1], m_txtNotes,      m_cboFromKey,  m_cmdTranspose,  m_cboToKey,
        m_cmdDetails,  m_cmdView,       m_cmdOK,       m_cmdCancel};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmEditSong::applyLayout()
{
    // The room beyond the least size, in twips, so that the least size gives the design exactly.
    const bool split = m_chkDualScreen->isChecked();
    // The details part, when shown, lies below the design's controls and adds its height.
    const int details = m_details->isHidden() ? 0 : detailsHeight();
    // The extra pixels beyond the minimum, converted to twips, are added to the design size: a
    // window 100 pixels wider than its minimum passes the design width plus pixelsToTwipsX(100).
    // As the minimum height grows by the details part while it shows, that part's room is never
    // given to the words.
    const EditorLayout l = arrangeEditor(
        EditorDesignSize.width() + pixelsToTwipsX(width() - minimumWidth()),
        EditorDesignSize.height() + pixelsToTwipsY(height() - minimumHeight()), split);
    // The panel spans the width inside a 120-twip margin on each side and takes the bottom of the
    // window, stopping 120 twips short of the lower edge.
    if (details > 0)
        m_details->setGeometry(twipsToPixelsX(120), height() - details,
                               width() - 2 * twipsToPixelsX(120), details - twipsToPixelsY(120));
    placeAt(m_txtTitle, l.txtTitle);
    placeAt(m_rtfWords[0], l.rtfWords[0]);
    placeAt(m_rtfWords[1], l.rtfWords[1]);
    placeAt(m_Label5, l.Label5);
    placeAt(m_txtNotes, l.txtNotes);
    placeAt(m_cboFromKey, l.cboFromKey);
    placeAt(m_cmdTranspose, l.cmdTranspose);
    placeAt(m_cboToKey, l.cboToKey);
    // The details button has no place in the layout rules: it stands 1320 twips left of Preview
    // and moves with it.
    placeAt(m_cmdDetails, l.cmdView.translated(-1320, 0));
    placeAt(m_cmdView, l.cmdView);
    placeAt(m_cmdOK, l.cmdOK);
    placeAt(m_cmdCancel, l.cmdCancel);
    // The covered right box takes no focus, so that nothing is typed into it unseen.
    m_rtfWords[1]->setFocusPolicy(split ? Qt::StrongFocus : Qt::NoFocus);
}

int frmEditSong::detailsHeight() const
{
    // The panel's preferred height plus 240 twips: applyLayout gives 120 of them to the panel and
    // leaves 120 below it.
    return m_details->sizeHint().height() + twipsToPixelsY(240);
}

void frmEditSong::showDetails(bool shown)
{
    // shown equal to not hidden means the panel is already in that state, so a repeated toggle
    // does nothing.
    if (shown != m_details->isHidden())
        return;
    // Measured once; the same amount is added to or taken from both the minimum and the window's
    // height.
    const int change = detailsHeight();
    m_details->setVisible(shown);
    setMinimumHeight(twipsToPixelsY(EditorDesignSize.height()) + (shown ? change : 0));
    // Within the screen's free area: the words give up the room the window cannot gain.
    const QRect room = screen()->availableGeometry();
    const int frame = frameGeometry().height() - height();
    const int wanted = height() + (shown ? change : -change);
    // The window wants its height plus or minus the change, capped at the screen's free height
    // less the frame and never below the minimum, so on a window that already fills the free
    // height the words shrink instead.
    resize(width(), std::max(minimumHeight(), std::min(wanted, room.height() - frame)));
    // A window whose bottom would leave the free area moves up, but its top never above the free
    // area's top.
    if (frameGeometry().bottom() > room.bottom())
        move(x(), std::max(room.top(), room.bottom() - frameGeometry().height() + 1));
    applyLayout();
    if (shown)
        m_details->setFocus();
}

void frmEditSong::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The base handler runs first, then every control follows the new size.
    applyLayout();
}

void frmEditSong::loadWindow()
{
    const ProgramValues &values = programValues();
    // The lists are filled first, as the later steps look up entries in them.
    FillKeyCombo(m_cboKey);
    FillNoteCombo(m_cboFromKey);
    FillNoteCombo(m_cboToKey);
    FillStyleCombo(m_cboSongStyles, 0, {}, false);
    FillFontCombo(m_cboFont, DefaultFont);
    // Arial reaches the system through font substitution, so the families may not name it.
    if (m_cboFont->findText(DefaultFont, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_cboFont->setCurrentIndex(m_cboFont->addEntry(DefaultFont));
    FillSizeCombo(m_cboSize);
    showSizeText(fontSizeText(DefaultSize));
    setSwatch(values.TextCol);
    // Both boxes get the text colour for typing, the default base font and size, the font the list
    // now shows, and the background colour.
    for (RichTextBox *box : m_rtfWords) {
        box->setSelColor(values.TextCol);
        box->setBaseFontName(DefaultFont);
        box->setBaseFontSize(DefaultSize);
        box->setSelFontName(m_cboFont->currentText());
        box->setBackColor(values.BackCol);
    }
    // Only the left box, active at start, gets bold off and the default size for typing.
    m_rtfWords[0]->setSelBold(false);
    m_rtfWords[0]->setSelFontSize(DefaultSize);
    setCaptionFont(m_cmdBold, &QFont::setBold, false);
    m_cmdQuick->setText(quickCaptionShown(QStringLiteral("Chords")));
    // Typing and the formatting bar start on the left box.
    m_activeWordsBox = 0;
}

void frmEditSong::Add(QWidget *parent)
{
    // The wait cursor covers only the construction, which fills all the lists.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmEditSong window(parent);
    QApplication::restoreOverrideCursor();
    window.prepareAdd();
    // Modal; the window lives on the stack and goes when exec returns.
    window.exec();
}

void frmEditSong::Edit(int songId, QWidget *parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmEditSong window(parent);
    QApplication::restoreOverrideCursor();
    // A song that could not be read opens no window at all.
    if (window.prepareEdit(songId))
        window.exec();
}

void frmEditSong::prepareAdd()
{
    setWindowTitle(QStringLiteral("Add New Song"));
    m_editMode = QStringLiteral("ADD");
    // The snapshot of the empty editor: OK with nothing typed finds no changes and closes without
    // adding a song.
    m_opened = content();
}

bool frmEditSong::prepareEdit(int songId)
{
    setWindowTitle(QStringLiteral("Edit Song"));
    m_editMode = QStringLiteral("EDIT");
    if (!fillFromSong(songId))
        return false;
    // Taken after filling, so only the user's edits count as changes.
    m_opened = content();
    return true;
}

bool frmEditSong::fillFromSong(int songId)
{
    Song song;
    // FindSong's result is negative on a read error and 0 when no song has this id.
    const int found = FindSong(songId, song);
    if (found < 0) {
        // An empty editor would only invite adding the song a second time.
        tell(QStringLiteral("Could not read the selected song! Error: ") + LastErrorText(),
             QStringLiteral("Song Not Read"));
        return false;
    }
    if (found == 0) {
        tell(QStringLiteral("Could not find the selected song!"), QStringLiteral("Song Not Found"));
        // The editor still opens, blank, without taking the song's id or revision.
        return true;
    }
    const std::optional<SongDetailValues> details = songDetails(songId);
    if (!details) {
        tell(QStringLiteral("Could not read the selected song! Error: ") + LastErrorText(),
             QStringLiteral("Song Not Read"));
        return false;
    }
    m_details->setValues(*details);
    // Split words are told by the pane separator; checking the box before the words are set lays
    // the window out split through its toggled signal.
    const bool split = song.Words.contains(PaneSeparator);
    if (split)
        m_chkDualScreen->setChecked(true);
    // Kept for the save: the revision is what lets a change saved elsewhere since opening come
    // back as SongChangedElsewhere.
    m_songId = song.SongID;
    m_revision = song.Revision;
    m_txtTitle->setText(song.SongTitle);
    m_txtNotes->setText(song.Notes);
    const SongPanes panes = splitSongWords(song.Words);
    m_rtfWords[0]->setTextRTF(panes.left);
    // The right box is filled only when the separator was there.
    if (split)
        m_rtfWords[1]->setTextRTF(panes.right);
    // Shown in the colour settings; stored again in the song colours (storedWords).
    const ProgramValues &values = programValues();
    for (RichTextBox *box : m_rtfWords) {
        QTextDocument *doc = box->document();
        // Undo is off around the colour conversion, so it leaves no undo step and Ctrl+Z cannot
        // bring back the stored colours.
        doc->setUndoRedoEnabled(false);
        showInDisplayColours(doc, values.ChordCol, values.TextCol, values.BackCol);
        doc->setUndoRedoEnabled(true);
        // Typing takes the shown colours, not those the caret held before.
        box->setTextCursor(QTextCursor(doc));
    }
    const QStringList keys = keyEntriesFor(song.SongKey);
    // A list longer than the combo means keyEntriesFor appended the stored key, and that key is
    // added to the combo.
    if (keys.size() > m_cboKey->count())
        m_cboKey->addEntry(keys.last());
    SelectComboEntry(m_cboKey, song.SongKey, -1);
    SelectComboEntry(m_cboSongStyles, {}, song.SongStyleID);
    return true;
}

QString frmEditSong::storedWords(int index) const
{
    const ProgramValues &values = programValues();
    // The box's stored form, with the display colours mapped back to the song colours by the
    // callback; content and both save paths use it.
    return m_rtfWords[index]->storedWords([&values](QTextDocument *doc) {
        storeInSongColours(doc, values.ChordCol, values.TextCol);
    });
}

frmEditSong::Content frmEditSong::content() const
{
    // Every value OK would store, the words as stored rich text, so a change of formatting alone
    // counts.
    return {m_txtTitle->text(), m_cboKey->currentText(), selectedStyleId(),  m_txtNotes->text(),
            storedWords(0),     storedWords(1),          m_details->values()};
}

bool frmEditSong::hasChanges() const
{
    // Compares the whole snapshot with the one taken on opening.
    return !(content() == m_opened);
}

RichTextBox *frmEditSong::activeBox() const
{
    return m_rtfWords[m_activeWordsBox];
}

int frmEditSong::selectedStyleId() const
{
    const int index = m_cboSongStyles->currentIndex();
    // No entry chosen (index -1) counts as style id 0.
    return index >= 0 ? m_cboSongStyles->entryData(index) : 0;
}

void frmEditSong::setSwatch(int colour)
{
    // The colour number is kept apart from the palette: formatBar and the colour dialog read it
    // back from here.
    m_swatchColour = colour;
    QPalette palette = m_cmdColour->palette();
    palette.setColor(QPalette::Window, fromWinColour(colour));
    m_cmdColour->setPalette(palette);
}

// Formatting bar.

FormatBar frmEditSong::formatBar() const
{
    // Reads the bar's state back from the controls themselves, the toggle's caption without its
    // "&".
    FormatBar bar;
    bar.quickCaption = m_cmdQuick->text().remove(u'&');
    bar.bold = m_cmdBold->font().bold();
    bar.italic = m_cmdItalic->font().italic();
    bar.underline = m_cmdUnderline->font().underline();
    bar.swatch = m_swatchColour;
    bar.fontName = m_cboFont->currentText();
    bar.sizeText = m_cboSize->currentText();
    return bar;
}

void frmEditSong::showFormatBar(const FormatBar &bar)
{
    m_cmdQuick->setText(quickCaptionShown(bar.quickCaption));
    setCaptionFont(m_cmdBold, &QFont::setBold, bar.bold);
    setCaptionFont(m_cmdItalic, &QFont::setItalic, bar.italic);
    setCaptionFont(m_cmdUnderline, &QFont::setUnderline, bar.underline);
    setSwatch(bar.swatch);
    {
        // Following the selection must not format it.
        const QSignalBlocker blocker(m_cboFont);
        SelectComboEntry(m_cboFont, bar.fontName, -1);
    }
    showSizeText(bar.sizeText);
}

void frmEditSong::showSizeText(const QString &text)
{
    // A listed size is shown as the chosen entry: leaving the box then chooses nothing (the
    // drop-down would take a text that differs from its entry for a choice).
    const int listed = m_cboSize->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (listed >= 0)
        m_cboSize->setCurrentIndex(listed);
    // Set after the index, so that a size the list lacks still shows as typed.
    m_cboSize->setEditText(text);
}

void frmEditSong::rtfWords_SelChange()
{
    // Whichever box sent the signal, the active box is the one read.
    const RichTextBox *box = activeBox();
    // Each Sel value has none where the selection mixes that attribute.
    const SelectionFormat selection{box->SelColor(),     box->SelBold(),     box->SelItalic(),
                                    box->SelUnderline(), box->SelFontName(), box->SelFontSize()};
    // followSelection starts from the bar as it stands, so mixed attributes keep their last shown
    // state.
    showFormatBar(followSelection(formatBar(), selection, programValues().ChordCol));
}

void frmEditSong::rtfWords_Click(int index)
{
    m_activeWordsBox = index;
    // The click moved the caret before it made this box the active one.
    rtfWords_SelChange();
}

void frmEditSong::rtfWords_KeyDown(int keyCode, int shift)
{
    // shift is a modifier bitmask in which Ctrl is 2; only Ctrl alone counts, so Ctrl+Shift+B does
    // nothing here, and F5 works only without modifiers.
    constexpr int Ctrl = 2;
    if (keyCode == Qt::Key_F5 && shift == 0)
        cmdQuick_Click();
    else if (keyCode == Qt::Key_B && shift == Ctrl)
        cmdBold_Click();
    else if (keyCode == Qt::Key_I && shift == Ctrl)
        cmdItalic_Click();
    else if (keyCode == Qt::Key_U && shift == Ctrl)
        cmdUnderline_Click();
}

void frmEditSong::pasteSongText(int index)
{
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard text pastes nothing and leaves the undo history alone.
    if (text.isEmpty())
        return;
    RichTextBox *box = m_rtfWords[index];
    QTextCursor cursor = box->textCursor();
    // The inserted song text is one undo step; setting the cursor back gives the box the caret
    // where the insertion left it.
    cursor.beginEditBlock();
    insertSongText(cursor, text, programValues().ChordCol, programValues().TextCol);
    cursor.endEditBlock();
    box->setTextCursor(cursor);
}

QMenu *frmEditSong::rtfWords_ContextMenu(int index)
{
    RichTextBox *box = m_rtfWords[index];
    QMenu *menu = box->createStandardContextMenu();
    QAction *paste = box->findChild<QAction *>(QStringLiteral("mnPasteSongText"));
    // Beside the box's own Paste.
    QAction *before = nullptr;
    const QList<QAction *> actions = menu->actions();
    for (qsizetype i = 0; i + 1 < actions.size(); ++i) {
        if (actions.at(i)->objectName() == u"edit-paste")
            before = actions.at(i + 1);
    }
    // before stays null when no Paste entry exists or it is the last one, and insertAction then
    // appends at the end; of several matches the last wins.
    menu->insertAction(before, paste);
    // Enabled by the clipboard as it is when the menu opens.
    paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    return menu;
}

void frmEditSong::cmdQuick_Click()
{
    const ProgramValues &values = programValues();
    // The current caption, stripped of its "&", decides the direction: "Chords" applies the chord
    // colour and bold, anything else the text colour without bold.
    const ChordToggle toggle =
        toggleChords(m_cmdQuick->text().remove(u'&'), values.ChordCol, values.TextCol);
    RichTextBox *box = activeBox();
    setSwatch(toggle.colour);
    // Colour and bold are one undo step on the active box's selection, or on what is typed next.
    oneUndoStep(box, [&] {
        box->setSelColor(toggle.colour);
        box->setSelBold(toggle.bold);
    });
    setCaptionFont(m_cmdBold, &QFont::setBold, toggle.bold);
    // The caption flips to the other state, and the focus returns to the words for typing.
    m_cmdQuick->setText(quickCaptionShown(toggle.caption));
    box->setFocus();
}

// A selection that mixes the attribute gets it throughout.
void frmEditSong::toggleAttribute(QPushButton *button,
                                  std::optional<bool> (RichTextBox::*get)() const,
                                  void (RichTextBox::*set)(bool), void (QFont::*caption)(bool))
{
    RichTextBox *box = activeBox();
    // A mixed selection (no value) counts as off, so half-bold text becomes bold throughout on the
    // first click.
    const bool on = !(box->*get)().value_or(false);
    (box->*set)(on);
    setCaptionFont(button, caption, on);
    box->setFocus();
}

void frmEditSong::cmdBold_Click()
{
    toggleAttribute(m_cmdBold, &RichTextBox::SelBold, &RichTextBox::setSelBold, &QFont::setBold);
}

void frmEditSong::cmdItalic_Click()
{
    toggleAttribute(m_cmdItalic, &RichTextBox::SelItalic, &RichTextBox::setSelItalic,
                    &QFont::setItalic);
}

void frmEditSong::cmdUnderline_Click()
{
    toggleAttribute(m_cmdUnderline, &RichTextBox::SelUnderline, &RichTextBox::setSelUnderline,
                    &QFont::setUnderline);
}

void frmEditSong::cmdColour_Click()
{
    // A cancelled dialog changes nothing: over a mixed selection the swatch's colour is only the
    // last one shown, and applying it would turn words into chords.
    const std::optional<int> colour = Prompter::current().colour(m_swatchColour);
    if (!colour)
        return;
    setSwatch(*colour);
    activeBox()->setSelColor(*colour);
}

void frmEditSong::cboFont_Click()
{
    // Index -1 means the typed text matches no entry: no font is applied, but the focus still
    // returns to the words.
    if (m_cboFont->currentIndex() >= 0)
        activeBox()->setSelFontName(m_cboFont->currentText());
    activeBox()->setFocus();
}

void frmEditSong::applySize(const QString &text)
{
    // A text that is not a size is ignored here; cboSize_Validate is the one that reports it.
    if (const auto points = parseFontSize(text))
        activeBox()->setSelFontSize(*points);
}

void frmEditSong::cboSize_Click()
{
    // A click on a listed entry applies that size at once.
    applySize(m_cboSize->currentText());
    activeBox()->setFocus();
}

void frmEditSong::cboSize_Validate()
{
    // The message and the focus moving back to the words would leave the box again.
    if (m_checkingSize)
        return;
    m_checkingSize = true;
    // A valid size is applied; anything else is told, and the default size is both shown and
    // applied, so typing 0 sets the selection to 10 points.
    if (parseFontSize(m_cboSize->currentText())) {
        applySize(m_cboSize->currentText());
    } else {
        tell(QStringLiteral("Invalid Font Size! Please enter a valid font size."),
             QStringLiteral("Invalid Font Size"));
        showSizeText(fontSizeText(DefaultSize));
        activeBox()->setSelFontSize(DefaultSize);
    }
    // What the box now shows is applied; leaving it again applies nothing more.
    m_cboSize->lineEdit()->setModified(false);
    activeBox()->setFocus();
    m_checkingSize = false;
}

bool frmEditSong::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_cmdColour) {
        // The label acts as a button: a mouse release, or Space, Return or Enter, opens the colour
        // dialog, and the event stops there.
        if (type == QEvent::MouseButtonRelease) {
            cmdColour_Click();
            return true;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdColour_Click();
                return true;
            }
        }
        if (type == QEvent::FocusIn || type == QEvent::FocusOut)
            m_cmdColour->setLineWidth(type == QEvent::FocusIn ? 2 : 1);
    }
    if (watched == m_cboSize && type == QEvent::KeyPress) {
        // Enter applies the size and goes no further: it is not OK.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cboSize_Validate();
            return true;
        }
    }
    if (watched == m_cboSize && type == QEvent::FocusOut) {
        // Opening its own list or leaving the program is not leaving the box. A size only shown
        // (the last single size, over a selection of mixed sizes) is not applied.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            m_cboSize->lineEdit()->isModified())
            cboSize_Validate();
    }
    if ((watched == m_rtfWords[0] || watched == m_rtfWords[1]) && type == QEvent::KeyPress) {
        // Tab types into the words; Ctrl+Tab and Ctrl+Shift+Tab leave them.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            // Ctrl+Tab moves forward; Ctrl+Shift+Tab moves back whether it arrives as Backtab or
            // as Tab with Shift.
            focusNextPrevChild(key->key() == Qt::Key_Tab &&
                               !key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    // Every other event goes on to its target as usual.
    return QDialog::eventFilter(watched, event);
}

void frmEditSong::chkDualScreen_Click()
{
    // The new layout also switches the right box's focus policy.
    applyLayout();
}

void frmEditSong::cboKey_Click()
{
    // A key whose root is not one of the notes, such as Unknown Key, leaves both lists as they
    // are.
    if (const auto note = presetNote(m_cboKey->currentText())) {
        SelectComboEntry(m_cboFromKey, *note, -1);
        SelectComboEntry(m_cboToKey, *note, -1);
    }
}

void frmEditSong::cmdTranspose_Click()
{
    // The two notes are read before TransposeWords, which is handed both lists, so the key follows
    // the interval as chosen.
    const QString from = m_cboFromKey->currentText();
    const QString to = m_cboToKey->currentText();
    TransposeWords(m_rtfWords[0], m_rtfWords[1], ChordMarking{programValues().ChordCol},
                   m_cboFromKey, m_cboToKey);
    // The song's key follows its chords; OK stores it, or the user chooses another before.
    // Without the key choice's handler: the transposition lists already stand on the note
    // transposed to, as the key table may spell it otherwise.
    if (const auto key = keyAfterTransposition(m_cboKey->currentText(), from, to))
        m_cboKey->setCurrentIndex(
            m_cboKey->findText(*key, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool frmEditSong::reportProblem(SongProblem problem)
{
    // True when a problem was told and the focus moved to the box to fix; the caller then stops.
    switch (problem) {
    case SongProblem::MissingTitle:
        tell(QStringLiteral("Please enter the title of the song."),
             QStringLiteral("Missing Song Title"));
        m_txtTitle->setFocus();
        return true;
    case SongProblem::MissingWords:
        tell(QStringLiteral("Please enter the words of the song."),
             QStringLiteral("Missing Song Words"));
        m_rtfWords[0]->setFocus();
        return true;
    case SongProblem::None:
        break;
    }
    return false;
}

void frmEditSong::cmdView_Click()
{
    const QString title = normalTitle(m_txtTitle->text());
    // The tidied title is written back, so the user sees what will be stored.
    m_txtTitle->setText(title);
    // Only the left box's plain text counts for Preview's check.
    const SongProblem problem = checkForPreview(title, m_rtfWords[0]->Text());
    if (reportProblem(problem))
        return;
    // Notes are trimmed in the box too; Preview saves nothing, yet hasChanges then sees the tidied
    // title and notes.
    m_txtNotes->setText(m_txtNotes->text().trimmed());
    viewSongAlone(title, m_cboKey->currentText(), m_cboSongStyles->currentText(),
                  wordsForPreview(storedWords(0), storedWords(1)), m_txtNotes->text(),
                  m_details->values(), this);
}

void frmEditSong::cmdOK_Click()
{
    // Nothing to store: a write would count a new revision and could put this copy back over a
    // colleague's save.
    if (!hasChanges()) {
        accept();
        return;
    }
    // The change test runs before tidying, so a title that differs only in case or surrounding
    // spaces still counts as a change and is stored tidied.
    const QString title = normalTitle(m_txtTitle->text());
    m_txtTitle->setText(title);
    const SongProblem problem = checkForSave(title, m_rtfWords[0]->Text(), m_rtfWords[1]->Text());
    if (reportProblem(problem))
        return;
    QLineEdit *wrongDetail = nullptr;
    if (const QString wrong = m_details->check(&wrongDetail); !wrong.isEmpty()) {
        // Checking the details button shows the panel through its toggled signal, so the box at
        // fault can take the focus.
        m_cmdDetails->setChecked(true);
        tell(wrong, QStringLiteral("Song Details"));
        wrongDetail->setFocus();
        return;
    }
    m_txtNotes->setText(m_txtNotes->text().trimmed());
    const QString notes = m_txtNotes->text();
    // The right box's plain text decides whether the right pane is stored at all.
    const QString words = wordsForSave(storedWords(0), storedWords(1), m_rtfWords[1]->Text());

    bool saved = false;
    if (m_editMode == u"ADD") {
        // A new song: id 0 and any revision.
        saved = save(words, notes, 0, AnyRevision);
        if (!saved)
            tell(QStringLiteral("Error adding new song! Error: ") + LastErrorText(),
                 QStringLiteral("Error Adding Song"));
    } else if (m_songId == 0) {
        // Edit found no song: there is nothing to update, and no other song may be overwritten.
        saved = saveAsNewSong(words, notes);
    } else {
        // The revision read on opening makes a change saved elsewhere since then fail with
        // SongChangedElsewhere instead of being overwritten.
        saved = save(words, notes, m_songId, m_revision);
        if (!saved && LastErrorNumber() == SongChangedElsewhere) {
            // Yes overwrites with any revision; No keeps their version and adds these words as a
            // new song, a failure there already told by addAsNewSong; any other answer returns to
            // the editor unsaved.
            switch (askAboutChangesElsewhere()) {
            case QMessageBox::Yes:
                saved = save(words, notes, m_songId, AnyRevision);
                break;
            case QMessageBox::No:
                if (!addAsNewSong(words, notes))
                    return;
                saved = true;
                break;
            default:
                return;
            }
        }
        // Reached also after Yes: a song deleted meanwhile is saved as new, and any other failure
        // is told while the editor stays open.
        if (!saved && LastErrorNumber() == SongNotFound)
            saved = saveAsNewSong(words, notes);
        else if (!saved)
            tell(QStringLiteral("Song could not be edited! Error: ") + LastErrorText(),
                 QStringLiteral("Error Editing Song"));
    }
    if (!saved)
        return;
    accept();
    // Every open library window reloads its songs after the save.
    for (LibraryWindow *window : LibraryWindow::openWindows())
        window->showAllSongs();
}

QMessageBox::StandardButton frmEditSong::askAboutChangesElsewhere()
{
    // Enter goes back to the editor: neither their changes nor these are lost by a slip.
    return Prompter::current().message(
        QStringLiteral("This song was changed by someone else since you opened it. Overwrite "
                       "their changes with yours?\n\nYes overwrites their changes, No saves yours "
                       "as a new song, Cancel goes back to the editor."),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Prompter::Icon::Question,
        QStringLiteral("Song Changed"), QMessageBox::Cancel);
}

bool frmEditSong::save(const QString &words, const QString &notes, int songId, int revision)
{
    // The revision to check against is passed separately, along with the details panel's values.
    const Song song{
        songId, m_txtTitle->text(), m_cboKey->currentText(), words, notes, selectedStyleId(), 0};
    return SaveSongWithDetails(song, m_details->values(), revision, nullptr, nullptr);
}

bool frmEditSong::addAsNewSong(const QString &words, const QString &notes)
{
    // Reports its own failure, so callers only need to stop.
    if (save(words, notes, 0, AnyRevision))
        return true;
    tell(QStringLiteral("Error adding new song! Error: ") + LastErrorText(),
         QStringLiteral("Error Adding Song"));
    return false;
}

bool frmEditSong::saveAsNewSong(const QString &words, const QString &notes)
{
    if (!addAsNewSong(words, notes))
        return false;
    // Only after the add succeeds is the user told the song was saved as new.
    Prompter::current().message(
        QStringLiteral("The song is no longer in the library, so it was saved as a new song."),
        QMessageBox::Ok, Prompter::Icon::Information, QStringLiteral("Song Saved as New"));
    return true;
}

void frmEditSong::reject()
{
    // Escape and closing the window also come here; without changes the dialog closes without
    // asking, and the question defaults to No.
    if (hasChanges() && !Prompter::ask(QStringLiteral("Discard the changes to this song?"),
                                       windowTitle(), QMessageBox::No))
        return;
    QDialog::reject();
}

// Styles.

void frmEditSong::rebuildStyleLists(int selectId, const QString &selectText)
{
    // The editor's own style list and the style filter of every open library window are rebuilt
    // alike, choosing by id or by text.
    FillStyleCombo(m_cboSongStyles, selectId, selectText, true);
    for (LibraryWindow *window : LibraryWindow::openWindows())
        window->rebuildStyleFilter(selectId, selectText);
}

void frmEditSong::cmdStyleAdd_Click()
{
    const QString description = askStyleDescription(QStringLiteral(" Add Song Style"));
    // An empty description means the question was cancelled.
    if (description.isEmpty())
        return;
    if (!AddStyle(description))
        tellStyleError();
    // The lists are rebuilt even after a failed add, choosing the typed description by its text.
    rebuildStyleLists(-1, description);
}

void frmEditSong::cmdStyleEdit_Click()
{
    const int index = m_cboSongStyles->currentIndex();
    // Index 0 and no selection are left alone: only entries from 1 on are edited.
    if (index < 1)
        return;
    const int styleId = m_cboSongStyles->entryData(index);
    // The list shows a long name cut; the whole of it is offered.
    const std::optional<QString> stored = styleDescription(styleId);
    // No value means the read failed; the error is told and nothing is asked.
    if (!stored) {
        tellStyleError();
        return;
    }
    // A style deleted elsewhere has only the list's name left.
    const QString offered = stored->isEmpty() ? m_cboSongStyles->itemText(index) : *stored;
    const QString description = askStyleDescription(QStringLiteral(" Edit Song Style"), offered);
    if (description.isEmpty())
        return;
    if (!UpdateStyle(styleId, description))
        tellStyleError();
    // Rebuilt even after a failed update, with the style chosen again by its id.
    rebuildStyleLists(styleId, {});
}

void frmEditSong::cmdStyleDelete_Click()
{
    const int index = m_cboSongStyles->currentIndex();
    if (index < 1)
        return;
    const std::optional<QString> stored = styleDescription(m_cboSongStyles->entryData(index));
    // Unlike editing, a failed read does not stop deleting: the list's name is shown instead.
    const QString description =
        stored && !stored->isEmpty() ? *stored : m_cboSongStyles->itemText(index);
    if (!confirmStyleDelete(description))
        return;
    if (!DeleteStyle(m_cboSongStyles->entryData(index)))
        tellStyleError();
    // Afterwards the list selects id 0.
    rebuildStyleLists(0, {});
}
