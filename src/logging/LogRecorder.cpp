#include "LogRecorder.h"

#include "LogChart.h"
#include "LogFile.h"
#include "ViewerError.h"

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace
{

// What the system has been handed goes to the disk too, so that a power cut loses no more
// than a kill does. Empty, or why not.
QString SyncToDisk(QFile& file)
{
    if (!file.flush())
        return file.errorString();
#ifdef Q_OS_UNIX
    if (::fdatasync(file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#elif defined(Q_OS_WIN)
    if (::_commit(file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
#endif
    return {};
}

} // namespace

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
    if (!FError.isEmpty())
        return false;
    if (settled > FWritten) {
        FLines.clear();
        LogFile::AppendSampleLines(FLines, FChart, FWritten, settled);
        if (FFile.write(FLines) != FLines.size())
            return Fail(FFile.errorString());
        FWritten = settled;
    }
    if (const QString why = SyncToDisk(FFile); !why.isEmpty())
        return Fail(why);
    return true;
}

bool TLogRecorder::Fail(const QString& why)
{
    FError = QStringLiteral("Cannot write %1: %2").arg(FPath, why);
    return false;
}
