#pragma once
// TLogRecorder writes a log file while the log is recorded: the header at once, then the lines
// of the samples as they are settled, handed to the system and to the disk on every Record. The
// file is a whole log file at every moment but for a last line cut off while it was written,
// so a crash, a kill or a power cut loses only what came since the last Record.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>

class TLogChart;

class TLogRecorder
{
public:
    // Replaces path (through a link, to the file it names) with a log holding the chart's
    // header, as a save does: the old file stays whole until the new one has its header on
    // disk. A ViewerError names why when it cannot.
    TLogRecorder(const QString& path, const TLogChart& chart);

    // Writes the lines of the chart's samples from the last one written up to settled (not
    // included) and brings the file to the disk. False, with Error() naming why, when the file
    // could not take them; every later Record is false then as well.
    bool Record(std::size_t settled);

    // Samples in the file.
    std::size_t Written() const { return FWritten; }
    const QString& Error() const { return FError; }
    const QString& Path() const { return FPath; }

private:
    bool Fail(const QString& why);

    const TLogChart& FChart;
    QString FPath;
    QFile FFile;
    QByteArray FLines;
    std::size_t FWritten = 0;
    QString FError;
};
