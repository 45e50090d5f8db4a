#pragma once
// The recording: while the window logs, every sample goes to a file in the program's state
// folder as it arrives, so that a crash, a killed process or a power cut loses at most the last
// second. The file is removed once the log has been saved; one left behind is an unfinished
// recording, offered again at the next start and turned into a log file by --recover.
//
// The file: two header slots of 4096 bytes, then fixed records of 17 bytes (time and weight as
// little-endian doubles, the channel byte). Each slot holds a magic, a sequence number, the
// start date, the comment, the channel signals, the units and the decimals, and a checksum; the
// header is rewritten into the older slot, so one slot is whole whenever the other was cut.
// A reader takes whatever the file holds: a torn last record, a file cut anywhere, garbage.
//
// The events of the run go beside it, as the events file of a saved log does (its name with
// ".events" added), brought to the disk with the samples.
#include "LogChart.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class QLockFile;

namespace Recording
{

constexpr qint64 SlotBytes = 4096;
constexpr qint64 DataOffset = 2 * SlotBytes;
// The longest comment and units a header holds; longer ones are cut there.
constexpr int MaxTextBytes = 3500;
inline const QString Suffix = QStringLiteral(".kxrec");

struct THeader {
    QDateTime Start; // UTC
    QByteArray Comment;
    std::array<int, 8> Signals{};
    QByteArray Units;
    int WeightDecimals = 0;
    bool operator==(const THeader&) const = default;
};

// One header slot, exactly SlotBytes long.
QByteArray EncodeSlot(const THeader& header, quint32 sequence);
// The newer of the two slots that are whole in the file's first bytes (any length); none when
// neither is.
std::optional<THeader> DecodeHeader(const QByteArray& start, quint32* sequence = nullptr);
THeader HeaderOf(const TLogChart& chart, const QDateTime& start);

struct TLoaded {
    THeader Header;
    std::size_t Samples = 0;
    std::size_t Skipped = 0; // whole records that could not be samples (garbage, out of order)
    qint64 TornBytes = 0;    // a last record cut short
    std::size_t Events = 0;
    QString EventsFailure; // why the events beside it could not be read (the samples still were)
};

// Fills the chart from a recording (its samples, comment, signals, units and decimals, and the
// events beside it), as if just logged. A file that cannot be read, or without a whole header,
// is a ViewerError; the chart is left as it was then.
TLoaded Load(const QString& path, TLogChart& chart);

// The header of the recording at path; none when it cannot be read or has no whole slot.
std::optional<THeader> ReadHeader(const QString& path);
// Whole records in the file (valid or not).
qint64 RecordCount(const QString& path);

// The unfinished recordings in folder, oldest first: those no running program writes.
QStringList Unfinished(const QString& folder);

} // namespace Recording

// The recording of one log: made by Begin, kept up by Sync (at least once a second), ended by
// End (its file removed, the samples still readable by the chart). Only one program writes a
// recording: a lock beside it says which.
class TRecorder
{
public:
    explicit TRecorder(QString folder);
    ~TRecorder();
    TRecorder(const TRecorder&) = delete;
    TRecorder& operator=(const TRecorder&) = delete;

    // A new recording of the chart (its samples so far written into it), started now; the
    // recording before, if any, ends. False with the reason when it cannot be made: the chart
    // goes on without one.
    bool Begin(TLogChart& chart, QString* error);
    // Takes over an unfinished recording at path: the chart is filled from it and goes on in a
    // new recording of the same start, and the old file is removed.
    Recording::TLoaded Recover(const QString& path, TLogChart& chart);
    // Writes what is new (the samples, a changed header) and waits until it is on the disk.
    bool Sync(TLogChart& chart, QString* error);
    // The recording is no longer needed (the log was saved, cleared or replaced): its file
    // goes, the samples stay readable.
    void End(TLogChart& chart);

    bool Active() const { return !FPath.isEmpty(); }
    const QString& Path() const { return FPath; }
    const QDateTime& Start() const { return FStart; }
    const QString& Folder() const { return FFolder; }

private:
    bool Make(TLogChart& chart, const QDateTime& start, QString* error);
    bool WriteHeader(const Recording::THeader& header, QString* error);
    // The events beside the recording: new ones appended, all of them again once the list
    // changed otherwise (cleared, one put before those written).
    bool WriteEvents(const TLogEvents& events, QString* error);

    QString FFolder;
    QString FPath;
    QDateTime FStart;
    std::unique_ptr<QLockFile> FLock;
    Recording::THeader FWritten;
    quint32 FSequence = 0;
    std::size_t FEventsWritten = 0;
    int FEventsResets = -1; // of the events written; -1 before any
    QByteArray FLastEventLine;
};
