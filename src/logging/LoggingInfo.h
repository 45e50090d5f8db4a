#pragma once
// TLoggingInfo: one of the eight digital channels of the log: which signal it logs (an index
// into SignalNames), where its trace sits (its base level in trace units), and how a weight
// reply's status and IO words give its state. The states themselves live in the sample store.
#include <QByteArray>
#include <array>

class TSampleStore;

inline constexpr int SignalCount = 11;
extern const std::array<const char*, SignalCount> SignalNames;

// Index of a signal given by name ("Output 1") or by number ("3"); -1 when neither.
int SignalIndex(const QByteArray& text);

class TLoggingInfo
{
public:
    TLoggingInfo(int channel, double offset) : FChannel(channel), FOffset(offset) {}

    // 0..10 sets the signal; any other value keeps it.
    void SetSignal(int index);
    int Signal() const { return FSignal; }
    double Offset() const { return FOffset; }
    int Channel() const { return FChannel; }
    QByteArray Title() const { return SignalNames[static_cast<std::size_t>(FSignal)]; }
    bool InLegend() const { return FSignal != 0; }

    // The channel's state in a reply: from the IO word for Output 1 to 8 when the indicator
    // sends one, otherwise from the status word (Output 5 to 8 are then always off); Motion
    // is on while the weight is not steady. False for a channel without signal.
    bool StateOf(bool hasIOWord, int status, int io) const;
    // The stored state of sample n.
    bool StateAt(const TSampleStore& store, std::size_t n) const;
    // The drawn level of a state, in trace units.
    double Level(bool on) const { return on ? FOffset + 1 : FOffset; }

private:
    int FChannel;
    double FOffset;
    int FSignal = 0;
};

// The eight channels with their base levels 1, 2.5, 4 ... 11.5 trace units.
using TLogChannels = std::array<TLoggingInfo, 8>;
TLogChannels MakeLogChannels();
// The state byte of a reply for the eight channels, bit i for channel i.
quint8 ChannelStates(const TLogChannels& channels, bool hasIOWord, int status, int io);
