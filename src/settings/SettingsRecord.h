#pragma once
// TdataM90 holds one complete configuration of the indicator and speaks its settings
// command vocabulary: the record turns into its setting commands, gives the queries that
// read it back, and takes replies, settings file lines and written commands into itself.
#include <QByteArray>
#include <QList>
#include <array>

// Count-by (division) in counts, indexed by Resolution1 and Resolution2.
inline constexpr std::array<qint32, 7> CountByTable{1, 2, 5, 10, 20, 50, 100};

struct TSetpointSettings {
    qint32 Type = 0; // 0: the setpoint is not used
    qint32 Source = 0;
    qint32 Direction = 0;
    qint32 Logic = 0;
    qint32 Lock = 0;
    qint32 Alarm = 0;
    bool operator==(const TSetpointSettings&) const = default;
};

// In display counts.
struct TSetpointValues {
    qint32 Inflight = 0;
    qint32 Hysteresis = 0;
    qint32 Target = 0;
    bool operator==(const TSetpointValues&) const = default;
};

struct TSerialPortSettings {
    qint32 Use = 0;
    qint32 Baud = 0;
    qint32 Parity = 0;
    qint32 DataBits = 0; // 0 seven, 1 eight
    qint32 StopBits = 0; // 0 one, 1 two
    qint32 Termination = 0;
    qint32 Dtr = 0;
    qint32 Hardware = 0; // 0 RS485, 1 RS232
    bool operator==(const TSerialPortSettings&) const = default;
};

class TdataM90
{
    qint32 FProtectedPort = 0; // kept at 6 or below by SetProtectedPort

public:
    // Value 0 of an index field is the first entry of its list (SettingsLists.h); values
    // in counts are display values with the decimal point removed.
    qint32 WeighMode = 0;
    qint32 OperatingMode = 0;
    qint32 DecimalPoint = 0;
    qint32 FullScale1 = 4000;
    qint32 FullScale2 = 6000;
    qint32 CalWeight = 3000;
    qint32 Resolution1 = 0;
    qint32 Resolution2 = 1;
    bool HighResolution = false;
    qint32 AddTareLimit = 0;
    qint32 DirectZero = 0;     // 0.0001 mV/V
    qint32 DirectSpan = 20000; // 0.0001 mV/V
    qint32 Units = 2;
    qint32 Average = 0;
    qint32 AntiJitter = 0;
    qint32 SyncFilter = 50; // Hz
    qint32 Motion = 1;
    qint32 ZeroTracking = 0;
    qint32 ZeroRange = 3;
    qint32 ZeroBand = 0;
    qint32 AutoZero = 0;
    std::array<qint32, 5> LinPercent{};
    std::array<qint32, 5> LinWeight{};
    QByteArray UnitName;
    QByteArray UnitSerial;
    QByteArray UnitVersion;
    std::array<qint32, 5> KeyModes{1, 1, 1, 1, 1}; // Zero, Tare, Gross/Net, Print, Function
    std::array<qint32, 9> KeyFunctions{};          // Function key, then remote inputs 1 to 8
    std::array<TSetpointSettings, 8> Setpoints{};
    std::array<TSetpointValues, 8> SetpointValues{};
    quint8 EthDhcp = 1;
    QByteArray EthAddress = "0.0.0.0";
    QByteArray EthMask = "255.255.255.255";
    QByteArray EthGateway = "0.0.0.0";
    QByteArray EthDns1 = "0.0.0.0";
    QByteArray EthDns2 = "0.0.0.0";
    QByteArray EthMac = "0.0.0.0.0.0";
    QByteArray EthHostname;
    quint8 Buzzer = 0;
    qint32 NetworkAddress = 0;
    std::array<TSerialPortSettings, 4> SerialPorts{};
    qint32 Serial5Port = 2222;
    qint32 Serial6Port = 2223;
    std::array<QByteArray, 6> HeaderLines{};
    QByteArray PrintFormat;
    QByteArray AutoFormat;
    qint32 PrintMode = 0;
    qint32 PrintColumns = 0;
    qint32 PrintRows = 0;
    qint32 AutoType = 0;
    qint32 AutoSource = 0;

    // The port the connection arrives on: 0 to 3 serial ports 1 to 4, 4 and 5 the network
    // channels, 6 anything higher. The Serial page locks that port's settings.
    qint32 ProtectedPort() const { return FProtectedPort; }
    void SetProtectedPort(qint32 n) { FProtectedPort = n > 6 ? 6 : n; }

    // The 51 setting commands of the record, without terminator, in the order they are
    // written. A quoted text keeps every character but '"' and the line ends, which could not
    // be read back; SendableCommand gives the form the wire can carry.
    void GetCommands(QList<QByteArray>& list) const;
    QList<QByteArray> GetCommands() const;
    // The queries that read the settings (18 of the build set, 58 with full) and, for
    // each, the text put in front of its reply so that the reply reads like a command.
    static void GetQueries(bool full, QList<QByteArray>& queries, QList<QByteArray>& prefixes);
    // Takes lines of the form mnemonic plus fields; lines and fields it cannot accept are
    // skipped and leave the record as it was. Returns how many lines set something: none
    // means the lines were no settings at all.
    int ApplyLines(const QList<QByteArray>& lines);
    // The replies of a read, each behind its prefix and in the order of GetQueries: the index
    // of the first that does not read for its query (missing, not numeric or out of range
    // where a number belongs, a text too long, another command's), or -1 when all read.
    static int FirstUnreadableReply(const QList<QByteArray>& lines);
    // The command as it can go on the wire: ';' and control characters inside its quoted
    // texts would end it early and are left out; leftOut gets each character left out once.
    static QByteArray SendableCommand(const QByteArray& line, QByteArray* leftOut = nullptr);
    // Whether a line writes one of the settings whose writing needs the passcode.
    static bool HasBuildCommands(const QList<QByteArray>& list);

    // Part index (from 0) of text cut at every separator; empty when there is no such part.
    static QByteArray SplitField(const QByteArray& text, int index, char separator);
    // The parts reduced to their digits and joined by "."; empty when a part has no digit.
    static QByteArray JoinAddress(const QList<QByteArray>& parts);
    static QByteArray KeepDigits(const QByteArray& text);

    bool operator==(const TdataM90&) const = default;
};
