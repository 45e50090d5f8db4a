#pragma once
// TFrmTraffic: the batch transfer's window: caption, progress bar, a copying animation and
// Cancel, kept above the main window while the transfer runs. The transfer itself is
// TBatchTransfer; this only shows it.
#include "BatchTransfer.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TTransferAnimation;

class TFrmTraffic : public QDialog
{
    Q_OBJECT

public:
    // Room beside a caption for the window manager's icon and buttons in the title bar.
    static constexpr int TitleBarRoom = 120;

    explicit TFrmTraffic(QWidget* parent = nullptr);

    // Shows the dialog modally while the transfer runs and returns how it ended; the
    // transfer starts when the dialog becomes active. It shows no box of its own: a failure
    // is for the caller to tell.
    TBatchTransfer::TResult RunTransfer(TBatchTransfer& transfer, const QString& caption);
    // The caption in the title bar and inside, the dialog wide enough for it.
    void SetCaption(const QString& caption);

    QLabel* LblCaption;
    QProgressBar* PBprogress;
    TTransferAnimation* Animate;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Escape cancels the transfer like the button

private:
    void btnCancelClick();

    TBatchTransfer* FTransfer = nullptr;
};

// Paper sheets flying from one folder to another while a transfer runs.
class TTransferAnimation : public QWidget
{
    Q_OBJECT

public:
    explicit TTransferAnimation(QWidget* parent = nullptr);
    void Play();
    void Stop();
    bool Active() const;
    QSize sizeHint() const override { return {272, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* FTimer; // child
    int FFrame = 0;
};
