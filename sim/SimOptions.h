#pragma once
// Every command-line option of kx7300-sim as a plain value: the executable fills it from its
// arguments, tests fill it directly and start a Simulator in-process.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace kxsim
{

// A misbehaviour aimed at one command: what is done to the commands that start with a text
// (after the unit address prefix), to every one of them or only to the nth.
struct CommandFault {
    enum class Kind {
        Refuse, // answered "?" and not carried out
        Garble, // carried out, answered with a line that reads as nothing
        Ignore, // not carried out, not answered
        Close,  // the connection closes instead of an answer
        Long,   // carried out, answered with a reply longer than any real one
        Forget, // answered "0" as if carried out, and not carried out: the setting stays as it was
    };
    Kind kind = Kind::Refuse;
    QByteArray prefix;
    int nth = 0; // 1-based; 0: every matching command
};

enum class Eol { Cr, Lf, CrLf, Etx };

struct SimOptions {
    // Endpoints: a negative port leaves the endpoint off; 0 picks a free port.
    int tcpPort = 2222;
    int udpPort = 2244;
    QString bindAddress = QStringLiteral("127.0.0.1");
    QString ptyPath; // empty: no serial line
    Eol eol = Eol::CrLf;

    // Identity.
    QByteArray name = "KX7300";    // unit name (IDN field 0, discovery customid)
    QByteArray serial = "1234567"; // serial number
    QByteArray version = "R60u";   // software version
    QByteArray mac = "00:1B:7A:00:12:34";
    QByteArray hostname = "kx7300";
    int address = 1; // network address (ADR) at start, unless the state file says otherwise

    // Instrument behaviour.
    QByteArray passcode;   // empty: no passcode
    QString stateFile;     // where "TDD1" stores the settings; read back at start
    QByteArray loadScript; // "t:load,t:load,..." seconds and load; empty: the load wanders
    bool cof12 = true;     // false: "COF12" is refused
    int rateHz = 0;        // continuous sample rate; 0: the sync filter rate (ICR)
    int calBusyMs = 1500;  // how long a zero or span calibration stays busy
    int calError = 0;      // status code a calibration ends with; 0: success

    // Misbehaving on purpose.
    bool silent = false;
    double rejectRate = 0.0; // probability of answering "?" instead
    int delayMs = 0;         // delay before every reply
    bool split = false;      // replies go out one byte at a time
    double noiseRate = 0.0;  // probability of garbage bytes before a reply
    int dropAfter = 0;       // close the connection after this many commands; 0: never
    QList<CommandFault> commandFaults;
    int stopStreamAfter = 0; // the sample stream falls silent after this many samples; 0: never
    quint32 seed = 1;
    bool verbose = false;

    // Tests only: the simulator's time stands still until Simulator::clock().advance() moves it.
    bool manualClock = false;
};

} // namespace kxsim
