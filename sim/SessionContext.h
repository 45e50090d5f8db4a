#pragma once
// What the indicator keeps per channel: the port it is reached through, the sample format
// chosen with COF, and the continuous output that MSV?,n starts and STP stops.
#include <QtGlobal>

namespace kxsim
{

struct SessionContext {
    static constexpr int SerialPort = 1;
    static constexpr int NetworkPort = 5;
    static constexpr int Continuous = -1;

    int port = NetworkPort;
    bool ioWord = false;        // after COF12: samples carry the IO word
    int streamLeft = 0;         // samples still to send; Continuous until STP
    bool streamStarted = false; // set by MSV?,n for the channel to start its clock
};

} // namespace kxsim
