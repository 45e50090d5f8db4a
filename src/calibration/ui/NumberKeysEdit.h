#pragma once
// TNumberKeysEdit: a box for a typed number: printable characters that cannot belong to a
// number never appear, and Enter is handed to the owner instead of closing a dialog.
#include <QLineEdit>
#include <functional>

class TNumberKeysEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Control characters, space, "+", ",", "-", "." and digits.
    static bool KeepsKey(QChar c);

    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Every key that reaches the box, before it takes effect.
    std::function<void()> OnKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
