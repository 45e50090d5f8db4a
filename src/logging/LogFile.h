#pragma once
// Log files and exports of the chart's samples. A log file is 8-bit text with CR LF: the
// comment, the eight channel signals, then one line per sample: time, weight and the state of
// each channel ("" for a channel without signal). The CSV export is one header row and one row
// per sample, for spreadsheets.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

class TLogChart;

namespace LogFile
{

// The file's text, from the chart's store.
QByteArray WriteLogFile(const TLogChart& chart);
// Its two parts, for a log written as it is recorded: the comment and signal lines, and the
// lines of the samples first to last (not included).
QByteArray LogHeader(const TLogChart& chart);
void AppendSampleLines(QByteArray& out, const TLogChart& chart, std::size_t first, std::size_t last);
// The same text in pieces of about a megabyte, each handed to sink (false from it stops the
// writing and gives false), for a log too long to hold as one text.
bool WriteLogFile(const TLogChart& chart, const std::function<bool(const QByteArray&)>& sink);
// Saves the log file (as SaveFile does) with the text written piece by piece.
void SaveLogFile(const QString& path, const TLogChart& chart);
// Fills the chart from a file's text: the comment, the signals (a number outside 0..10 keeps
// the channel's signal), and every sample line in time order, whatever the order of the lines;
// a last line without its line end (a log cut off while it was written) is left out.
// Fewer than two lines is an error, after the chart has been cleared (and given the comment
// when there is one line). A time or weight whose whole part is 2^64 or more is an error naming
// its line, and the chart keeps what it had.
void ReadLogFile(const QByteArray& text, TLogChart& chart);

// ReadLogFile on a file, read where it lies (mapped) rather than copied; a failure to open it
// is a ViewerError.
void OpenLogFile(const QString& path, TLogChart& chart);

// The CSV text: time, weight with its unit, and each channel with a signal by its name.
QByteArray WriteCsv(const TLogChart& chart);
bool WriteCsv(const TLogChart& chart, const std::function<bool(const QByteArray&)>& sink);
void SaveCsvFile(const QString& path, const TLogChart& chart);

// Through a temporary file in the same folder and a rename; a failure is a ViewerError.
void SaveFile(const QString& path, const QByteArray& content);
// Whether SaveFile could write path: a ViewerError naming why not (no such folder, no
// permission, a folder by that name). Leaves nothing behind.
void CheckWritable(const QString& path);
QByteArray LoadFile(const QString& path);

// The way the files write numbers: fixed, with "." and at least `decimals` places.
void AppendFixed(QByteArray& out, double value, int decimals);

} // namespace LogFile
