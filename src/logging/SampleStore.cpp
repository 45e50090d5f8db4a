/*
 * Keeps a log's samples in time order, the older ones as fixed-size records in a file once there
 * is one, the newest in FPending. FWritten divides the two: an index below it is read from the
 * file, through a small page cache or in chunks, and the rest come from memory. Add appends or
 * inserts a sample and updates block summaries at several sizes, which also speed up the search by
 * time. The file is either a named one given to UseFile or a temporary one made by Spill; both
 * copy the samples over before the old file is let go. Whatever changes written records or
 * FWritten must also invalidate the cached pages it affects.
 */
#include "SampleStore.h"

#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

QString TSampleStore::SpillFolder;

namespace
{

constexpr std::size_t WriteBatch = 65536; // samples written at once while a file takes them
constexpr std::size_t CopyChunk = 65536;  // samples per read or write when copying or shifting

int LevelShift(int level)
{
    return 8 + 4 * level; // 256, 4096, 65536, 1048576 samples a block
}

// Bytes 0 to 7 take the time, 8 to 15 the weight and 16 the states. The doubles are moved as bit
// patterns, so each value comes back from Decode exactly as it went in; the two functions must
// change together.
void Encode(const TStoredSample& s, char* out)
{
    quint64 bits = 0;
    std::memcpy(&bits, &s.Time, 8);
    qToLittleEndian(bits, out);
    std::memcpy(&bits, &s.Weight, 8);
    qToLittleEndian(bits, out + 8);
    out[16] = static_cast<char>(s.States);
}

// A write that takes fewer bytes than asked counts as a failure, though part of the records may
// already be in the file.
bool WriteTo(QFile& file, qint64 offset, const TStoredSample* in, std::size_t n)
{
    std::vector<char> bytes(n * TSampleStore::RecordBytes);
    for (std::size_t i = 0; i < n; ++i)
        Encode(in[i], bytes.data() + i * TSampleStore::RecordBytes);
    const auto size = static_cast<qint64>(bytes.size());
    return file.seek(offset) && file.write(bytes.data(), size) == size;
}

} // namespace

TStoredSample TSampleStore::Decode(const char* in)
{
    TStoredSample s;
    quint64 bits = qFromLittleEndian<quint64>(in);
    std::memcpy(&s.Time, &bits, 8);
    bits = qFromLittleEndian<quint64>(in + 8);
    std::memcpy(&s.Weight, &bits, 8);
    s.States = static_cast<quint8>(in[16]);
    return s;
}

TSampleStore::TSampleStore() = default;
TSampleStore::~TSampleStore() = default;

// Always a power of two, which SetTime relies on when it masks an index to see whether it starts a
// block.
std::size_t TSampleStore::BlockSamples(int level)
{
    return std::size_t(1) << LevelShift(level);
}

// The reference points into FPending or into a cached page, so it holds only until the samples
// change or another call reuses that page. Copy the sample if it is needed longer.
const TStoredSample& TSampleStore::At(std::size_t i) const
{
    if (i >= FWritten)
        return FPending[i - FWritten];
    const std::size_t page = i / PageSamples;
    const std::size_t offset = i - page * PageSamples;
    TPage* slot = nullptr;
    for (TPage& p : FCache) {
        if (p.Index == page) {
            slot = &p;
            break;
        }
    }
    // A cached page too short for this offset is read again into its own slot; a page not cached
    // at all replaces the one used longest ago.
    if (!slot || offset >= slot->Samples.size()) {
        if (!slot)
            slot = &*std::min_element(FCache.begin(), FCache.end(),
                                      [](const TPage& a, const TPage& b) { return a.Used < b.Used; });
        // The last page may be partial: only records below FWritten are in the file.
        const std::size_t n = std::min(PageSamples, FWritten - page * PageSamples);
        slot->Samples.resize(n);
        slot->Index = page;
        // After a failed read the slot is marked empty, so its contents are never taken for the
        // page, and the caller gets a default sample. The next call for it tries the file again.
        if (!ReadRecords(page * PageSamples, slot->Samples.data(), n)) {
            slot->Index = static_cast<std::size_t>(-1);
            FUnreadable = {};
            return FUnreadable;
        }
    }
    slot->Used = ++FCacheClock;
    return slot->Samples[offset];
}

