// The writer the killed-saves test kills: saves one kind of file the program writes, through
// the program's own code, over and over.
//
//   kx_save_writer KIND FILE once N   saves version N (0 or 1) of FILE once
//   kx_save_writer KIND FILE serve    for every line "go" on standard input, forks a child that
//                                     saves versions 0 and 1 in turn until it is killed, prints
//                                     "pid <n>", reaps the child and prints "reaped"
//
// KIND: config (TdatViewer), settings (.qis), calibration (.cal), log, report. The parent stays
// single-threaded (no application object), so forking it is safe and costs a millisecond.
#include "CalibrationBackup.h"
#include "CalibrationReport.h"
#include "LogChart.h"
#include "LogFile.h"
#include "SettingsFile.h"
#include "SettingsRecord.h"
#include "dmViewer.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

void Save(const std::string& kind, const QString& file, int version)
{
    if (kind == "config") {
        TdatViewer config(file);
        config.SetTcpPort(2000 + version);
        config.SetTcpHostname(version ? "indicator-on-line-3.plant.example" : "10.0.0.7");
        config.Save();
    } else if (kind == "settings") {
        TdataM90 record;
        record.UnitName = version ? "SILO 3" : "KX";
        record.NetworkAddress = 1 + version;
        SettingsFile::Write(file, record.GetCommands());
    } else if (kind == "calibration") {
        TdataM90 record;
        record.UnitName = "KX7300";
        record.UnitSerial = version ? "7654321" : "1234567";
        QList<QByteArray> blocks;
        for (int n = 0; n < TCalibrationBackup::BlockCount; ++n)
            blocks << "BCA" + QByteArray::number(n) + '=' + QByteArray::number(n) + ',' +
                          QByteArray(version ? 96 : 48, char('A' + n + version));
        TCalibrationBackup::WriteCalibrationFile(file, {"vKX7300", "1.20"}, record, blocks);
    } else if (kind == "log") {
        TLogChart chart;
        for (int n = 0; n < (version ? 3000 : 1000); ++n)
            chart.Store.Add(n * 0.01, 100.0 + n % 50, quint8(n & 0xFF));
        LogFile::SaveFile(file, LogFile::WriteLogFile(chart));
    } else if (kind == "report") {
        QByteArray text;
        for (int line = 0; line < (version ? 120 : 40); ++line)
            text += "Calibration report line " + QByteArray::number(line) + ", version " +
                    QByteArray::number(version) + "\r\n";
        TCalibrationReport::WriteReport(file, text);
    } else {
        throw std::invalid_argument("unknown kind " + kind);
    }
}

[[noreturn]] void SaveForEver(const std::string& kind, const QString& file)
{
    for (int version = 1;; version ^= 1)
        Save(kind, file, version);
}

int Serve(const std::string& kind, const QString& file)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line != "go")
            continue;
        const pid_t child = fork();
        if (child < 0)
            return 1;
        if (child == 0)
            SaveForEver(kind, file);
        std::cout << "pid " << child << std::endl;
        int status = 0;
        waitpid(child, &status, 0);
        std::cout << "reaped " << (WIFSIGNALED(status) ? WTERMSIG(status) : -1) << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: kx_save_writer KIND FILE once N | serve\n");
        return 2;
    }
    const std::string kind = argv[1];
    const QString file = QString::fromLocal8Bit(argv[2]);
    try {
        if (std::strcmp(argv[3], "once") == 0 && argc == 5) {
            Save(kind, file, std::atoi(argv[4]));
            return 0;
        }
        if (std::strcmp(argv[3], "serve") == 0)
            return Serve(kind, file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
