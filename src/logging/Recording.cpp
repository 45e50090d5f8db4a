/*
 * Keeps a running log on disk so that it can be picked up again after an interruption. The file
 * holds two checksummed header slots followed by fixed-size samples, with the events in a file
 * beside it. Reading takes the intact slot with the higher sequence number and then the samples
 * that pass a plausibility check. The recorder creates the file under a lock, brings samples,
 * header and events up to date at each Sync, and deletes the files at End. A recording that exists
 * while its lock is free is therefore one that did not end normally.
 */
#include "Recording.h"

#include "LogEvents.h"
#include "SaveFile.h"
#include "ViewerError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTimeZone>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace Recording
{

namespace
{

constexpr char Magic[8] = {'K', 'X', '7', '3', 'R', 'E', 'C', '1'};
// Magic, sequence, payload length; the payload; its checksum.
constexpr int SlotHead = 16;

quint32 Crc32(const char* data, qsizetype n)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < n; ++i) {
        crc ^= static_cast<quint8>(data[i]);
        // Subtracting the low bit from 0 gives all ones or zero, so the polynomial is applied only
        // when that bit was set, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutText(QByteArray& out, const QByteArray& text)
{
    // TPayload::Text refuses anything longer than this limit, so an uncut text would make the
    // whole slot unreadable.
    const QByteArray cut = text.left(MaxTextBytes);
    char length[2];
    qToLittleEndian(static_cast<quint16>(cut.size()), length);
    out.append(length, 2);
    out.append(cut);
}

// Reads from a payload without ever running past its end.
class TPayload
{
public:
    TPayload(const char* p, qsizetype n) : FP(p), FEnd(p + n) {}
    bool Take(void* out, qsizetype n)
    {
        // Compares the bytes left instead of advancing the pointer first; a failed read leaves the
        // position where it was.
        if (FEnd - FP < n)
            return false;
        std::memcpy(out, FP, static_cast<std::size_t>(n));
        FP += n;
        return true;
    }
    bool Text(QByteArray& out)
    {
        quint16 n = 0;
        char length[2];
        if (!Take(length, 2))
            return false;
        n = qFromLittleEndian<quint16>(length);
        if (n > MaxTextBytes || FEnd - FP < n)
            return false;
        out = QByteArray(FP, n);
        FP += n;
        return true;
    }

private:
    const char* FP;
    const char* FEnd;
};

std::optional<THeader> DecodeSlot(const char* slot, quint32* sequence)
{
    if (std::memcmp(slot, Magic, 8) != 0)
        return std::nullopt;
    const quint32 seq = qFromLittleEndian<quint32>(slot + 8);
    const quint32 length = qFromLittleEndian<quint32>(slot + 12);
    // Checked before the checksum, since a damaged length would otherwise send the reads below
    // past the slot. The 4 is the room for the checksum itself.
    if (length > SlotBytes - SlotHead - 4)
        return std::nullopt;
    const char* payload = slot + SlotHead;
    // The checksum covers sequence, length and payload; the magic has already been compared in
    // full.
    if (qFromLittleEndian<quint32>(payload + length) != Crc32(slot + 8, SlotHead - 8 + length))
        return std::nullopt;
    TPayload in(payload, length);
    THeader h;
    char ms[8];
    qint8 signalBytes[8];
    qint8 decimals = 0;
    if (!in.Take(ms, 8) || !in.Take(signalBytes, 8) || !in.Take(&decimals, 1) || !in.Text(h.Units) ||
        !in.Text(h.Comment))
        return std::nullopt;
    h.Start = QDateTime::fromMSecsSinceEpoch(qFromLittleEndian<qint64>(ms), QTimeZone::utc());
    // A signal or decimal count out of range is replaced, not refused, so the rest of the header
    // stays usable.
    for (std::size_t i = 0; i < 8; ++i)
        h.Signals[i] = signalBytes[i] >= 0 && signalBytes[i] <= 10 ? signalBytes[i] : 0;
    h.WeightDecimals = qBound(0, int(decimals), 9);
    *sequence = seq;
    return h;
}

} // namespace

// Lays the fields out in exactly the order DecodeSlot takes them, so both have to change together.
// The result is a full slot whatever the texts' length, with zeros after the checksum.
QByteArray EncodeSlot(const THeader& header, quint32 sequence)
{
    QByteArray payload;
    char ms[8];
    qToLittleEndian(header.Start.toMSecsSinceEpoch(), ms);
    payload.append(ms, 8);
    for (const int s : header.Signals)
        payload.append(static_cast<char>(s));
    payload.append(static_cast<char>(qBound(0, header.WeightDecimals, 9)));
    PutText(payload, header.Units);
    PutText(payload, header.Comment);
    QByteArray slot(SlotBytes, '\0');
    std::memcpy(slot.data(), Magic, 8);
    qToLittleEndian(sequence, slot.data() + 8);
    qToLittleEndian(static_cast<quint32>(payload.size()), slot.data() + 12);
    std::memcpy(slot.data() + SlotHead, payload.constData(), static_cast<std::size_t>(payload.size()));
    // The checksum follows the payload directly and is not at the slot's end, so its place depends
    // on the stored length.
    qToLittleEndian(Crc32(slot.constData() + 8, SlotHead - 8 + payload.size()),
                    slot.data() + SlotHead + payload.size());
    return slot;
}

std::optional<THeader> DecodeHeader(const QByteArray& start, quint32* sequence)
{
    std::optional<THeader> best;
    quint32 bestSeq = 0;
    // A file cut short within the header still gets its first slot examined if that one is
    // complete.
    for (qint64 at = 0; at + SlotBytes <= qMin<qint64>(start.size(), DataOffset); at += SlotBytes) {
        quint32 seq = 0;
        // The higher sequence wins, so a slot damaged halfway through a write fails its checksum
        // and the older copy is used. On a tie the earlier slot stays.
        if (auto h = DecodeSlot(start.constData() + at, &seq); h && (!best || seq > bestSeq)) {
            best = std::move(h);
            bestSeq = seq;
        }
    }
    if (best && sequence)
        *sequence = bestSeq;
    return best;
}

// Gathers what the header stores of a chart; Sync compares the result with the last one written to
// see whether anything changed.
THeader HeaderOf(const TLogChart& chart, const QDateTime& start)
{
    THeader h;
    h.Start = start;
    h.Comment = chart.Title;
    for (const TLoggingInfo& c : chart.Channels)
        h.Signals[static_cast<std::size_t>(c.Channel())] = c.Signal();
    h.Units = chart.UnitsName;
    h.WeightDecimals = chart.Store.WeightDecimals;
    return h;
}

TLoaded Load(const QString& path, TLogChart& chart)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    TLoaded loaded;
    const std::optional<THeader> header = DecodeHeader(file.read(DataOffset));
    // Both refusals come before the chart is touched, so a wrong file leaves its present contents
    // alone.
    if (!header)
        throw kx::ViewerError(QStringLiteral("%1 is not a recording of this program, or its header is lost")
                                  .arg(QDir::toNativeSeparators(path)));
    loaded.Header = *header;
    TSampleStore& store = chart.Store;
    store.Clear();
    chart.Title = header->Comment;
    for (TLoggingInfo& c : chart.Channels)
        c.SetSignal(header->Signals[static_cast<std::size_t>(c.Channel())]);
    chart.UnitsName = header->Units;
    chart.WeightInLegend = true;
    constexpr qint64 Chunk = 65536 * TSampleStore::RecordBytes;
    QByteArray bytes;
    // Minus infinity lets the first sample have any finite time within the limits, a negative one
    // too.
    double last = -HUGE_VAL;
    if (file.size() > DataOffset && file.seek(DataOffset)) {
        while (true) {
            QByteArray more = file.read(Chunk);
            if (more.isEmpty())
                break;
            bytes += more;
            qsizetype at = 0;
            // Takes only whole records. A read may end inside one; its first bytes then move to
            // the front of the buffer and are completed by the next read.
            for (; at + TSampleStore::RecordBytes <= bytes.size(); at += TSampleStore::RecordBytes) {
                const TStoredSample sample = TSampleStore::Decode(bytes.constData() + at);
                const double t = sample.Time, w = sample.Weight;
                // A sample is finite and not earlier than the one before; anything else (a
                // block of zeros after a power cut, foreign bytes) is skipped.
                if (!std::isfinite(t) || !std::isfinite(w) || t < last || std::abs(t) > 1e15 ||
                    std::abs(w) > 1e300) {
                    ++loaded.Skipped;
                    continue;
                }
                // Only an accepted sample moves this mark, so a skipped one has no say in whether
                // later samples are in order.
                last = t;
                store.Add(t, w, sample.States);
                ++loaded.Samples;
            }
            bytes.remove(0, at);
        }
    }
    // What is left after the last read is less than one record: the piece of a sample whose
    // writing was cut off.
    loaded.TornBytes = bytes.size();
    store.WeightDecimals = header->WeightDecimals;
    // The samples matter more than their events: events that cannot be read are told, not
    // a reason to give up the samples.
    try {
        LogEvents::OpenBeside(path, chart.Events);
    } catch (const kx::ViewerError& e) {
        // Removes events that may have been read before the failure, so the chart does not show
        // part of a list.
        chart.Events.Clear();
        loaded.EventsFailure = e.message();
    }
    loaded.Events = chart.Events.Count();
    chart.Changed();
    return loaded;
}

