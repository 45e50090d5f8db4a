// Calibration backup files: whatever the file holds, the blocks a restore would send (those it
// does not refuse as unsendable) are single commands (no ';' but the terminator, no control
// character), and its checksum is computed without fault.
#include "CalibrationBackup.h"
#include "FuzzSupport.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TIniFile file;
    file.SetText(text);
    QList<QByteArray> list;
    for (int n = 0; n < TCalibrationBackup::BlockCount; ++n) {
        const QByteArray key = "BCA" + QByteArray::number(n);
        list.append(key + '=' + file.ReadUntrimmed("CalData", key, {}));
    }
    (void)TCalibrationBackup::CalibrationChecksum(list);
    for (const QByteArray& line : list) {
        if (!TCalibrationBackup::Sendable(line.mid(line.indexOf('=') + 1)))
            continue; // the restore refuses the file
        const QByteArray command = TCalibrationBackup::BlockCommand(line);
        kxfuzz::require(command.startsWith("BCA") && command.endsWith(';'), "one block command", command);
        kxfuzz::require(command.count(';') == 1, "no ';' inside a block command", command);
        for (char c : command)
            kxfuzz::require(static_cast<unsigned char>(c) >= 0x20, "no control character", command);
    }
    return 0;
}
