/*
 * Sorts key presses into three outcomes: a printable character with Alt, Ctrl or Meta is left to
 * the parent, Enter and characters that KeepsKey refuses are swallowed, and the rest reach
 * QLineEdit.
 */
#include "NumberKeysEdit.h"

#include <QKeyEvent>

bool TNumberKeysEdit::KeepsKey(QChar c)
{
    return c.unicode() < 32 || c == u' ' || c == u'+' || c == u',' || c == u'-' || c == u'.' ||
           (c >= u'0' && c <= u'9');
}

void TNumberKeysEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    // A character with Alt, Ctrl or Meta held is a shortcut (Alt+5), never text for the box.
    if (!text.isEmpty() && text.front().isPrint() &&
        (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    // Judged by the first character of the text, so keys without text, such as the arrows, are not
    // dropped.
    const bool dropped = !enter && !text.isEmpty() && !KeepsKey(text.front());
    if (enter && OnEnter)
        OnEnter();
    // Runs after OnEnter, and for a dropped letter too.
    if (OnKey)
        OnKey();
    if (enter || dropped) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumberKeysEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit)
        OnExit();
}
