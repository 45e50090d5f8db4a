/*
 * Turns commands into their three-letter text and back by way of the constexpr CommandTable, and
 * joins arguments for Command and Query.
 */
#include "CommandTable.h"

#include <cstring>

namespace kx
{

QByteArray Mnemonic(Cmd cmd)
{
    // Wraps the table's own bytes without copying them, which holds because the table has static
    // storage.
    return QByteArray::fromRawData(Info(cmd).mnemonic, 3);
}

std::optional<Cmd> CommandOf(const QByteArray& text)
{
    if (text.size() < 3)
        return std::nullopt;
    for (const TCommandInfo& info : CommandTable)
        if (std::memcmp(info.mnemonic, text.constData(), 3) == 0)
            return info.cmd;
    return std::nullopt;
}

QByteArray JoinArguments(QByteArray head, std::initializer_list<TArg> args)
{
    bool first = true;
    for (const TArg& arg : args) {
        if (!first)
            head += ',';
        head += arg.Text();
        first = false;
    }
    return head;
}

} // namespace kx
