#pragma once
// TSampleStore: the logged samples, apart from any drawing: the time in seconds since the start
// of logging, the weight in the indicator's units, and one byte with the state of the eight
// digital channels. Samples are kept in ascending order of time.
//
// Memory stays bounded at any length: the samples themselves live in a file of fixed-size
// records (the window's recording, or a temporary file once a store outgrows memory), and the
// store keeps in memory only the newest samples not yet written and a summary for drawing: per
// block of samples its first time, smallest and largest weight and which channels were on and
// off in it, at a few levels of coarseness. A sample read by index comes from a small cache of
// pages of the file.
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class QFile;

struct TStoredSample {
    double Time = 0;
    double Weight = 0;
    quint8 States = 0;
};

// One block of the summary.
struct TSampleBlock {
    double First = 0; // time of the block's first sample
    double Min = 0;
    double Max = 0;
    quint8 On = 0;  // channels on in at least one sample of the block
    quint8 Off = 0; // channels off in at least one sample
};

// Sums of a block's weights as differences from its first weight, for statistics of long
// spans without reading the samples: a difference's square never outgrows the spread it
// measures, whatever the offset of the weights.
struct TBlockSums {
    double Base = 0; // the block's first weight
    double Sum = 0;
    double Squares = 0;
};

class TSampleStore
{
public:
    static constexpr int ChannelCount = 8;
    // A record in the file: time and weight as little-endian doubles, then the state byte.
    static constexpr qint64 RecordBytes = 17;
    // The sample of the RecordBytes at in.
    static TStoredSample Decode(const char* in);
    static constexpr int SummaryLevels = 4;
    // Samples per block of level 0; each level above has LevelFactor times as many.
    static constexpr std::size_t BaseBlock = 256;
    static constexpr std::size_t LevelFactor = 16;

    TSampleStore();
    ~TSampleStore();
    TSampleStore(const TSampleStore&) = delete;
    TSampleStore& operator=(const TSampleStore&) = delete;

    std::size_t Count() const { return FCount; }
    bool Empty() const { return FCount == 0; }
    double Time(std::size_t i) const { return At(i).Time; }
    double Weight(std::size_t i) const { return At(i).Weight; }
    quint8 States(std::size_t i) const { return At(i).States; }
    bool State(std::size_t i, int channel) const { return (States(i) >> channel) & 1; }
    const TStoredSample& At(std::size_t i) const;

    // Samples first .. first + out.size() - 1 (which must exist) into out, in one pass over
    // the file and past the cache.
    void Read(std::size_t first, std::vector<TStoredSample>& out) const;

    // A sample later than (or as late as) the last one is appended; an earlier one is put
    // in its place, after the samples of the same time.
    void Add(double time, double weight, quint8 states);
    // Removes every sample; a file the store writes into is emptied, and stays its file.
    void Clear();
    // Exchanges everything with other: the samples, the files that hold them, the settings.
    void Swap(TSampleStore& other) noexcept;
    void Reserve(std::size_t n);

    // Smallest and largest weight; 0 and 0 when empty.
    double MinWeight() const { return Empty() ? 0 : FMinWeight; }
    double MaxWeight() const { return Empty() ? 0 : FMaxWeight; }
    // Channels that were on, and off, in at least one sample.
    quint8 EverOn() const { return FEverOn; }
    quint8 EverOff() const { return FEverOff; }

    // Decimals the weights carry (never below 0); the log file writes at least two.
    int WeightDecimals = 0;

    // Index of the first sample at or after time t.
    std::size_t LowerBound(double t) const;
    // Index of the first sample after time t.
    std::size_t UpperBound(double t) const;

    // When the newest samples share one time stamp (replies read in one piece), spreads all
    // but the last of them evenly back towards the time stamp before them.
    void SpreadEqualTimes();

    // Memory held, for the figures: the summary, the samples not yet written and the cache.
    std::size_t BytesHeld() const;

    // The summary of one level: blocks of BlockSamples(level) samples, the last one partial.
    static std::size_t BlockSamples(int level);
    std::size_t BlockCount(int level) const { return FLevels[static_cast<std::size_t>(level)].Size(); }
    const TSampleBlock& Block(int level, std::size_t i) const
    {
        return FLevels[static_cast<std::size_t>(level)][i];
    }
    // The sums of the blocks of levels SumsFromLevel and above (not of level 0, whose blocks
    // are many and short: reading their samples costs little more).
    static constexpr int SumsFromLevel = 1;
    const TBlockSums& Sums(int level, std::size_t i) const
    {
        return FSums[static_cast<std::size_t>(level - SumsFromLevel)][i];
    }
    // Grows by one with every change of the samples: a drawing made from them is out of date.
    quint64 Revision() const { return FRevision; }

