// Settings files: any bytes split into lines whatever their line ends, go into a record, and
// come out as a file that reads back to the same record.
#include "FuzzSupport.h"
#include "SettingsFile.h"
#include "SettingsRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> lines = SettingsFile::SplitLines(text);
    for (const QByteArray& line : lines)
        kxfuzz::require(!line.contains('\r') && !line.contains('\n'), "no line end inside a line", line);
    TdataM90 record;
    record.ApplyLines(lines);
    QByteArray file;
    for (const QByteArray& line : record.GetCommands())
        file += line + "\r\n";
    TdataM90 again;
    again.ApplyLines(SettingsFile::SplitLines(file));
    kxfuzz::require(again.GetCommands() == record.GetCommands(), "a saved file reads back the same");
    return 0;
}