// On failure, out may already hold the chunks read before the one that failed.
bool TSampleStore::ReadRecords(std::size_t first, TStoredSample* out, std::size_t n) const
{
    std::vector<char> bytes;
    while (n > 0) {
        const std::size_t k = std::min(n, CopyChunk);
        bytes.resize(k * RecordBytes);
        const auto size = static_cast<qint64>(bytes.size());
        if (!FFile->seek(FDataOffset + static_cast<qint64>(first) * RecordBytes) ||
            FFile->read(bytes.data(), size) != size)
            return false;
        for (std::size_t i = 0; i < k; ++i)
            out[i] = Decode(bytes.data() + i * RecordBytes);
        first += k;
        out += k;
        n -= k;
    }
    return true;
}

// Leaves FWritten alone; the caller moves it once the write has succeeded.
bool TSampleStore::WriteRecords(std::size_t first, const TStoredSample* in, std::size_t n, QString* error)
{
    // Cached pages overlapping the records first to first + n - 1 are dropped before the write,
    // because even a failed write may have changed part of them.
    for (TPage& p : FCache) {
        if (p.Index != static_cast<std::size_t>(-1) && p.Index * PageSamples < first + n &&
            (p.Index + 1) * PageSamples > first)
            p.Index = static_cast<std::size_t>(-1);
    }
    if (WriteTo(*FFile, FDataOffset + static_cast<qint64>(first) * RecordBytes, in, n))
        return true;
    if (error)
        *error = FFile->errorString();
    return false;
}

// The size of out says how many samples are wanted, and first plus that size must not exceed
// FCount. If the file part cannot be read, it is filled with default samples and the part in
// memory is still delivered.
void TSampleStore::Read(std::size_t first, std::vector<TStoredSample>& out) const
{
    std::size_t n = out.size();
    std::size_t at = 0;
    if (first < FWritten) {
        const std::size_t k = std::min(n, FWritten - first);
        if (!ReadRecords(first, out.data(), k))
            std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(k), TStoredSample{});
        at = k;
    }
    for (; at < n; ++at)
        out[at] = FPending[first + at - FWritten];
}

// Samples must come in index order without gaps, since a new block opens only when i is the first
// index past the existing ones. At i = 256, level 0 has one block and 256 >> 8 is 1, so a second
// opens; at level 1, 256 >> 12 is 0 and the sample joins the first block.
void TSampleStore::Summarise(std::size_t i, const TStoredSample& s)
{
    // The inverted states are gathered separately, so a channel set in both On and Off of a block
    // was seen in both states there.
    const auto off = static_cast<quint8>(~s.States);
    for (int level = 0; level < SummaryLevels; ++level) {
        TChunked<TSampleBlock>& blocks = FLevels[static_cast<std::size_t>(level)];
        const bool first = (i >> LevelShift(level)) == blocks.Size();
        if (first) {
            blocks.PushBack({s.Time, s.Weight, s.Weight, s.States, off});
        } else {
            TSampleBlock& b = blocks.Back();
            b.Min = std::min(b.Min, s.Weight);
            b.Max = std::max(b.Max, s.Weight);
            b.On |= s.States;
            b.Off |= off;
        }
        if (level < SumsFromLevel)
            continue;
        TChunked<TBlockSums>& sums = FSums[static_cast<std::size_t>(level - SumsFromLevel)];
        if (first) {
            sums.PushBack({s.Weight, 0, 0});
        } else {
            TBlockSums& m = sums.Back();
            // Sums are taken of the differences from the block's first weight, which keeps the
            // squares small and the rounding low. Weights 1000, 1002 and 999 give Base 1000, Sum 1
            // and Squares 5, so the mean is 1000 + 1/3.
            const double d = s.Weight - m.Base;
            m.Sum += d;
            m.Squares += d * d;
        }
    }
}

// The summary again from the block of the top level that holds sample i.
void TSampleStore::ResummariseFrom(std::size_t i)
{
    const int top = SummaryLevels - 1;
    // A start on a top-level block boundary is also a boundary at each lower level, so the lists
    // can be cut at whole blocks. With top blocks of 1048576 samples, i = 3000000 gives start
    // 2097152, and level 0 keeps 8192 blocks.
    const std::size_t start = (i >> LevelShift(top)) << LevelShift(top);
    for (int level = 0; level < SummaryLevels; ++level)
        FLevels[static_cast<std::size_t>(level)].Resize(start >> LevelShift(level));
    for (int level = SumsFromLevel; level < SummaryLevels; ++level)
        FSums[static_cast<std::size_t>(level - SumsFromLevel)].Resize(start >> LevelShift(level));
    std::vector<TStoredSample> chunk;
    for (std::size_t j = start; j < FCount; j += chunk.size()) {
        chunk.resize(std::min(CopyChunk, FCount - j));
        Read(j, chunk);
        for (std::size_t k = 0; k < chunk.size(); ++k)
            Summarise(j + k, chunk[k]);
    }
}

