#pragma once
// TTerminalPage: the Test page, a raw terminal for the indicator's command set. The user types
// a command and sends it, with or without STX/ETX, and sees every command and reply.
#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCommandLink;

class TTerminalPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxLines = 500; // past this many lines the oldest are dropped
    static constexpr int DropLines = 10; // dropped at once, in one update

    TTerminalPage(TCommandLink& link, QWidget* parent = nullptr);

    // The link's terminal hook: shows the line only while this page is the one shown.
    void ShowTerminalLine(const QByteArray& text);
    // Gives the send edit the focus (when the page is turned to).
    void FocusSendEdit();

    QLineEdit* EdtSendStr = nullptr;
    QPushButton* BtnSend = nullptr;
    QPushButton* BtnClear = nullptr;
    QCheckBox* CbStxEtx = nullptr;
    QPlainTextEdit* MemoRx = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EdtSendStrKeyPress();
    void BtnSendClick();
    void BtnClearClick();
    void CbStxEtxClick();
    void Send();
    void SelectSendEdit();
    int LineCount() const;

    TCommandLink& FLink;
};
