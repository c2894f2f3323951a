/*
 * Wraps a QTextEdit in a plain-text position model where each line break counts as two characters,
 * CR LF, while the document counts it as one. Conversion in both directions uses m_breaks, a
 * sorted list of the breaks' document positions that breaks() rebuilds lazily after any change of
 * the content. Selection attribute getters scan the format runs under the selection through
 * selectionValue and read as no value when runs disagree. Setters merge a one-property format into
 * the selection or the caret format. RTF passes through readRtf and writeRtf, and colours through
 * toWinColour and fromWinColour. Focus, click, key and deduplicated selection events are re-raised
 * as signals.
 */
#include "RichTextBox.h"

#include "Colours.h"
#include "Rtf.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// QTextCursor::selectedText gives paragraph ends as U+2029 and soft breaks as U+2028; each becomes
// CR LF so SelText counts match Text().
QString withCrLf(QString text)
{
    text.replace(QChar::ParagraphSeparator, CrLf);
    text.replace(QChar::LineSeparator, CrLf);
    return text;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    // Any edit marks the break cache stale; breaks() rebuilds it on its next call, not here.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_breaksValid = false; });
    // Qt signals a moved caret and a changed selection apart, often both for one change.
    const auto selectionMoved = [this] {
        const QTextCursor c = textCursor();
        // The second signal of a pair sees the anchor and position already stored and emits
        // nothing; signals raised while a load is parsing are dropped.
        if (m_loading || (c.anchor() == m_lastAnchor && c.position() == m_lastPosition))
            return;
        m_lastAnchor = c.anchor();
        m_lastPosition = c.position();
        emit SelChange();
    };
    connect(this, &QTextEdit::selectionChanged, this, selectionMoved);
    connect(this, &QTextEdit::cursorPositionChanged, this, selectionMoved);
}

QByteArray RichTextBox::TextRTF() const
{
    return writeRtf(document());
}

bool RichTextBox::setTextRTF(const QByteArray &rtf)
{
    // One selection change for the load, after it: the caret's formats changed even when its
    // place did not.
    m_loading = true;
    const bool ok = readRtf(rtf, document());
    m_loading = false;
    // Cleared here as well as by contentsChanged, so the cache is rebuilt after the load.
    m_breaksValid = false;
    // -1 never equals a real position, so the next signal is not filtered out as unchanged.
    m_lastAnchor = m_lastPosition = -1;
    setTextCursor(QTextCursor(document()));
    return ok;
}

QString RichTextBox::Text() const
{
    QString text;
    // Each break is one document character but two plain ones, so this is the plain length.
    // Example: "ab", a paragraph end, then "c" has docLength 4 and one break, giving 5 for
    // "ab\r\nc".
    text.reserve(docLength() + int(breaks().size()));
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            text += CrLf;
        text += b.text();
    }
    // Soft breaks inside a paragraph stay U+2028 in block text until here.
    text.replace(QChar::LineSeparator, CrLf);
    return text;
}

const std::vector<int> &RichTextBox::breaks() const
{
    if (m_breaksValid)
        return m_breaks;
    m_breaks.clear();
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        for (qsizetype i = text.indexOf(QChar::LineSeparator); i >= 0;
             i = text.indexOf(QChar::LineSeparator, i + 1))
            m_breaks.push_back(b.position() + int(i));
        // The last block's separator is the document's closing one, not text, so it is not a
        // break. Example: blocks "ab" (position 0, length 3) and "c" give breaks {2}.
        if (b.next().isValid())
            m_breaks.push_back(b.position() + b.length() - 1);
    }
    m_breaksValid = true;
    return m_breaks;
}

int RichTextBox::docLength() const
{
    // The document always ends in one paragraph separator that is not part of the text.
    return document()->characterCount() - 1;
}