void TSampleStore::Add(double time, double weight, quint8 states)
{
    if (FCount == 0) {
        FMinWeight = FMaxWeight = weight;
    } else {
        FMinWeight = std::min(FMinWeight, weight);
        FMaxWeight = std::max(FMaxWeight, weight);
    }
    FEverOn |= states;
    FEverOff |= static_cast<quint8>(~states);
    ++FRevision;
    const TStoredSample s{time, weight, states};
    // A sample as late as the last one or later is appended; an earlier one goes behind those of
    // equal time, so equal times keep their order of arrival.
    if (FCount == 0 || time >= Time(FCount - 1)) {
        FPending.push_back(s);
        Summarise(FCount, s);
        ++FCount;
    } else {
        Insert(UpperBound(time), s);
    }
    // A file that takes nothing now (a full disk) is tried again a batch later; till then the
    // samples wait in memory.
    if (!FFile && FPending.size() >= SpillSamples && FPending.size() % SpillSamples == 0)
        Spill(nullptr);
    else if (FFile && FPending.size() >= WriteBatch && FPending.size() % WriteBatch == 0)
        Flush(false);
}

// Three cases: the place is still in memory, the file can be shifted, or the file refuses the
// pending samples. After a successful Flush, FPending is empty and FWritten equals FCount, so the
// shift deals with records in the file only.
void TSampleStore::Insert(std::size_t at, const TStoredSample& s)
{
    if (at >= FWritten) {
        FPending.insert(FPending.begin() + static_cast<std::ptrdiff_t>(at - FWritten), s);
    } else if (Flush(false)) {
        // Every sample from `at` on moves one record further, the last ones first.
        std::vector<TStoredSample> chunk;
        // Going backwards keeps a chunk from overwriting records not yet read. With 100000 samples
        // and at = 10, records 34464 to 99999 move first, then 10 to 34463, which leaves record 10
        // free for the new sample.
        for (std::size_t end = FCount; end > at;) {
            const std::size_t k = std::min(CopyChunk, end - at);
            chunk.resize(k);
            Read(end - k, chunk);
            WriteRecords(end - k + 1, chunk.data(), k, nullptr);
            end -= k;
        }
        WriteRecords(at, &s, 1, nullptr);
        ++FWritten;
    } else {
        // The file takes nothing now: the samples from `at` on come back into memory.
        std::vector<TStoredSample> tail(FWritten - at);
        Read(at, tail);
        tail.push_back(s);
        tail.insert(tail.end(), FPending.begin(), FPending.end());
        FPending = std::move(tail);
        // The file now counts only up to `at`; the next Flush that succeeds writes over the
        // records from there on. Cached pages may reach past this point, so they are dropped.
        FWritten = at;
        for (TPage& p : FCache)
            p.Index = static_cast<std::size_t>(-1);
    }
    // The count must include the new sample first, because ResummariseFrom reads up to FCount. An
    // early insertion in a long log therefore rereads nearly all of it.
    ++FCount;
    ResummariseFrom(at);
}

void TSampleStore::Clear()
{
    FCount = FWritten = 0;
    FPending.clear();
    for (auto& level : FLevels)
        level.Resize(0);
    for (auto& level : FSums)
        level.Resize(0);
    for (TPage& p : FCache)
        p.Index = static_cast<std::size_t>(-1);
    // A named file stays in use and is cut back to the bytes before its records; a temporary one
    // is closed.
    if (FFile && FKeepFile)
        FFile->resize(FDataOffset);
    else
        DropFile();
    FEverOn = FEverOff = 0;
    FMinWeight = FMaxWeight = 0;
    // Counts on instead of starting over, so the emptied store is not mistaken for an earlier
    // state.
    ++FRevision;
}

void TSampleStore::Swap(TSampleStore& other) noexcept
{
    using std::swap;
    swap(WeightDecimals, other.WeightDecimals);
    swap(SpillSamples, other.SpillSamples);
    swap(FCount, other.FCount);
    swap(FWritten, other.FWritten);
    swap(FPending, other.FPending);
    swap(FLevels, other.FLevels);
    swap(FSums, other.FSums);
    swap(FFile, other.FFile);
    swap(FPath, other.FPath);
    swap(FDataOffset, other.FDataOffset);
    swap(FKeepFile, other.FKeepFile);
    // The cached pages go along with the file they were read from and so stay valid.
    swap(FCache, other.FCache);
    swap(FCacheClock, other.FCacheClock);
    swap(FMinWeight, other.FMinWeight);
    swap(FMaxWeight, other.FMaxWeight);
    swap(FEverOn, other.FEverOn);
    swap(FEverOff, other.FEverOff);
    // Both now hold other samples than any drawing was made from.
    FRevision = other.FRevision = std::max(FRevision, other.FRevision) + 1;
}

