// SPDX-License-Identifier: GPL-3.0-or-later
#include "RichTextBox.h"

#include "Colours.h"
#include "Rtf.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString withCrLf(QString text)
{
    text.replace(QChar::ParagraphSeparator, CrLf);
    text.replace(QChar::LineSeparator, CrLf);
    return text;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
    // Laid out as paper and word processors lay words out, so that a chord placed over its
    // syllable by measure stays there on screen too.
    document()->setUseDesignMetrics(true);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_breaksValid = false; });
    // Qt signals a moved caret and a changed selection apart, often both for one change.
    const auto selectionMoved = [this] {
        const QTextCursor c = textCursor();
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

QString RichTextBox::storedWords(const std::function<void(QTextDocument *)> &toStored) const
{
    // The RTF written is 7-bit ASCII.
    if (!toStored)
        return QString::fromLatin1(TextRTF());
    const std::unique_ptr<QTextDocument> stored(document()->clone());
    // A clone keeps neither the default font nor the margin.
    stored->setDefaultFont(document()->defaultFont());
    stored->setDocumentMargin(document()->documentMargin());
    toStored(stored.get());
    return QString::fromLatin1(writeRtf(stored.get()));
}

bool RichTextBox::setTextRTF(const QByteArray &rtf)
{
    return loadRtf([&] { return readRtf(rtf, document()); });
}

bool RichTextBox::setTextRTF(const QString &rtf, int pointsAdded)
{
    return loadRtf([&] { return readRtf(rtf, document(), pointsAdded); });
}

bool RichTextBox::loadRtf(const std::function<bool()> &read)
{
    // One selection change for the load, after it: the caret's formats changed even when its
    // place did not.
    m_loading = true;
    m_plain.reset();
    const bool ok = read();
    m_loading = false;
    m_breaksValid = false;
    m_lastAnchor = m_lastPosition = -1;
    setTextCursor(QTextCursor(document()));
    return ok;
}

QString RichTextBox::Text() const
{
    QString text;
    text.reserve(docLength() + int(breaks().size()));
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            text += CrLf;
        text += b.text();
    }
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
    return docPos + int(std::lower_bound(b.begin(), b.end(), docPos) - b.begin());
}

int RichTextBox::plainLength() const
{
    return docLength() + int(breaks().size());
}

int RichTextBox::toDoc(int plainPos, bool afterBreak) const
{
    if (plainPos <= 0)
        return 0;
    // Break k (0-based) occupies plain positions b[k] + k (CR) and b[k] + k + 1 (LF).
    const auto &b = breaks();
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
        return b[lo] + (afterBreak ? 1 : 0);
    return std::min(plainPos - before, docLength());
}

std::optional<RichTextBox::PlainSelection> RichTextBox::plainSelection() const
{
    const QTextCursor c = textCursor();
    if (m_plain && m_plain->anchor == c.anchor() && m_plain->position == c.position() &&
        m_plain->characters == document()->characterCount())
        return m_plain;
    return std::nullopt;
}

void RichTextBox::selectPlain(int start, int end)
{
    const int oldStart = SelStart();
    const int oldLength = SelLength();
    QTextCursor c = textCursor();
    const int oldAnchor = c.anchor();
    const int oldPosition = c.position();
    c.setPosition(toDoc(start, false));
    if (end > start)
        c.setPosition(toDoc(end, true), QTextCursor::KeepAnchor);
    const bool docMoved = c.anchor() != oldAnchor || c.position() != oldPosition;
    // Set before the cursor, so that a handler of the selection change reads the new selection.
    m_plain = PlainSelection{start, end, c.anchor(), c.position(), document()->characterCount()};
    setTextCursor(c);
    // Moving within a break leaves the document's cursor where it was: the box says so itself.
    if (!docMoved && (start != oldStart || end - start != oldLength))
        emit SelChange();
}

int RichTextBox::SelStart() const
{
    if (const auto plain = plainSelection())
        return plain->start;
    return toPlain(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int start)
{
    start = std::clamp(start, 0, plainLength());
    selectPlain(start, start);
}

int RichTextBox::SelLength() const
{
    if (const auto plain = plainSelection())
        return plain->end - plain->start;
    const QTextCursor c = textCursor();
    return toPlain(c.selectionEnd()) - toPlain(c.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    const int start = SelStart();
    selectPlain(start, start + std::clamp(length, 0, plainLength() - start));
}

QString RichTextBox::SelText() const
{
    const QTextCursor c = textCursor();
    const QString selected = withCrLf(c.selectedText());
    const auto plain = plainSelection();
    if (!plain)
        return selected;
    // The document's selection holds a whole break where the plain one starts or ends inside it.
    return selected.mid(plain->start - toPlain(c.selectionStart()), plain->end - plain->start);
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor c = textCursor();
    QTextCharFormat format;
    if (c.hasSelection()) {
        // The cursor's own format is that of the last selected character; take the first one's.
        QTextCursor first(document());
        first.setPosition(c.selectionStart() + 1);
        format = first.charFormat();
    } else {
        format = currentCharFormat();
    }
    QString lines = text;
    lines.replace(CrLf, QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(lines, format);
    m_plain.reset();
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
    if (value)
        return value;
    // A selection of paragraph breaks alone: the first break's own format, which the document
    // keeps as the format of the block after it.
    return get(document()->findBlock(start).next().charFormat());
}

void RichTextBox::applyFormat(const QTextCharFormat &format)
{
    // With a selection this formats it; with only the caret, the text typed next.
    mergeCurrentCharFormat(format);
}

std::optional<int> RichTextBox::SelColor() const
{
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
    const qsizetype at = Text().indexOf(text, std::max(start, 0), Qt::CaseInsensitive);
    if (at < 0)
        return -1;
    selectPlain(int(at), int(at + text.size()));
    return int(at);
}

bool RichTextBox::SaveFile(const QString &path, FileType type, QString *error) const
{
    const auto fail = [error](int number, const QString &text) {
        if (error)
            *error = text;
        errno = number;
        return false;
    };
    // The system's own words where it gave a reason, else Qt's.
    const auto failed = [&fail](QSaveFile &file, int number) {
        file.cancelWriting();
        return fail(number, number != 0 ? qt_error_string(number) : file.errorString());
    };
    const auto refuseLink = [&] {
        return fail(ELOOP,
                    QStringLiteral("%1 is a symbolic link; it was not saved over").arg(path));
    };
    // QSaveFile would write to the link's target; the link is refused instead.
    if (QFileInfo(path).isSymLink())
        return refuseLink();
    // QSaveFile refuses a folder without saying why.
    if (QFileInfo(path).isDir())
        return fail(EISDIR, qt_error_string(EISDIR));
    // errno is cleared before each step: a step that fails without a system error leaves it 0.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(file, errno);
    // A link planted since the first look: QSaveFile has already followed it, so give up.
    if (QFileInfo(path).isSymLink()) {
        file.cancelWriting();
        return refuseLink();
    }
    const QByteArray bytes = type == RichText ? TextRTF() : Text().toUtf8();
    // Flushed here: commit() replaces the old file even when its own last flush fails.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file, errno);
    errno = 0;
    if (!file.commit())
        return fail(errno, errno != 0 ? qt_error_string(errno) : file.errorString());
    return true;
}

int RichTextBox::BackColor() const
{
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
    QTextEdit::focusInEvent(event);
    emit GotFocus();
}

void RichTextBox::mousePressEvent(QMouseEvent *event)
{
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
