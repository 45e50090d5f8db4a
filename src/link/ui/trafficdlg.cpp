#include "trafficdlg.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

constexpr int AnimationFrames = 24;
constexpr int AnimationInterval = 50; // ms

void DrawFolder(QPainter& p, const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top() + 6);
    path.lineTo(r.left() + r.width() * 0.35, r.top() + 6);
    path.lineTo(r.left() + r.width() * 0.45, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    p.drawPath(path);
}

} // namespace

TFrmTraffic::TFrmTraffic(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTraffic"));
    setWindowTitle(QStringLiteral("Load Settings from Instrument"));
    // The transfer ends by itself or by Cancel. Title and close only: a dialog that asks for no
    // title-bar button at all gets every window function from the X11 window hints, and window
    // managers then draw minimise and maximise. Closing it is Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    // The caption again inside: some window managers show small dialogs without a title.
    LblCaption = new QLabel(this);
    LblCaption->setObjectName(QStringLiteral("LblCaption"));
    LblCaption->setAlignment(Qt::AlignCenter);
    Animate = new TTransferAnimation(this);
    Animate->setObjectName(QStringLiteral("Animate"));
    PBprogress = new QProgressBar(this);
    PBprogress->setObjectName(QStringLiteral("PBprogress"));
    PBprogress->setRange(0, 0);
    PBprogress->setTextVisible(false);
    PBprogress->setMinimumWidth(300);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmTraffic::btnCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblCaption);
    layout->addWidget(Animate, 0, Qt::AlignHCenter);
    layout->addWidget(PBprogress);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmTraffic::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
    LblCaption->setText(caption);
    // Wide enough for the caption in the title bar, beside the window manager's buttons.
    QFont title = font();
    title.setBold(true);
    PBprogress->setMinimumWidth(std::max(300, QFontMetrics(title).horizontalAdvance(caption) + TitleBarRoom));
}

TBatchTransfer::TResult TFrmTraffic::RunTransfer(TBatchTransfer& transfer, const QString& caption)
{
    SetCaption(caption);
    FTransfer = &transfer;
    PBprogress->setRange(0, std::max(transfer.ProgressMaximum(), 1));
    PBprogress->setValue(0);
    const auto progress =
        connect(&transfer, &TBatchTransfer::ProgressChanged, this, [this](int value, int maximum) {
            PBprogress->setRange(0, std::max(maximum, 1));
            PBprogress->setValue(value);
        });
    const auto finished =
        connect(&transfer, &TBatchTransfer::Finished, this, [this](TBatchTransfer::TResult r) {
            done(r == TBatchTransfer::TResult::Ok ? QDialog::Accepted : QDialog::Rejected);
        });
    adjustSize();
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Animate->Play();
    exec();
    Animate->Stop();
    disconnect(progress);
    disconnect(finished);
    // Closed some other way (the application ends): the transfer goes with it.
    transfer.Cancel();
    FTransfer = nullptr;
    // The caller tells how it ended: it knows which setting the failure was at.
    return transfer.Result();
}

void TFrmTraffic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Cancel is the only control; styles draw a button's focus only once the keyboard has moved it.
    btnCancel->setFocus(Qt::TabFocusReason);
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (FTransfer && FTransfer->Result() != TBatchTransfer::TResult::Running)
        FTransfer->Start();
}

void TFrmTraffic::btnCancelClick()
{
    if (FTransfer)
        FTransfer->Cancel();
    else
        QDialog::reject();
}

void TFrmTraffic::reject()
{
    btnCancelClick();
}

// ---------------------------------------------------------------------------------------

TTransferAnimation::TTransferAnimation(QWidget* parent) : QWidget(parent)
{
    FTimer = new QTimer(this);
    FTimer->setInterval(AnimationInterval);
    connect(FTimer, &QTimer::timeout, this, [this] {
        FFrame = (FFrame + 1) % AnimationFrames;
        update();
    });
    setFixedSize(sizeHint());
}

void TTransferAnimation::Play()
{
    FFrame = 0;
    FTimer->start();
}

void TTransferAnimation::Stop()
{
    FTimer->stop();
    update();
}

bool TTransferAnimation::Active() const
{
    return FTimer->isActive();
}

void TTransferAnimation::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF from(8, 20, 48, 34);
    const QRectF to(width() - 56, 20, 48, 34);
    DrawFolder(p, from);
    DrawFolder(p, to);
    if (!Active())
        return;
    // The sheet rises out of one folder, arcs over and drops into the other.
    const double t = double(FFrame) / (AnimationFrames - 1);
    const double x = from.center().x() + t * (to.center().x() - from.center().x()) - 9;
    const double y = 22 - 20 * 4 * t * (1 - t);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.save();
    p.translate(x + 9, y + 11);
    p.rotate(-20 + 40 * t);
    p.drawRect(QRectF(-9, -11, 18, 22));
    for (int line = 0; line < 4; ++line)
        p.drawLine(QPointF(-6, -7 + 4 * line), QPointF(6, -7 + 4 * line));
    p.restore();
}