int RichTextBox::toPlain(int docPos) const
{
    const auto &b = breaks();
    // lower_bound counts breaks strictly before docPos, and each adds one plain character. With
    // breaks {2}: doc 2 gives 2 (before the CR), doc 3 gives 4 (after the LF).
    return docPos + int(std::lower_bound(b.begin(), b.end(), docPos) - b.begin());
}

int RichTextBox::toDoc(int plainPos) const
{
    if (plainPos <= 0)
        return 0;
    // Break k (0-based) occupies plain positions b[k] + k (CR) and b[k] + k + 1 (LF).
    const auto &b = breaks();
    // Counts breaks whose LF lies before plainPos, since break k ends at plain b[k] + k + 2. With
    // breaks {2}: plain 4 leaves one break before and maps to doc 3; plain 3, between CR and LF,
    // maps to 2; plain 2 maps to 2.
    size_t lo = 0, hi = b.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (b[mid] + int(mid) + 2 <= plainPos)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int before = int(lo);
    if (lo < b.size() && plainPos == b[lo] + before + 1)
        return b[lo];
    // Positions past the end land on the end of the text.
    return std::min(plainPos - before, docLength());
}

int RichTextBox::SelStart() const
{
    return toPlain(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(toDoc(start));
    setTextCursor(c);
}

int RichTextBox::SelLength() const
{
    const QTextCursor c = textCursor();
    // Both ends are converted, so each selected break counts two.
    return toPlain(c.selectionEnd()) - toPlain(c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The anchor goes to the start, so a selection made backwards becomes a forward one; a
    // negative length selects nothing.
    c.setPosition(toDoc(toPlain(start) + std::max(length, 0)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const
{
    return withCrLf(textCursor().selectedText());
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor c = textCursor();
    QTextCharFormat format;
    if (c.hasSelection()) {
        // The cursor's own format is that of the last selected character; take the first one's.
        QTextCursor first(document());
        // charFormat reads the character before the cursor, so start + 1 gives the first selected
        // character.
        first.setPosition(c.selectionStart() + 1);
        format = first.charFormat();
    } else {
        format = currentCharFormat();
    }
    QString lines = text;
    // CR LF is replaced first so it becomes one line and not two; insertText then turns each "\n"
    // into a new paragraph.
    lines.replace(CrLf, QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(lines, format);
    setTextCursor(c);
}

int RichTextBox::colourOf(const QTextCharFormat &format) const
{
    // Text without a colour of its own is drawn in the default black.
    return format.hasProperty(QTextFormat::ForegroundBrush)
               ? toWinColour(format.foreground().color())
               : 0;
}

QString RichTextBox::fontNameOf(const QTextCharFormat &format) const
{
    // The families list comes first, then the single family property, then the document default
    // for text with neither.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        return families.first();
    if (format.hasProperty(QTextFormat::FontFamily))
        return format.stringProperty(QTextFormat::FontFamily);
    return document()->defaultFont().family();
}

double RichTextBox::fontSizeOf(const QTextCharFormat &format) const
{
    return format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                          : document()->defaultFont().pointSizeF();
}

bool RichTextBox::boldOf(const QTextCharFormat &format) const
{
    // Only weights from QFont::Bold up read as bold, so DemiBold reads false.
    return format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::Bold
                                                       : document()->defaultFont().bold();
}

template <typename T, typename Get> std::optional<T> RichTextBox::selectionValue(Get get) const
{
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return get(currentCharFormat());
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    std::optional<T> value;
    // Runs ending at or before start are skipped and the walk stops at the first run starting at
    // or after end. Example: bold "ab" and plain "cd" selected together give no value at the first
    // mismatch.
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start)
                continue;
            if (f.position() >= end)
                break;
            const T v = get(f.charFormat());
            if (!value)
                value = v;
            else if (*value != v)
                return std::nullopt;
        }
    }
    // A selection of line breaks alone has no run of its own: read it like the caret.
    return value ? value : std::optional<T>(get(c.charFormat()));
}

void RichTextBox::applyFormat(const QTextCharFormat &format)
{
    // With a selection this formats it; with only the caret, the text typed next.
    mergeCurrentCharFormat(format);
}

std::optional<int> RichTextBox::SelColor() const
{
    // Colours compare as 0x00BBGGRR integers, and runs without a colour read as 0.
    return selectionValue<int>([this](const QTextCharFormat &f) { return colourOf(f); });
}

void RichTextBox::setSelColor(int colour)
{
    QTextCharFormat f;
    f.setForeground(fromWinColour(colour));
    applyFormat(f);
}

std::optional<bool> RichTextBox::SelBold() const
{
    return selectionValue<bool>([this](const QTextCharFormat &f) { return boldOf(f); });
}

void RichTextBox::setSelBold(bool bold)
{
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    applyFormat(f);
}

std::optional<bool> RichTextBox::SelItalic() const
{
    // An unset italic or underline property reads as false.
    return selectionValue<bool>([](const QTextCharFormat &f) { return f.fontItalic(); });
}

void RichTextBox::setSelItalic(bool italic)
{
    QTextCharFormat f;
    f.setFontItalic(italic);
    applyFormat(f);
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return selectionValue<bool>([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

void RichTextBox::setSelUnderline(bool underline)
{
    QTextCharFormat f;
    f.setFontUnderline(underline);
    applyFormat(f);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    return selectionValue<QString>([this](const QTextCharFormat &f) { return fontNameOf(f); });
}

void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat f;
    f.setFontFamilies({name});
    applyFormat(f);
}

std::optional<double> RichTextBox::SelFontSize() const
{
    return selectionValue<double>([this](const QTextCharFormat &f) { return fontSizeOf(f); });
}

void RichTextBox::setSelFontSize(double points)
{
    // A size of zero or less changes nothing.
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    applyFormat(f);
}

int RichTextBox::Find(const QString &text, int start)
{
    if (text.isEmpty())
        return -1;
    // Searching Text() makes the result a plain position, the unit setSelStart takes; a negative
    // start searches from 0.
    const qsizetype at = Text().indexOf(text, std::max(start, 0), Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    setSelStart(int(at));
    // The length is in plain characters, so a match that spans a CR LF is selected whole.
    setSelLength(int(text.size()));
    return int(at);
}

bool RichTextBox::SaveFile(const QString &path, FileType type) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = type == RichText ? TextRTF() : Text().toUtf8();
    // Success needs every byte written and flushed; QFile closes the file when it goes out of
    // scope.
    return file.write(bytes) == bytes.size() && file.flush();
}

int RichTextBox::BackColor() const
{
    // The background is the palette's Base role, the colour behind the text.
    return toWinColour(palette().color(QPalette::Base));
}

void RichTextBox::setBackColor(int colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, fromWinColour(colour));
    setPalette(p);
}

QString RichTextBox::BaseFontName() const
{
    return document()->defaultFont().family();
}

void RichTextBox::setBaseFontName(const QString &name)
{
    QFont f = document()->defaultFont();
    f.setFamilies({name});
    // Only text without a family of its own follows the default; fontNameOf falls back to it.
    document()->setDefaultFont(f);
}

double RichTextBox::BaseFontSize() const
{
    return document()->defaultFont().pointSizeF();
}

void RichTextBox::setBaseFontSize(double points)
{
    if (points <= 0)
        return;
    QFont f = document()->defaultFont();
    f.setPointSizeF(points);
    document()->setDefaultFont(f);
}

void RichTextBox::focusInEvent(QFocusEvent *event)
{
    // The base handler runs first, so focus has arrived when GotFocus handlers run.
    QTextEdit::focusInEvent(event);
    emit GotFocus();
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
    // The base handler runs first, so the caret has moved to the click when Click is raised.
    QTextEdit::mousePressEvent(event);
    emit Click();
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    const int shift = (m.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                      (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
                      (m.testFlag(Qt::AltModifier) ? 4 : 0);
    emit KeyDown(event->key(), shift);
    QTextEdit::keyPressEvent(event);
}
