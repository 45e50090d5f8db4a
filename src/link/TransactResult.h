#pragma once
// What became of one exchange with the indicator. Every transaction and every transfer ends
// with one of these; the window or the command line decides how to tell the user.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum class TTransactResult : quint8 {
    Answered,       // a reply the transaction could read
    Refused,        // the indicator answered "?"
    Unreadable,     // replies came, none of them readable for the command (or one over-long)
    NoAnswer,       // nothing within the time-out
    ConnectionLost, // the line went down before the answer
    NotConnected,   // nothing was sent: no line
};

namespace kx
{

// The one text for a line that went down in the middle of an exchange.
inline QString ConnectionLostText()
{
    return QStringLiteral("Connection to the indicator lost");
}

// "refused", "not answered", ...: what happened, to follow the name of the command.
QString ResultWords(TTransactResult result);
// "TDD1 not answered", "the indicator refused BCA2" style: names the command (CommandName)
// and what became of it. A lost or absent connection is told as such, without the command.
QString DescribeFailure(const QByteArray& command, TTransactResult result);
// The name of a command as sent, without its unit address prefix: a short command whole
// ("S01;ENU?;" gives "ENU?", "COF11;" gives "COF11"), a longer one by its mnemonic and first
// digit ("BCA3ABCDEF0123;" gives "BCA3"); passcode digits never show.
QByteArray CommandName(const QByteArray& command);

} // namespace kx
