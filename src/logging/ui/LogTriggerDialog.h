#pragma once
// TFrmTriggerDialog: the "Triggers" dialog of the Log page: the trigger expressions, one a line,
// the mode (mark every trigger in a full log, or capture only the windows around them) and the
// seconds kept before and after each trigger. Made once and kept, like the logging dialog; OK
// is refused, with the reason under the expressions, while an expression is not valid.
#include "LogTrigger.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

class TFrmTriggerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmTriggerDialog(QWidget* parent = nullptr);

    QPlainTextEdit* MemTriggers;
    QRadioButton* RbMark;
    QRadioButton* RbCapture;
    QDoubleSpinBox* EdtPre;
    QDoubleSpinBox* EdtPost;
    QLabel* LblError;

    // What the dialog held when it was last closed with OK.
    const TTriggerSetup& Setup() const { return FSetup; }
    // Fills the controls (and the kept setup) from a setup.
    void Fill(const TTriggerSetup& setup);
    // The controls' setup; nullopt with the reason in LblError when they do not give one.
    std::optional<TTriggerSetup> Read();

    void accept() override;
    void reject() override;

private:
    void UpdateTimes();

    TTriggerSetup FSetup;
};
