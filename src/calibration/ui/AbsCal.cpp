#include "AbsCal.h"

#include "DialogService.h"
#include "ValueText.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TFrmAbsCal::TFrmAbsCal(std::function<char()> separator, QWidget* parent)
    // Title and close only: a dialog that asks for no title-bar button at all gets every window
    // function from the X11 window hints, and window managers then draw minimise and maximise.
    // Closing it is Cancel.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      FSeparator(std::move(separator))
{
    setObjectName(QStringLiteral("FrmAbsCal"));
    setWindowTitle(QStringLiteral("Absolute mV/V Calibration"));
    lblAbsPrompt = new QLabel(this);
    lblAbsPrompt->setObjectName(QStringLiteral("lblAbsPrompt"));
    // Wide enough for the title in the title bar, beside the window manager's buttons.
    QFont title = font();
    title.setBold(true);
    lblAbsPrompt->setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + TitleBarRoom);
    EdtAbsMV = new TNumberKeysEdit(this);
    EdtAbsMV->setObjectName(QStringLiteral("EdtAbsMV"));
    EdtAbsMV->setAlignment(Qt::AlignRight);
    EdtAbsMV->setMaximumWidth(110);
    auto* units = new QLabel(QStringLiteral("mV/V"), this);
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setAutoDefault(false);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblAbsPrompt, 0, 0, 1, 3);
    layout->addWidget(EdtAbsMV, 1, 0, 1, 2);
    layout->addWidget(units, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons, 2, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    EdtAbsMV->OnEnter = [this] { EdtAbsMVKeyPress(); };
    EdtAbsMV->OnExit = [this] { EdtAbsMVExit(); };
}

bool TFrmAbsCal::EnterSignal(const QString& prompt, QByteArray& text)
{
    lblAbsPrompt->setText(prompt);
    EdtAbsMV->setText(QString::fromLatin1(text));
    EdtAbsMV->selectAll();
    EdtAbsMV->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    // Left with OK straight from the box: the text still gets its four decimals.
    Normalise();
    text = EdtAbsMV->text().toLatin1();
    return true;
}

void TFrmAbsCal::Normalise()
{
    const char separator = FSeparator ? FSeparator() : '.';
    EdtAbsMV->setText(QString::fromLatin1(NormaliseDecimals(EdtAbsMV->text().toLatin1(), Places, separator)));
}

void TFrmAbsCal::EdtAbsMVKeyPress()
{
    Normalise();
}

void TFrmAbsCal::EdtAbsMVExit()
{
    Normalise();
    const qint32 value = TextToCounts(EdtAbsMV->text().toLatin1());
    if (value < -Limit || value > Limit)
        // After the focus change has finished, so the box does not open inside it.
        QTimer::singleShot(0, this, [this] { WarnOutOfRange(); });
}

void TFrmAbsCal::WarnOutOfRange()
{
    if (!isVisible())
        return;
    const char separator = FSeparator ? FSeparator() : '.';
    kx::dialogs().showError(QStringLiteral("Out of Range: (%1 to %2)")
                                .arg(QString::fromLatin1(CountsToText(-Limit, Places, separator)),
                                     QString::fromLatin1(CountsToText(Limit, Places, separator))));
    EdtAbsMV->setFocus();
}