std::optional<THeader> ReadHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeHeader(file.read(DataOffset));
}

qint64 RecordCount(const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    // The division leaves out a partial record at the end. Records that Load would skip are still
    // counted.
    return size > DataOffset ? (size - DataOffset) / TSampleStore::RecordBytes : 0;
}

QStringList Unfinished(const QString& folder)
{
    QStringList found;
    // Time order puts the newest first and Reversed turns that round, so the oldest recording
    // leads the list.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QLatin1Char('*') + Suffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& f : files) {
        QLockFile lock(f.filePath() + QStringLiteral(".lock"));
        // With 0 a lock never goes stale by age, as a recording may hold it for hours. One left by
        // a process that has died can still be taken over.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue; // another program records into it now
        // The lock serves only as a test here, so the answer holds for this moment; Recover takes
        // the lock again itself.
        lock.unlock();
        found << f.filePath();
    }
    return found;
}

} // namespace Recording

TRecorder::TRecorder(QString folder) : FFolder(std::move(folder)) {}

// Does not call End: a recorder destroyed while active leaves its files on disk and frees the
// lock, so Unfinished can list them.
TRecorder::~TRecorder() = default;

bool TRecorder::Make(TLogChart& chart, const QDateTime& start, QString* error)
{
    if (!QDir().mkpath(FFolder)) {
        if (error)
            *error = QStringLiteral("Cannot make the folder %1").arg(FFolder);
        return false;
    }
    const QString stem =
        QDir(FFolder).filePath(QStringLiteral("log-%1-%2")
                                   .arg(start.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                                   .arg(QCoreApplication::applicationPid()));
    QString path = stem + Recording::Suffix;
    // The same start and process give the same stem, so later files get -2, -3 and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + Recording::Suffix;
    // Locked before the file exists, so another program calling Unfinished does not find the new
    // file unlocked.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (error)
            *error = QStringLiteral("Cannot lock %1").arg(path);
        return false;
    }
    const Recording::THeader header = Recording::HeaderOf(chart, start);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(Recording::EncodeSlot(header, 1) + Recording::EncodeSlot(header, 0)) !=
            Recording::DataOffset) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        file.remove();
        return false;
    }
    file.close();
    if (!chart.Store.UseFile(path, Recording::DataOffset, error) || !chart.Store.Flush(true, error)) {
        QFile::remove(path);
        return false;
    }
    // The members change only after all steps have worked. Until then an early return leaves them
    // as they were, and the local lock is released.
    FPath = path;
    FStart = start;
    FLock = std::move(lock);
    FWritten = header;
    FSequence = 1;
    FEventsWritten = 0;
    // Makes the first WriteEvents write the file whole instead of appending.
    FEventsResets = -1;
    FLastEventLine.clear();
    return true;
}

