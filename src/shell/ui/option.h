#pragma once
// TfrmOptions edits the two response time-outs (serial and TCP) in seconds and whether a
// write of the settings asks first, and marks the first run as done whenever it closes.
#include <QDialog>

class QCheckBox;
class QPushButton;
class TNumEdit;
class TdatViewer;

class TfrmOptions : public QDialog
{
    Q_OBJECT
public:
    static constexpr int CancelTag = 1234567890;

    explicit TfrmOptions(TdatViewer& dat, QWidget* parent = nullptr);

    // A stored time-out (tenths of a second) as the shortest decimal text of seconds, with
    // the system's decimal separator: 20 gives "2", 5 gives "0.5".
    static QString TimeoutText(int tenths);
    // Seconds to tenths, rounded to the nearest integer with halves to the even neighbour.
    static int TimeoutTenths(double seconds);

    TNumEdit* edtSerialTimeout;
    TNumEdit* edtTCPTimeout;
    QCheckBox* CkBConfirmWrite; // show what a write will change and ask first
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

    // Every way of closing (Ok, Cancel, Esc, the close box) passes here.
    void done(int result) override;

private:
    TNumEdit* BuildTimeoutEdit(const char* name);
    void BtnOkClick();
    void edtSerialTimeoutExitError();

    TdatViewer& FDat;
};
