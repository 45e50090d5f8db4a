#pragma once
// TFrmAbsCal ("Absolute mV/V Calibration"): asks for one load cell signal in mV/V with four
// decimals, warning when it lies beyond what the indicator takes.
#include "MvEntry.h"

#include "NumberKeysEdit.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class TFrmAbsCal : public QDialog, public TMvEntry
{
    Q_OBJECT
public:
    static constexpr qint32 Limit = 30000; // 3.0000 mV/V
    static constexpr int Places = 4;
    // Room beside the title for the window manager's icon and buttons in the title bar.
    static constexpr int TitleBarRoom = 120;

    // separator: the configured decimal separator, asked each time the box is normalised.
    explicit TFrmAbsCal(std::function<char()> separator, QWidget* parent = nullptr);

    bool EnterSignal(const QString& prompt, QByteArray& text) override;

    void EdtAbsMVKeyPress();
    void EdtAbsMVExit();

    QLabel* lblAbsPrompt;
    TNumberKeysEdit* EdtAbsMV;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

private:
    void Normalise();
    void WarnOutOfRange();

    std::function<char()> FSeparator;
};