// Room is made only for samples that wait in memory, as larger numbers end up in the file.
void TSampleStore::Reserve(std::size_t n)
{
    FPending.reserve(std::min(n, FFile ? WriteBatch : SpillSamples));
}

// The first sample that is not before the bound: through the blocks' first times, then within
// the one block that holds it.
template <class Before> std::size_t TSampleStore::Bound(Before before) const
{
    // The predicate must be true for a leading stretch of times and false after it, which the time
    // order ensures. With blocks starting at 0, 10 and 20 and a bound of 12, lo ends at 2, so the
    // answer lies in block 1 or at the start of block 2. Individual samples are read from that one
    // block only.
    const TChunked<TSampleBlock>& blocks = FLevels[0];
    std::size_t lo = 0, hi = blocks.Size(); // the first block that starts at or after the bound
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (before(blocks[mid].First))
            lo = mid + 1;
        else
            hi = mid;
    }
    // Either there are no samples or the first one already reaches the bound.
    if (lo == 0)
        return 0;
    std::size_t a = (lo - 1) * BaseBlock, b = std::min(lo * BaseBlock, FCount);
    while (a < b) {
        const std::size_t mid = a + (b - a) / 2;
        if (before(Time(mid)))
            a = mid + 1;
        else
            b = mid;
    }
    return a;
}

std::size_t TSampleStore::LowerBound(double t) const
{
    return Bound([t](double x) { return x < t; });
}

// For the times 1, 2, 2, 3 and t = 2, LowerBound gives 1 and UpperBound gives 3; the difference is
// the number of equal times.
std::size_t TSampleStore::UpperBound(double t) const
{
    return Bound([t](double x) { return !(t < x); });
}

// The sample is not moved, so t must lie between the times of its neighbours or the searches fail.
// FRevision is left to the caller.
void TSampleStore::SetTime(std::size_t i, double t)
{
    if (i >= FWritten) {
        FPending[i - FWritten].Time = t;
    } else {
        TStoredSample s = At(i);
        s.Time = t;
        WriteRecords(i, &s, 1, nullptr);
    }
    // Bound searches the blocks' first times, so they must follow the sample. Sample 4096 starts
    // block 16 of level 0 and block 1 of level 1, and both are updated.
    for (int level = 0; level < SummaryLevels; ++level) {
        if ((i & (BlockSamples(level) - 1)) == 0)
            FLevels[static_cast<std::size_t>(level)][i >> LevelShift(level)].First = t;
    }
}

// Spreads a final run of equal times evenly after the sample before it; the last sample keeps its
// time. Times 1, 2, 2, 2 become 1, 1.33, 1.67, 2.
void TSampleStore::SpreadEqualTimes()
{
    const std::size_t n = FCount;
    if (n < 3)
        return;
    const double last = Time(n - 1);
    std::size_t first = n - 1; // first sample of the run sharing the last time stamp
    while (first > 0 && Time(first - 1) == last)
        --first;
    // Without an earlier sample there is no interval to spread over, and a run of one needs no
    // change.
    if (first == 0 || first == n - 1)
        return;
    const double before = Time(first - 1);
    const std::size_t run = n - first; // samples from `first` to the last
    for (std::size_t j = 0; j + 1 < run; ++j)
        SetTime(first + j, before + (last - before) * static_cast<double>(j + 1) / static_cast<double>(run));
    ++FRevision;
}

std::size_t TSampleStore::BytesHeld() const
{
    std::size_t bytes = FPending.capacity() * sizeof(TStoredSample);
    for (const auto& level : FLevels)
        bytes += level.Bytes();
    for (const auto& level : FSums)
        bytes += level.Bytes();
    for (const TPage& p : FCache)
        bytes += p.Samples.capacity() * sizeof(TStoredSample);
    return bytes;
}

