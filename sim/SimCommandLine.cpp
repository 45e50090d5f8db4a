#include "SimCommandLine.h"
#include <QCommandLineParser>

namespace kxsim
{

namespace
{

struct Reader {
    QCommandLineParser& parser;
    QString* error;

    // A port, "off" (or a negative number) for no endpoint.
    bool port(const QString& name, int* out)
    {
        if (!parser.isSet(name))
            return true;
        const QString v = parser.value(name);
        bool ok = false;
        const int n = v.toInt(&ok);
        if (v == QLatin1String("off") || (ok && n < 0)) {
            *out = -1;
            return true;
        }
        if (!ok || n > 65535)
            return fail(name, v);
        *out = n;
        return true;
    }

    bool number(const QString& name, int lo, int hi, int* out)
    {
        if (!parser.isSet(name))
            return true;
        bool ok = false;
        const int n = parser.value(name).toInt(&ok);
        if (!ok || n < lo || n > hi)
            return fail(name, parser.value(name));
        *out = n;
        return true;
    }

    bool probability(const QString& name, double* out)
    {
        if (!parser.isSet(name))
            return true;
        bool ok = false;
        const double p = parser.value(name).toDouble(&ok);
        if (!ok || p < 0.0 || p > 1.0)
            return fail(name, parser.value(name));
        *out = p;
        return true;
    }

    void bytes(const QString& name, QByteArray* out)
    {
        if (parser.isSet(name))
            *out = parser.value(name).toLatin1();
    }

    // A text the indicator reports between double quotes: within the lengths its replies
    // carry, without a quote or a control character that would end the reply early.
    bool text(const QString& name, int minLength, int maxLength, QByteArray* out)
    {
        if (!parser.isSet(name))
            return true;
        const QString v = parser.value(name);
        const QByteArray bytes = v.toLatin1();
        bool plain =
            bytes.size() >= minLength && bytes.size() <= maxLength && QString::fromLatin1(bytes) == v;
        for (char c : bytes)
            plain = plain && c != '"' && c != ';' && static_cast<unsigned char>(c) >= 32;
        if (!plain)
            return fail(name, v);
        *out = bytes;
        return true;
    }

    // The passcode is typed in the viewer's passcode box: up to six digits.
    bool passcode(QByteArray* out)
    {
        if (!parser.isSet("passcode"))
            return true;
        const QString v = parser.value("passcode");
        bool digits = v.size() <= 6;
        for (QChar c : v)
            digits = digits && c >= '0' && c <= '9';
        if (!digits)
            return fail("passcode", v);
        *out = v.toLatin1();
        return true;
    }

