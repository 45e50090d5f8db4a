/*
 * A page for typing commands to the link and reading lines in a bounded, read-only memo. The Send
 * button and the Enter key take the same path: the text goes to the link, framed or not as the
 * check box says, and the edit is selected again. Lines to show come in separately through
 * ShowTerminalLine; sending does not itself write to the memo.
 */
#include "TerminalPage.h"

#include "CommandLink.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

TTerminalPage::TTerminalPage(TCommandLink& link, QWidget* parent) : QWidget(parent), FLink(link)
{
    BtnClear = new QPushButton(QStringLiteral("Clear"), this);
    BtnClear->setObjectName(QStringLiteral("BtnClear"));
    EdtSendStr = new QLineEdit(this);
    EdtSendStr->setObjectName(QStringLiteral("EdtSendStr"));
    // The filter lets the page see key presses before the edit does, which is how Enter sends.
    EdtSendStr->installEventFilter(this);
    BtnSend = new QPushButton(QStringLiteral("Send"), this);
    BtnSend->setObjectName(QStringLiteral("BtnSend"));
    CbStxEtx = new QCheckBox(QStringLiteral("Use STX, ETX"), this);
    CbStxEtx->setObjectName(QStringLiteral("CbStxEtx"));
    MemoRx = new QPlainTextEdit(this);
    MemoRx->setObjectName(QStringLiteral("MemoRx"));
    MemoRx->setReadOnly(true);
    // Appended and dropped lines would otherwise pile up in the undo history for the
    // whole session, though the memo itself keeps only about 500 lines.
    MemoRx->setUndoRedoEnabled(false);
    MemoRx->setTabChangesFocus(true);
    // With click focus only, the Tab key passes over the memo, yet its text can still be selected
    // with the mouse and copied.
    MemoRx->setFocusPolicy(Qt::ClickFocus);
    MemoRx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoRx->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoRx->setFont(QFont(QStringLiteral("Monospace")));

    auto* top = new QHBoxLayout;
    top->addWidget(BtnClear);
    top->addWidget(EdtSendStr, 1);
    top->addWidget(BtnSend);
    top->addWidget(CbStxEtx);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MemoRx, 1);

    connect(BtnSend, &QPushButton::clicked, this, &TTerminalPage::BtnSendClick);
    connect(BtnClear, &QPushButton::clicked, this, &TTerminalPage::BtnClearClick);
    connect(CbStxEtx, &QCheckBox::clicked, this, &TTerminalPage::CbStxEtxClick);
}

void TTerminalPage::ShowTerminalLine(const QByteArray& text)
{
    // Lines that arrive while the page is hidden are dropped, not kept for later.
    if (!isVisible())
        return;
    // The check comes before the append, so with single-line texts the memo can stand at MaxLines
    // + 1 until the next line arrives and the oldest DropLines go in one step.
    if (LineCount() > MaxLines) {
        QTextCursor cursor(MemoRx->document());
        cursor.movePosition(QTextCursor::Start);
        // The selection runs from the start of the document to the start of a later block, so
        // whole lines go together with their line ends and no blank line stays at the top.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, DropLines);
        cursor.removeSelectedText();
    }
    // Latin-1 maps each byte to one character, so bytes above 127 survive the conversion.
    MemoRx->appendPlainText(QString::fromLatin1(text));
}

void TTerminalPage::FocusSendEdit()
{
    EdtSendStr->setFocus();
}

bool TTerminalPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtSendStr && event->type() == QEvent::KeyPress) {
        // The cast is valid only because the event type was tested first.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EdtSendStrKeyPress();
            // Reporting the key as handled keeps it from the edit; other keys go on as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTerminalPage::EdtSendStrKeyPress()
{
    Send();
    SelectSendEdit();
}

void TTerminalPage::BtnSendClick()
{
    Send();
    SelectSendEdit();
}

void TTerminalPage::BtnClearClick()
{
    MemoRx->clear();
    SelectSendEdit();
}

void TTerminalPage::CbStxEtxClick()
{
    SelectSendEdit();
}

// Back in the edit with its text selected, so the next typing replaces the last command
// instead of adding to it.
void TTerminalPage::SelectSendEdit()
{
    EdtSendStr->setFocus(Qt::TabFocusReason);
    EdtSendStr->selectAll();
}

void TTerminalPage::Send()
{
    // The text stays in the edit after sending, so pressing Enter again repeats the command.
    FLink.SendCommand(EdtSendStr->text().toLatin1(), CbStxEtx->isChecked());
}

int TTerminalPage::LineCount() const
{
    // An empty document still has one block, so blockCount alone would report 1 for a cleared
    // memo.
    return MemoRx->document()->isEmpty() ? 0 : MemoRx->blockCount();
}
