#include "passcode.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

TFrmPasscode::TFrmPasscode(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPasscode"));
    setWindowTitle(QStringLiteral("Enter Passcode"));
    // Title and close only: a dialog that asks for no title-bar button at all gets every window
    // function from the X11 window hints, and window managers then draw minimise and maximise.
    // Closing it is Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    EdtPasscode = new QLineEdit(this);
    EdtPasscode->setObjectName(QStringLiteral("EdtPasscode"));
    EdtPasscode->setEchoMode(QLineEdit::Password);
    EdtPasscode->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    EdtPasscode->setMaxLength(MaxDigits);
    // The key filter drops what is typed; the validator also keeps pasted text to digits.
    EdtPasscode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), EdtPasscode));
    EdtPasscode->installEventFilter(this);
    EdtPasscode->setMinimumWidth(160);
    BtnOk = new QPushButton(QStringLiteral("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* label = new QLabel(QStringLiteral("&Passcode:"), this);
    label->setBuddy(EdtPasscode);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(EdtPasscode, 0, 1, 1, 2);
    layout->addWidget(BtnOk, 1, 1);
    layout->addWidget(BtnCancel, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(EdtPasscode, BtnOk);
    setTabOrder(BtnOk, BtnCancel);
}

std::optional<QByteArray> TFrmPasscode::AskPasscode()
{
    EdtPasscode->clear();
    EdtPasscode->setFocus();
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return EdtPasscode->text().toLatin1();
}

// EdtPasscodeKeyPress: digits and control characters (backspace, Enter) pass, nothing else.
bool TFrmPasscode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtPasscode && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text[0].unicode() >= 32 && !text[0].isDigit())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
