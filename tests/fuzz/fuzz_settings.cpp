// The settings codec: reply lines into a record, then the record's command lines. Whatever is
// accepted must come out as lines that stay lines and, as sent, cannot split a command, and
// must read back the same.
#include "FuzzSupport.h"
#include "SettingsRecord.h"

namespace
{

// A command line stays one line of a file; as sent, it cannot split a command.
void requireSafe(const QByteArray& line)
{
    kxfuzz::require(!line.contains('\r') && !line.contains('\n'), "no line end in a command line", line);
    kxfuzz::require(line.count('"') % 2 == 0, "no stray '\"' in a command line", line);
    const QByteArray sent = TdataM90::SendableCommand(line);
    kxfuzz::require(!sent.contains(';'), "no ';' in a command as sent", sent);
    for (char c : sent)
        kxfuzz::require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "no control character as sent",
                        sent);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TdataM90 record;
    record.ApplyLines(text.split('\n'));
    const QList<QByteArray> commands = record.GetCommands();
    for (const QByteArray& line : commands)
        requireSafe(line);
    TdataM90 again;
    again.ApplyLines(commands);
    const QList<QByteArray> second = again.GetCommands();
    for (qsizetype i = 0; i < commands.size(); ++i)
        kxfuzz::require(i < second.size() && commands[i] == second[i], "written lines read back the same",
                        commands[i]);
    return 0;
}
