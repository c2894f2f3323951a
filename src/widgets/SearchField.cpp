// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchField.h"

#include <QKeyEvent>
#include <QShortcut>

namespace {

// Wide enough for a few words at the toolbar's font.
constexpr int FieldWidthCharacters = 24;

} // namespace

// The shortcut is parented to window and set to WindowShortcut, so Ctrl+F fires while any widget
// in that window has focus, not only this field; selectAll lets typing replace the previous search
// at once.
SearchField::SearchField(QWidget *window, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("txtSearch"));
    setPlaceholderText(QStringLiteral("Search songs"));
    setClearButtonEnabled(true);
    setFixedWidth(fontMetrics().averageCharWidth() * FieldWidthCharacters);
    auto *find = new QShortcut(QKeySequence::Find, window);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        setFocus(Qt::ShortcutFocusReason);
        selectAll();
    });
}

void SearchField::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape is taken here and not passed on; Escape with any modifier, and every
    // other key, goes to the line edit as usual.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clear();
        emit escaped();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
