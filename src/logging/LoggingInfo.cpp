/*
 * Derives the on/off state of the log channels from the status and IO words of a reply and packs
 * them into one byte. The name table and both bit tables share the signal index, so a change to
 * one has to be made in all three.
 */
#include "LoggingInfo.h"

#include "SampleStore.h"

const std::array<const char*, SignalCount> SignalNames{"None",     "Motion",   "Zero",     "Output 1",
                                                       "Output 2", "Output 3", "Output 4", "Output 5",
                                                       "Output 6", "Output 7", "Output 8"};

namespace
{

constexpr int MotionSignal = 1;
constexpr int FirstOutput = 3;
// Bit values in the status word without IO word (0: never set), and in the IO word.
constexpr std::array<int, SignalCount> StatusBit{0, 2, 256, 16, 32, 64, 128, 0, 0, 0, 0};
constexpr std::array<int, SignalCount> IOBit{0, 0, 0, 1, 2, 4, 8, 16, 32, 64, 128};

} // namespace

int SignalIndex(const QByteArray& text)
{
    for (int i = 0; i < SignalCount; ++i) {
        if (text.compare(SignalNames[static_cast<std::size_t>(i)], Qt::CaseInsensitive) == 0)
            return i;
    }
    // Names are tried first; a number is the signal's own index, so "3" and "Output 1" both give
    // 3.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n < SignalCount ? n : -1;
}

void TLoggingInfo::SetSignal(int index)
{
    if (index >= 0 && index < SignalCount)
        FSignal = index;
}

bool TLoggingInfo::StateOf(bool hasIOWord, int status, int io) const
{
    if (FSignal == 0)
        return false;
    const auto s = static_cast<std::size_t>(FSignal);
    // Motion and Zero come from the status word even when an IO word is present, since their IO
    // bits are 0.
    const bool on = hasIOWord && FSignal >= FirstOutput ? (io & IOBit[s]) != 0 : (status & StatusBit[s]) != 0;
    // The status bit is set while the weight is steady, so motion is its inverse.
    return FSignal == MotionSignal ? !on : on;
}

bool TLoggingInfo::StateAt(const TSampleStore& store, std::size_t n) const
{
    return store.State(n, FChannel);
}

TLogChannels MakeLogChannels()
{
    return {TLoggingInfo(0, 1.0), TLoggingInfo(1, 2.5), TLoggingInfo(2, 4.0),  TLoggingInfo(3, 5.5),
            TLoggingInfo(4, 7.0), TLoggingInfo(5, 8.5), TLoggingInfo(6, 10.0), TLoggingInfo(7, 11.5)};
}

quint8 ChannelStates(const TLogChannels& channels, bool hasIOWord, int status, int io)
{
    quint8 states = 0;
    for (const TLoggingInfo& c : channels) {
        if (c.StateOf(hasIOWord, status, io))
            states |= static_cast<quint8>(1u << c.Channel());
    }
    return states;
}
