#include "TransactResult.h"

#include "SecretText.h"

namespace kx
{

namespace
{
constexpr qsizetype MaxWholeName = 8;
}

QString ResultWords(TTransactResult result)
{
    switch (result) {
    case TTransactResult::Answered:
        return QStringLiteral("answered");
    case TTransactResult::Refused:
        return QStringLiteral("refused");
    case TTransactResult::Unreadable:
        return QStringLiteral("answered with a reply that cannot be read");
    case TTransactResult::NoAnswer:
        return QStringLiteral("not answered");
    case TTransactResult::ConnectionLost:
        return QStringLiteral("not answered: connection to the indicator lost");
    case TTransactResult::NotConnected:
        return QStringLiteral("not sent: not connected to the indicator");
    }
    return {};
}

QByteArray CommandName(const QByteArray& command)
{
    // Passcode digits never travel into a message.
    QByteArray text = MaskPasscode(command);
    // A unit address prefix ("S01;") names no command.
    if (text.size() > 3 && text[0] == 'S' && text.indexOf(';') > 0) {
        const qsizetype semicolon = text.indexOf(';');
        bool digits = semicolon > 1;
        for (qsizetype i = 1; i < semicolon; ++i)
            digits = digits && text[i] >= '0' && text[i] <= '9';
        if (digits)
            text = text.mid(semicolon + 1);
    }
    // A short command is its own name ("COF11", "MSV?,0", "LIC?2"); a longer one, or one
    // carrying a text or a masked passcode, is named by its mnemonic.
    const qsizetype semicolon = text.indexOf(';');
    const QByteArray whole = semicolon < 0 ? text : text.left(semicolon);
    if (!whole.isEmpty() && whole.size() <= MaxWholeName && !whole.contains('"') && !whole.contains('*'))
        return whole;
    qsizetype end = 0;
    while (end < text.size() &&
           ((text[end] >= 'A' && text[end] <= 'Z') || (text[end] >= 'a' && text[end] <= 'z')))
        ++end;
    if (end < text.size() && text[end] == '?')
        ++end;
    // A block, point or port number belongs to the name ("BCA3", "LIC?2", "TDD1").
    if (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return text.left(end);
}

QString DescribeFailure(const QByteArray& command, TTransactResult result)
{
    if (result == TTransactResult::ConnectionLost)
        return ConnectionLostText();
    if (result == TTransactResult::NotConnected)
        return QStringLiteral("Not connected to the indicator");
    const QString name = QString::fromLatin1(CommandName(command));
    if (result == TTransactResult::Refused)
        return QStringLiteral("the indicator refused %1").arg(name);
    return QStringLiteral("%1 %2").arg(name, ResultWords(result));
}

} // namespace kx