bool TRecorder::Begin(TLogChart& chart, QString* error)
{
    End(chart);
    return Make(chart, QDateTime::currentDateTimeUtc(), error);
}

Recording::TLoaded TRecorder::Recover(const QString& path, TLogChart& chart)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // Tried before End, so a recording in use elsewhere does not cost this recorder its current
    // one.
    if (!lock.tryLock(0))
        throw kx::ViewerError(QStringLiteral("%1 is being recorded by another program").arg(path));
    End(chart);
    const Recording::TLoaded loaded = Recording::Load(path, chart);
    // The new recording keeps the old one's start time. If either step below fails, the old files
    // stay and the loaded samples are still returned.
    QString why;
    // The old files go only once the samples and the events are safe in the new ones.
    if (Make(chart, loaded.Header.Start, &why) && WriteEvents(chart.Events, &why)) {
        QFile::remove(path);
        QFile::remove(LogEvents::PathFor(path));
    }
    return loaded;
}

bool TRecorder::WriteHeader(const Recording::THeader& header, QString* error)
{
    QFile file(FPath);
    // Sequence 2 goes to slot 1, 3 to slot 0 and so on, matching the 1 and 0 that Make writes. The
    // file is opened for reading and writing because write-only would truncate it.
    const quint32 next = FSequence + 1;
    // Into the slot of the older copy: the newer stays whole while this one is written.
    if (!file.open(QIODevice::ReadWrite) || !file.seek(((next + 1) % 2) * Recording::SlotBytes) ||
        file.write(Recording::EncodeSlot(header, next)) != Recording::SlotBytes || !file.flush()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(FPath, file.errorString());
        return false;
    }
    // Advanced only after a complete write, so a retry goes to the same slot and the good copy is
    // not overwritten.
    FSequence = next;
    FWritten = header;
    return true;
}

