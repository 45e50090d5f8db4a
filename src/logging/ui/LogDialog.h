#pragma once
// TFrmLogDialog: the "Logging" dialog: the sample rate and the signal of each digital channel.
// Made once and kept, so its choices stay as the user left them for the run.
#include "LogChoices.h"

#include <QDialog>
#include <array>

class QComboBox;

class TFrmLogDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmLogDialog(QWidget* parent = nullptr);

    QComboBox* CBLogRate;
    std::array<QComboBox*, 8> CBxDig{};

    TLogChoices Choices() const;
    int GetSamplePeriodMs() const { return Choices().GetSamplePeriodMs(); }
    TLogMode GetLogMode() const { return Choices().GetLogMode(); }
    int GetSignal(int channel) const { return Choices().GetSignal(channel); }
};
