#include "NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TNumEdit::ContentChanged);
}

bool TNumEdit::Converts(double& value) const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = editType == dtFloat ? locale.toDouble(text(), &ok) : locale.toInt(text(), &ok);
    return ok;
}

double TNumEdit::Value() const
{
    double value = 0;
    return Converts(value) ? value : MinReal;
}

bool TNumEdit::IsValid() const
{
    double x = 0;
    if (!Converts(x))
        return false;
    const bool aboveMin = MinInclusive ? x >= MinReal : x > MinReal;
    const bool belowMax = MaxInclusive ? x <= MaxReal : x < MaxReal;
    return aboveMin && belowMax;
}

void TNumEdit::Check()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Text, IsValid() ? ColorOK : ColorError);
    setPalette(colours);
}

// The first change only fills the edit with its starting value; later ones are typing.
void TNumEdit::ContentChanged()
{
    if (!FArmed) {
        FArmed = true;
        return;
    }
    Check();
}

bool TNumEdit::AcceptsChar(QChar c) const
{
    if (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-'))
        return true;
    if (editType != dtFloat)
        return false;
    return QString(c) == QLocale().decimalPoint() || c == QLatin1Char('e') || c == QLatin1Char('E');
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Editing keys and dialog keys (Tab, Enter, Esc) carry no printable text. A character
    // with Alt, Ctrl or Meta held is a shortcut (Alt+5, Ctrl+.) and never goes into the
    // box, whatever it is: the edit itself would insert Alt+5 as "5".
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    if (printable && !AcceptsChar(typed.at(0))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a popup does not leave the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Check();
    if (IsValid())
        return;
    const QWidget* next = QApplication::focusWidget();
    if (next && next->property("tag").isValid() && next->property("tag").toInt() == CancelTag)
        return;
    RefuseExit();
}

void TNumEdit::RefuseExit()
{
    // After the focus change has finished: put the focus back, then let the owner complain.
    FRefusalPending = true;
    QTimer::singleShot(0, this, [this] {
        FRefusalPending = false;
        if (!isVisible())
            return;
        setFocus(Qt::OtherFocusReason);
        emit OnExitError();
    });
}
