#pragma once
// TFrmPasscode: asks for the indicator's passcode (up to six digits, shown as "*") before
// build settings are written.
#include <QByteArray>
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

class TFrmPasscode : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxDigits = 6;

    explicit TFrmPasscode(QWidget* parent = nullptr);

    // Empties the edit, shows the dialog modally and returns the digits typed; none on Cancel.
    std::optional<QByteArray> AskPasscode();

    QLineEdit* EdtPasscode;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