// Without a file this succeeds and the samples stay in memory. If the write fails, FPending and
// FWritten are unchanged, so the next call writes the same records at the same place.
bool TSampleStore::Flush(bool durable, QString* error)
{
    if (!FFile)
        return true;
    if (!FPending.empty()) {
        if (!WriteRecords(FWritten, FPending.data(), FPending.size(), error))
            return false;
        FWritten += FPending.size();
        FPending.clear();
        // A backlog from a time when the file took nothing gives its memory back; the room for a
        // normal batch is kept for reuse.
        if (FPending.capacity() > WriteBatch)
            FPending.shrink_to_fit();
    }
    if (!durable)
        return true;
    // Reached even with nothing pending, since earlier calls may have written samples without
    // waiting for the disk.
    if (const QString why = kx::SyncToDisk(*FFile); !why.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write %1 to the disk: %2").arg(FPath, why);
        return false;
    }
    return true;
}

bool TSampleStore::UseFile(const QString& path, qint64 dataOffset, QString* error)
{
    auto file = std::make_unique<QFile>(path);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, why);
        return false;
    };
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fail(file->errorString());
    // Anything after dataOffset is cut away, while the bytes before it are left for the caller's
    // header.
    if (!file->resize(dataOffset))
        return fail(file->errorString());
    std::vector<TStoredSample> chunk;
    for (std::size_t first = 0; first < FCount; first += chunk.size()) {
        chunk.resize(std::min(CopyChunk, FCount - first));
        Read(first, chunk);
        if (!WriteTo(*file, dataOffset + static_cast<qint64>(first) * RecordBytes, chunk.data(),
                     chunk.size()))
            return fail(file->errorString());
    }
    // The old file is needed until here because Read takes samples from it. A failure before this
    // point leaves the store on its former file.
    DropFile();
    FFile = std::move(file);
    FPath = path;
    FDataOffset = dataOffset;
    FKeepFile = true;
    FWritten = FCount;
    FPending.clear();
    for (TPage& p : FCache)
        p.Index = static_cast<std::size_t>(-1);
    return true;
}

bool TSampleStore::Spill(QString* error)
{
    const QString folder = SpillFolder.isEmpty() ? QDir::tempPath() : SpillFolder;
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.kx7300-samples-XXXXXX"));
    if (!file->open()) {
        if (error)
            *error = QStringLiteral("Cannot make a file in %1: %2").arg(folder, file->errorString());
        return false;
    }
#ifdef Q_OS_UNIX
    // Gone from the folder at once: nothing is left behind whatever ends the program.
    QFile::remove(file->fileName());
#endif
    // Records start at offset 0, as a temporary file has no header. The store switches over only
    // after the whole copy has succeeded.
    std::vector<TStoredSample> chunk;
    for (std::size_t first = 0; first < FCount; first += chunk.size()) {
        chunk.resize(std::min(CopyChunk, FCount - first));
        Read(first, chunk);
        if (!WriteTo(*file, static_cast<qint64>(first) * RecordBytes, chunk.data(), chunk.size())) {
            if (error)
                *error = QStringLiteral("Cannot write in %1: %2").arg(folder, file->errorString());
            return false;
        }
    }
    if (!FKeepFile)
        DropFile();
    FFile = std::move(file);
    FPath.clear();
    FDataOffset = 0;
    FKeepFile = false;
    FWritten = FCount;
    FPending.clear();
    FPending.shrink_to_fit();
    for (TPage& p : FCache)
        p.Index = static_cast<std::size_t>(-1);
    return true;
}

// Gives up the named file while its samples stay readable. With a temporary file or none there is
// nothing to do.
bool TSampleStore::ReleaseFile(QString* error)
{
    if (!FFile || !FKeepFile)
        return true;
#ifdef Q_OS_UNIX
    if (!Flush(false, error))
        return false;
    // An open file stays readable on Unix after its name is gone, so no copy is needed.
    // FDataOffset stays as it is because the records have not moved.
    if (!QFile::remove(FPath)) {
        if (error)
            *error = QStringLiteral("Cannot remove %1").arg(FPath);
        return false;
    }
    FKeepFile = false;
    FPath.clear();
    return true;
#else
    // Spill clears FPath, so the name is saved first. The samples are copied and the named file
    // closed before it is removed.
    const QString path = FPath;
    if (!Spill(error))
        return false;
    QFile::remove(path);
    return true;
#endif
}

// Closing deletes a temporary file, but a named one stays on the disk. FWritten is not touched, so
// the caller must set it to match what follows.
void TSampleStore::DropFile()
{
    FFile.reset();
    FPath.clear();
    FKeepFile = false;
    FDataOffset = 0;
}
