#pragma once
// TCalibrationPage: the Calibration page: zero and span, direct mV/V, linearisation, backup
// and restore, and the panel pnlDispCal that holds the page's front-panel mimic. Its layout
// follows the weighing mode; its buttons run the calibration actions.
#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCalibrationBackup;
class TCalibrationFrame;
class TCalibrationReport;
class TDirectCalibration;
class TFrmAbsCal;
class TLinearisation;
class TNumberKeysEdit;
class TZeroSpanCalibration;
class TdataM90;

class TCalibrationPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DirectMode = 3;        // the weighing mode "Direct"
    static constexpr int PanelRatioWidth = 140; // the panel picture's proportions
    static constexpr int PanelRatioHeight = 65;

    explicit TCalibrationPage(QWidget* parent = nullptr);
    ~TCalibrationPage() override;

    // The buttons run their actions in frame from now on; the page is in its window by then.
    void Attach(TCalibrationFrame& frame);
    // The backup and restore of the calibration, once attached.
    TCalibrationBackup& Backup() { return *FBackup; }
    // "Direct" hides the span weight and the linearisation group and enables the mV/V boxes.
    void ApplyWeighModeLayout(const TdataM90& record);
    // Calibration with loads on the scale: every mode but "Direct".
    bool WithLoads() const;

    void BtnZeroClick();
    void BTnSpanClick();
    void btnCalDirectClick();
    void BtnLSetClick();
    void BtnLClearClick();
    void btnBackupCalClick();
    void btnRestoreCalClick();
    void btnCalReportClick();
    void EdtLCalWeightKeyPress();
    void EdtLCalWeightExit();

    QGroupBox* gbxCal;
    QPushButton* BtnZero;
    QPushButton* BTnSpan;
    QLabel* LblCalWeight;
    QLineEdit* EdtCalWeight;
    QLabel* lblCalWeightUnits;

    QGroupBox* gbxMVCal;
    QLineEdit* edtCalDirectZero;
    QLineEdit* edtCalDirectSpan;
    QPushButton* btnCalDirect;

    QGroupBox* GBxLin;
    QListWidget* LBxLCal;
    TNumberKeysEdit* EdtLCalWeight;
    QLabel* LblLCalWeightUnits;
    QPushButton* BtnLSet;
    QPushButton* BtnLClear;

    QGroupBox* gbxBackupCal;
    QPushButton* btnBackupCal;
    QPushButton* btnRestoreCal;
    QPushButton* btnCalReport;

    QWidget* pnlDispCal;   // keeps the one widget put into it at the panel's proportions
    TFrmAbsCal* FrmAbsCal; // made once and kept for the run; the window's child once attached

private:
    QGroupBox* BuildCalGroup();
    QGroupBox* BuildMVGroup();
    QGroupBox* BuildLinGroup();
    QGroupBox* BuildBackupGroup();
    void OnClick(QPushButton* button, void (TCalibrationPage::*handler)());
    int DisplayPlaces() const;

    TCalibrationFrame* FFrame = nullptr;
    std::unique_ptr<TZeroSpanCalibration> FZeroSpan;
    std::unique_ptr<TDirectCalibration> FDirect;
    std::unique_ptr<TLinearisation> FLinearisation;
    std::unique_ptr<TCalibrationBackup> FBackup;
    std::unique_ptr<TCalibrationReport> FReport;
};
