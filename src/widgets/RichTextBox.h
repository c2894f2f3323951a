// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <vector>

// The rich-text box the song windows edit, show, print and export words through.
//
// Positions: SelStart, SelLength, Find and the text written through setSelText count characters
// of Text(), the plain text, where every line break (paragraph end or line break inside a
// paragraph) is the two characters CR LF. Every position from 0 to the length of Text() can be
// selected, the one between a CR and its LF too: a selection set by setSelStart, setSelLength or
// Find reads back (SelStart, SelLength, SelText) exactly as set, and SelText is always the same
// characters of Text(). So a text holding "\r\n" inserted at 0 and then selected from 0 by its own
// length covers exactly that text, and Find("\ncd") selects from the LF it found.
// The document holds each break as one character: a selection holding either half of a break
// holds the whole break there, so formatting and setSelText act on the whole break, and a caret
// between CR and LF stands, and inserts, before the break.
//
// Colours are 0x00BBGGRR. A selection attribute that differs across the selected characters reads
// as no value; with an empty selection it reads the format that text typed next would take.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QByteArray TextRTF() const;
    // The words as the library stores them: TextRTF as text. toStored, when given, changes a copy
    // of the document first (the editor shows the display colours and stores the song's own).
    QString storedWords(const std::function<void(QTextDocument *)> &toStored = {}) const;
    // Returns false when the bytes held no RTF at all; they are then shown as plain text.
    bool setTextRTF(const QByteArray &rtf);
    // The same for RTF kept as text (stored words): characters outside ASCII are taken as such.
    // pointsAdded is added to every size the RTF gives (not to plain text).
    bool setTextRTF(const QString &rtf, int pointsAdded = 0);
    QString Text() const;

    int SelStart() const;
    // Moves the caret there with nothing selected (clamped to the text).
    void setSelStart(int start);
    int SelLength() const;
    // Selects length characters from SelStart (clamped to the end of the text).
    void setSelLength(int length);
    QString SelText() const;
    // Replaces the selection (or inserts at the caret); the new text takes the format of the first
    // replaced character. CR LF, CR and LF each become one line break. The caret ends after it.
    void setSelText(const QString &text);

    std::optional<int> SelColor() const;
    void setSelColor(int colour);
    std::optional<bool> SelBold() const;
    void setSelBold(bool bold);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool italic);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool underline);
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString &name);
    std::optional<double> SelFontSize() const;
    void setSelFontSize(double points);

    // Searches from start to the end ignoring case; selects the match and returns its start, or -1.
    int Find(const QString &text, int start = 0);

    enum FileType
    {
        RichText,
        PlainText
    };
    // Plain text is written as UTF-8. The file is replaced whole or not at all: a failed save
    // leaves the file that was there as it was. A symbolic link at path is refused and left as it
    // is, and so is what it points to. Returns false when the file was not saved, with the
    // system's error text in error (when given) and its number in errno (ELOOP for a link).
    bool SaveFile(const QString &path, FileType type = RichText, QString *error = nullptr) const;

    int BackColor() const;
    void setBackColor(int colour);
    QString BaseFontName() const;
    void setBaseFontName(const QString &name);
    double BaseFontSize() const;
    void setBaseFontSize(double points);

signals:
    void GotFocus();
    void Click();
    // keyCode is Qt's (Qt::Key); shift adds up 1 Shift, 2 Ctrl, 4 Alt. Raised before the box
    // handles the key, and for a modifier key pressed alone too.
    void KeyDown(int keyCode, int shift);
    void SelChange();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Around a read into the document: the box's own state reset for the new text.
    bool loadRtf(const std::function<bool()> &read);

    // A selection in plain positions, with the document's state it was set in.
    struct PlainSelection
    {
        int start;
        int end;
        int anchor;
        int position;
        int characters;
    };

    // Document positions of the line breaks, in order; rebuilt after each change of the text.
    const std::vector<int> &breaks() const;
    int toPlain(int docPos) const;
    // A plain position between CR and LF maps to the break itself, or past it with afterBreak.
    int toDoc(int plainPos, bool afterBreak) const;
    int docLength() const;
    int plainLength() const;
    // The selection last set in plain positions, while the document's cursor and text are still as
    // it left them (the user has not moved the caret, nothing was typed).
    std::optional<PlainSelection> plainSelection() const;
    void selectPlain(int start, int end);
    // Calls get on the format of every run in the selection; no value when two runs differ.
    template <typename T, typename Get> std::optional<T> selectionValue(Get get) const;
    void applyFormat(const QTextCharFormat &format);
    int colourOf(const QTextCharFormat &format) const;
    QString fontNameOf(const QTextCharFormat &format) const;
    double fontSizeOf(const QTextCharFormat &format) const;
    bool boldOf(const QTextCharFormat &format) const;

    mutable std::vector<int> m_breaks;
    mutable bool m_breaksValid = false;
    std::optional<PlainSelection> m_plain;
    int m_lastAnchor = 0;
    int m_lastPosition = 0;
    bool m_loading = false;
};