    bool fail(const QString& name, const QString& value)
    {
        *error = QStringLiteral("Invalid value for --%1: %2").arg(name, value);
        return false;
    }
};

// "--refuse TEXT" or "--refuse TEXT@N", and the other faults aimed at one command.
bool readCommandFaults(const QCommandLineParser& p, QString* error, QList<CommandFault>* out)
{
    static const QList<QPair<QString, CommandFault::Kind>> kinds = {
        {"refuse", CommandFault::Kind::Refuse},   {"garble", CommandFault::Kind::Garble},
        {"ignore", CommandFault::Kind::Ignore},   {"close-on", CommandFault::Kind::Close},
        {"long-reply", CommandFault::Kind::Long}, {"forget", CommandFault::Kind::Forget}};
    for (const auto& [name, kind] : kinds)
        for (const QString& v : p.values(name)) {
            CommandFault f;
            f.kind = kind;
            QString prefix = v;
            const qsizetype at = v.lastIndexOf(QLatin1Char('@'));
            if (at >= 0) {
                bool ok = false;
                f.nth = v.mid(at + 1).toInt(&ok);
                if (!ok || f.nth < 1) {
                    *error = QStringLiteral("Invalid value for --%1: %2").arg(name, v);
                    return false;
                }
                prefix = v.left(at);
            }
            f.prefix = prefix.toLatin1();
            if (f.prefix.isEmpty()) {
                *error = QStringLiteral("Invalid value for --%1: %2").arg(name, v);
                return false;
            }
            out->append(f);
        }
    return true;
}

bool readEol(const QString& v, Eol* eol)
{
    static const QList<QPair<QString, Eol>> names = {
        {"cr", Eol::Cr}, {"lf", Eol::Lf}, {"crlf", Eol::CrLf}, {"etx", Eol::Etx}};
    for (const auto& [name, value] : names)
        if (v == name) {
            *eol = value;
            return true;
        }
    return false;
}

void addOptions(QCommandLineParser& p)
{
    p.setApplicationDescription(
        QStringLiteral("A simulated KX7300 weighing indicator: serves its command set over TCP "
                       "and a serial pty and answers network discovery."));
    p.addHelpOption();
    p.addOptions({
        {"tcp", "TCP port to serve (0 picks a free one and prints it; off for none). Default 2222.", "port"},
        {"bind", "Address of the TCP and UDP endpoints. Default 127.0.0.1.", "address"},
        {"pty", "Make a serial line: a pseudo-terminal whose slave this symlink points at.", "path"},
        {"udp", "UDP discovery port (off for none). Default 2244.", "port"},
        {"eol", "Reply terminator: cr, lf, crlf or etx. Default crlf.", "eol"},
        {"name", "Unit name (IDN, discovery customid). Default KX7300.", "text"},
        {"serial", "Serial number. Default 1234567.", "text"},
        {"version", "Software version. Default R60u.", "text"},
        {"mac", "MAC address, reported read-only. Default 00:1B:7A:00:12:34.", "mac"},
        {"hostname", "Host name. Default kx7300.", "name"},
        {"address", "Network address (ADR) at start, 0 to 31. Default 1.", "n"},
        {"passcode", "Passcode that locks the build settings. Default none.", "digits"},
        {"state", "File where TDD1 stores the settings; read back at start.", "file"},
        {"load", "Load script: seconds:load steps, e.g. 0:0,2:1500,6:0. Default: a wandering load.",
         "script"},
        {"no-cof12", "Refuse COF12 (an indicator without the IO word)."},
        {"rate", "Continuous sample rate in Hz, up to 2000. Default: the sync filter rate.", "hz"},
        {"cal-busy", "How long a zero or span calibration stays busy, ms. Default 1500.", "ms"},
        {"cal-error", "Status code every calibration ends with (101 to 106 or any other).", "code"},
        {"silent", "Answer nothing."},
        {"reject-rate", "Probability of answering ? instead of carrying a command out.", "p"},
        {"delay", "Delay before every reply, ms.", "ms"},
        {"split", "Send replies one byte at a time."},
        {"noise-rate", "Probability of a garbage line before a reply.", "p"},
        {"drop-after", "Close the TCP connection after this many commands.", "n"},
        {"refuse", "Answer ? to the commands that start with TEXT (TEXT@N: only the Nth); repeatable.",
         "text"},
        {"garble",
         "Answer the commands that start with TEXT with a line that reads as nothing "
         "(TEXT@N: only the Nth); repeatable.",
         "text"},
        {"ignore", "Leave the commands that start with TEXT unanswered (TEXT@N: only the Nth); repeatable.",
         "text"},
        {"close-on", "Close the connection when a command starts with TEXT (TEXT@N: only the Nth).", "text"},
        {"long-reply", "Answer the commands that start with TEXT with 70000 bytes (TEXT@N: only the Nth).",
         "text"},
        {"forget",
         "Answer the commands that start with TEXT with 0 and keep nothing of them (TEXT@N: only "
         "the Nth); repeatable.",
         "text"},
        {"stop-stream-after", "The sample stream falls silent after this many samples.", "n"},
        {"seed", "Seed of every random choice. Default 1.", "n"},
        {"verbose", "Print every command received and every reply sent."},
    });
}

} // namespace

SimCommandLine::Outcome SimCommandLine::parse(const QStringList& args, SimOptions* o, QString* text)
{
    QCommandLineParser p;
    addOptions(p);
    if (!p.parse(args)) {
        *text = p.errorText();
        return Outcome::Error;
    }
    if (p.isSet("help")) {
        *text = p.helpText();
        return Outcome::Help;
    }
    if (!p.positionalArguments().isEmpty()) {
        *text = QStringLiteral("Unexpected argument: %1").arg(p.positionalArguments().first());
        return Outcome::Error;
    }
    Reader r{p, text};
    int seed = int(o->seed);
    const bool ok =
        r.port("tcp", &o->tcpPort) && r.port("udp", &o->udpPort) && r.number("address", 0, 31, &o->address) &&
        r.number("rate", 1, 2000, &o->rateHz) && r.number("cal-busy", 0, 600000, &o->calBusyMs) &&
        r.number("cal-error", -99999, 999999, &o->calError) && r.number("delay", 0, 600000, &o->delayMs) &&
        r.number("drop-after", 0, 1 << 30, &o->dropAfter) &&
        r.number("stop-stream-after", 0, 1 << 30, &o->stopStreamAfter) &&
        r.number("seed", 0, 0x7fffffff, &seed) && r.probability("reject-rate", &o->rejectRate) &&
        r.probability("noise-rate", &o->noiseRate);
    if (!ok)
        return Outcome::Error;
    if (p.isSet("eol") && !readEol(p.value("eol"), &o->eol)) {
        r.fail("eol", p.value("eol"));
        return Outcome::Error;
    }
    o->seed = quint32(seed);
    if (p.isSet("bind"))
        o->bindAddress = p.value("bind");
    if (p.isSet("pty"))
        o->ptyPath = p.value("pty");
    if (p.isSet("state"))
        o->stateFile = p.value("state");
    // Identity texts within the lengths of the IDN and ETH replies.
    if (!(r.text("name", 0, 10, &o->name) && r.text("serial", 1, 10, &o->serial) &&
          r.text("version", 1, 6, &o->version) && r.text("mac", 7, 23, &o->mac) &&
          r.text("hostname", 0, 64, &o->hostname) && r.passcode(&o->passcode)))
        return Outcome::Error;
    r.bytes("load", &o->loadScript);
    if (!readCommandFaults(p, text, &o->commandFaults))
        return Outcome::Error;
    o->cof12 = !p.isSet("no-cof12");
    o->silent = p.isSet("silent");
    o->split = p.isSet("split");
    o->verbose = p.isSet("verbose");
    return Outcome::Run;
}

} // namespace kxsim
