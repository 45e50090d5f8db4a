// Log files: any text is read into a chart or refused with an error; what is read writes out
// as a file that reads back to the same file, and exports without fault.
#include "FuzzSupport.h"
#include "LogChart.h"
#include "LogFile.h"
#include "ViewerError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TLogChart chart;
    try {
        LogFile::ReadLogFile(text, chart);
    } catch (const kx::ViewerError&) {
        return 0;
    }
    for (std::size_t i = 1; i < chart.Store.Count(); ++i)
        kxfuzz::require(chart.Store.Time(i - 1) <= chart.Store.Time(i), "samples in time order");
    const QByteArray written = LogFile::WriteLogFile(chart);
    (void)LogFile::WriteCsv(chart);
    TLogChart again;
    LogFile::ReadLogFile(written, again);
    kxfuzz::require(again.Store.Count() == chart.Store.Count(), "every sample reads back");
    kxfuzz::require(LogFile::WriteLogFile(again) == written, "a written file reads back to itself",
                    written.left(300));
    return 0;
}