bool TRecorder::Sync(TLogChart& chart, QString* error)
{
    if (!Active())
        return true;
    // The samples first: a header that cannot be written costs no sample.
    if (!chart.Store.Flush(true, error))
        return false;
    const Recording::THeader header = Recording::HeaderOf(chart, FStart);
    // An unchanged header is not rewritten. If writing a changed one fails, the events wait for
    // the next Sync.
    return (header == FWritten || WriteHeader(header, error)) && WriteEvents(chart.Events, error);
}

bool TRecorder::WriteEvents(const TLogEvents& events, QString* error)
{
    const std::size_t count = events.Count();
    // Those written are still the first ones when the last of them is where it was.
    const bool append = events.Resets() == FEventsResets && count >= FEventsWritten &&
                        (FEventsWritten == 0 || events.At(FEventsWritten - 1).Line() == FLastEventLine);
    if (append && count == FEventsWritten)
        return true;
    const QString path = LogEvents::PathFor(FPath);
    QByteArray text;
    // With 5 events written and 7 present, appending adds those at index 5 and 6; otherwise the
    // text starts from the first event.
    for (std::size_t i = append ? FEventsWritten : 0; i < count; ++i)
        text += events.At(i).Line() + "\r\n";
    QString why;
    if (append) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            why = file.errorString();
        else if (file.write(text) != text.size())
            why = file.errorString();
        else
            why = kx::SyncToDisk(file);
    } else {
        // Replaced whole, so that a cut leaves the events written before.
        kx::WriteFileReplacing(path, text, &why);
    }
    if (!why.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, why);
        FEventsResets = -1; // written whole at the next try
        return false;
    }
    FEventsWritten = count;
    FEventsResets = events.Resets();
    FLastEventLine = count > 0 ? events.At(count - 1).Line() : QByteArray();
    return true;
}

void TRecorder::End(TLogChart& chart)
{
    if (!Active())
        return;
    QString why;
    // The store is released only if it still uses this recording's file, and before that file is
    // removed.
    if (chart.Store.FilePath() == FPath)
        chart.Store.ReleaseFile(&why);
    QFile::remove(FPath);
    QFile::remove(LogEvents::PathFor(FPath));
    FPath.clear();
    // The lock goes last, once removal has been tried, so another program does not take the file
    // for an unfinished one in between.
    FLock.reset();
}
