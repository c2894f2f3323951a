#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>
#include <optional>
#include <vector>

// The rich-text box the song windows edit, show, print and export words through.
//
// Positions: SelStart, SelLength, Find and the text written through setSelText count characters
// of Text(), the plain text, where every line break (paragraph end or line break inside a
// paragraph) is the two characters CR LF. So a text holding "\r\n" inserted at 0 and then
// selected from 0 by its own length covers exactly that text. A position between the CR and the
// LF of a break counts as the position before the break.
//
// Colours are 0x00BBGGRR. A selection attribute that differs across the selected characters reads
// as no value; with an empty selection it reads the format that text typed next would take.
class RichTextBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextBox(QWidget *parent = nullptr);

    QByteArray TextRTF() const;
    // Returns false when the bytes held no RTF at all; they are then shown as plain text.
    bool setTextRTF(const QByteArray &rtf);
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
    // Plain text is written as UTF-8. Returns false when the file could not be written.
    bool SaveFile(const QString &path, FileType type = RichText) const;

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
    // Document positions of the line breaks, in order; rebuilt after each change of the text.
    const std::vector<int> &breaks() const;
    int toPlain(int docPos) const;
    int toDoc(int plainPos) const;
    int docLength() const;
    // Calls get on the format of every run in the selection; no value when two runs differ.
    template <typename T, typename Get> std::optional<T> selectionValue(Get get) const;
    void applyFormat(const QTextCharFormat &format);
    int colourOf(const QTextCharFormat &format) const;
    QString fontNameOf(const QTextCharFormat &format) const;
    double fontSizeOf(const QTextCharFormat &format) const;
    bool boldOf(const QTextCharFormat &format) const;

    mutable std::vector<int> m_breaks;
    mutable bool m_breaksValid = false;
    int m_lastAnchor = 0;
    int m_lastPosition = 0;
    bool m_loading = false;
};