    // From now on the samples live in the file at path, after its first dataOffset bytes (a
    // header of its owner's, left as it is); the samples held so far are written there. False
    // with the reason when the file cannot be opened or written: the store keeps what it had.
    bool UseFile(const QString& path, qint64 dataOffset, QString* error);
    // The file is no longer wanted under its name: it is removed from its folder while the
    // store goes on reading it (where the system allows; elsewhere the samples move to a
    // temporary file first).
    bool ReleaseFile(QString* error);
    // The file the samples are written to, if any (empty for memory or a temporary file).
    QString FilePath() const { return FKeepFile ? FPath : QString(); }
    // Writes the samples not yet written; with durable, waits until they are on the disk.
    // False with the reason when the write failed (the samples stay in memory and are tried
    // again).
    bool Flush(bool durable, QString* error = nullptr);
    // Samples beyond this many held in memory go to a temporary file in SpillFolder (the
    // system's temporary folder when empty).
    std::size_t SpillSamples = std::size_t(1) << 20;
    static QString SpillFolder;

private:
    // A growing array in fixed chunks: no copy of everything when it grows, no slack beyond
    // one chunk. The first chunk grows as it fills, so that a short log (every file opened,
    // every store made) does not pay for the chunks of a long one.
    template <class T> class TChunked
    {
    public:
        static constexpr std::size_t Shift = 14, Size1 = std::size_t(1) << Shift;
        std::size_t Size() const { return FSize; }
        T& operator[](std::size_t i) { return FChunks[i >> Shift][i & (Size1 - 1)]; }
        const T& operator[](std::size_t i) const { return FChunks[i >> Shift][i & (Size1 - 1)]; }
        T& Back() { return (*this)[FSize - 1]; }
        void PushBack(const T& v)
        {
            if ((FSize >> Shift) == FChunks.size()) {
                FChunks.emplace_back();
                FChunks.back().reserve(FChunks.size() == 1 ? FirstCapacity : Size1);
            }
            // A chunk holds Size1 at most; doubling from FirstCapacity reaches that exactly.
            FChunks.back().push_back(v);
            ++FSize;
        }
        void Resize(std::size_t n)
        {
            FSize = std::min(FSize, n);
            FChunks.resize((FSize + Size1 - 1) >> Shift);
            if (!FChunks.empty())
                FChunks.back().resize(FSize - ((FChunks.size() - 1) << Shift));
        }
        std::size_t Bytes() const
        {
            std::size_t bytes = 0;
            for (const std::vector<T>& chunk : FChunks)
                bytes += chunk.capacity() * sizeof(T);
            return bytes;
        }

    private:
        static constexpr std::size_t FirstCapacity = 64;
        static_assert((Size1 & (Size1 - 1)) == 0 && Size1 % FirstCapacity == 0);
        std::vector<std::vector<T>> FChunks;
        std::size_t FSize = 0;
    };

    struct TPage {
        std::size_t Index = static_cast<std::size_t>(-1);
        quint64 Used = 0;
        std::vector<TStoredSample> Samples;
    };
    static constexpr std::size_t PageSamples = 4096;
    static constexpr std::size_t CachePages = 8;

    template <class Before> std::size_t Bound(Before before) const;
    void Summarise(std::size_t i, const TStoredSample& s);
    void ResummariseFrom(std::size_t i);
    void Changed(std::size_t from);
    bool ReadRecords(std::size_t first, TStoredSample* out, std::size_t n) const;
    bool WriteRecords(std::size_t first, const TStoredSample* in, std::size_t n, QString* error);
    void SetTime(std::size_t i, double t);
    void Insert(std::size_t at, const TStoredSample& s);
    bool Spill(QString* error);
    void DropFile();

    std::size_t FCount = 0;
    std::size_t FWritten = 0;            // samples 0 .. FWritten - 1 are in the file
    std::vector<TStoredSample> FPending; // the samples after them
    std::array<TChunked<TSampleBlock>, SummaryLevels> FLevels;
    std::array<TChunked<TBlockSums>, SummaryLevels - SumsFromLevel> FSums;
    std::unique_ptr<QFile> FFile;
    QString FPath;
    qint64 FDataOffset = 0;
    bool FKeepFile = false; // the file is someone's (a recording), not the store's own
    mutable std::array<TPage, CachePages> FCache;
    mutable quint64 FCacheClock = 0;
    mutable TStoredSample FUnreadable; // what an unreadable record reads as
    double FMinWeight = 0;
    double FMaxWeight = 0;
    quint8 FEverOn = 0;
    quint8 FEverOff = 0;
    quint64 FRevision = 0;
};
