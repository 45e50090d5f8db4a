/*
 * Keeps a log file growing behind a chart: the constructor saves the header and reopens the file
 * for appending, then Record adds the newly settled lines and syncs them to the disk.
 */
#include "LogRecorder.h"

#include "LogChart.h"
#include "LogFile.h"
#include "SaveFile.h"
#include "ViewerError.h"

TLogRecorder::TLogRecorder(const QString& path, const TLogChart& chart) : FChart(chart), FPath(path)
{
    LogFile::SaveFile(path, LogFile::LogHeader(chart));
    // Opened by the name given: a link leads to the file just saved through it.
    FFile.setFileName(path);
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Append))
        throw kx::ViewerError(QStringLiteral("Cannot write %1: %2").arg(path, FFile.errorString()));
}

bool TLogRecorder::Record(std::size_t settled)
{
    // A failed write may have left part of its lines in the file while FWritten stayed put, so
    // another try could repeat them.
    if (!FError.isEmpty())
        return false;
    if (settled > FWritten) {
        FLines.clear();
        LogFile::AppendSampleLines(FLines, FChart, FWritten, settled);
        if (FFile.write(FLines) != FLines.size())
            return Fail(FFile.errorString());
        FWritten = settled;
    }
    if (const QString why = kx::SyncToDisk(FFile); !why.isEmpty())
        return Fail(why);
    return true;
}

bool TLogRecorder::Fail(const QString& why)
{
    FError = QStringLiteral("Cannot write %1: %2").arg(FPath, why);
    return false;
}
