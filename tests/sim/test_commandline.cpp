// kx7300-sim's command line and load script: every option lands in its field, bad values are
// refused with a message naming the option.
#include "LoadProfile.h"
#include "SimCommandLine.h"
#include <gtest/gtest.h>

using kxsim::SimCommandLine;

namespace
{

// The parser expects the program name as the first argument, as in argv, so it is put in front of
// the options. The text receives the help or the error message.
SimCommandLine::Outcome parse(const QStringList& args, kxsim::SimOptions* o, QString* text)
{
    return SimCommandLine::parse(QStringList{"kx7300-sim"} + args, o, text);
}

TEST(CommandLine, EveryOptionLandsInItsField)
{
    kxsim::SimOptions o;
    QString text;
    // Ports, bind address and line end differ here from the defaults checked in the next test, so
    // an option that was ignored would show.
    ASSERT_EQ(parse({"--tcp",
                     "0",
                     "--udp",
                     "off",
                     "--bind",
                     "0.0.0.0",
                     "--pty",
                     "/tmp/x",
                     "--eol",
                     "etx",
                     "--name",
                     "Silo",
                     "--serial",
                     "S1",
                     "--version",
                     "V2",
                     "--passcode",
                     "42",
                     "--state",
                     "/tmp/s",
                     "--load",
                     "0:0,1:10",
                     "--no-cof12",
                     "--rate",
                     "2000",
                     "--cal-busy",
                     "10",
                     "--cal-error",
                     "104",
                     "--silent",
                     "--reject-rate",
                     "0.5",
                     "--delay",
                     "7",
                     "--split",
                     "--noise-rate",
                     "0.25",
                     "--drop-after",
                     "3",
                     "--seed",
                     "9",
                     "--verbose",
                     "--address",
                     "31",
                     "--refuse",
                     "BCA@2",
                     "--garble",
                     "ADR",
                     "--stop-stream-after",
                     "5"},
                    &o, &text),
              SimCommandLine::Outcome::Run)
        << text.toStdString();
    EXPECT_EQ(o.tcpPort, 0);
    // The word off is stored as -1, while 0 for TCP is a real setting that asks for a free port.
    EXPECT_EQ(o.udpPort, -1);
    EXPECT_EQ(o.bindAddress, "0.0.0.0");
    EXPECT_EQ(o.ptyPath, "/tmp/x");
    EXPECT_EQ(o.eol, kxsim::Eol::Etx);
    EXPECT_EQ(o.name, "Silo");
    EXPECT_EQ(o.serial, "S1");
    EXPECT_EQ(o.version, "V2");
    EXPECT_EQ(o.passcode, "42");
    EXPECT_EQ(o.stateFile, "/tmp/s");
    EXPECT_EQ(o.loadScript, "0:0,1:10");
    EXPECT_FALSE(o.cof12);
    EXPECT_EQ(o.rateHz, 2000);
    EXPECT_EQ(o.calBusyMs, 10);
    EXPECT_EQ(o.calError, 104);
    EXPECT_TRUE(o.silent && o.split && o.verbose);
    EXPECT_DOUBLE_EQ(o.rejectRate, 0.5);
    EXPECT_EQ(o.delayMs, 7);
    EXPECT_DOUBLE_EQ(o.noiseRate, 0.25);
    EXPECT_EQ(o.dropAfter, 3);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.address, 31);
    // Both fault options fill one list, here with the refusal first. BCA@2 splits into the prefix
    // BCA and the count 2; ADR without a count leaves nth at 0.
    ASSERT_EQ(o.commandFaults.size(), 2);
    EXPECT_EQ(o.commandFaults[0].kind, kxsim::CommandFault::Kind::Refuse);
    EXPECT_EQ(o.commandFaults[0].prefix, "BCA");
    EXPECT_EQ(o.commandFaults[0].nth, 2);
    EXPECT_EQ(o.commandFaults[1].prefix, "ADR");
    EXPECT_EQ(o.commandFaults[1].nth, 0);
    EXPECT_EQ(o.stopStreamAfter, 5);
}

TEST(CommandLine, DefaultsAndHelp)
{
    kxsim::SimOptions o;
    QString text;
    ASSERT_EQ(parse({}, &o, &text), SimCommandLine::Outcome::Run);
    EXPECT_EQ(o.tcpPort, 2222);
    EXPECT_EQ(o.udpPort, 2244);
    EXPECT_EQ(o.bindAddress, "127.0.0.1");
    EXPECT_EQ(o.eol, kxsim::Eol::CrLf);
    // Help is an outcome of its own, so the caller can tell it from a run and from an error, and
    // its text comes back through the same string as error messages.
    EXPECT_EQ(parse({"--help"}, &o, &text), SimCommandLine::Outcome::Help);
    EXPECT_TRUE(text.contains("--drop-after"));
}

TEST(CommandLine, RefusesBadValues)
{
    // Several values sit just past a limit: port 65536, rate 2001 and address 32, where the test
    // above accepts 2000 and 31. Others break the form, such as a fault count of 0, a fault
    // without a command prefix, an unknown option or a stray word.
    const QList<QStringList> bad = {
        {"--tcp", "65536"},
        {"--udp", "x"},
        {"--eol", "crcr"},
        {"--rate", "2001"},
        {"--rate", "0"},
        {"--reject-rate", "1.5"},
        {"--address", "32"},
        {"--delay", "-1"},
        {"--refuse", "BCA@0"},
        {"--garble", "@2"},
        {"--bogus"},
        {"stray"},
        // identity texts the indicator's replies cannot carry, a passcode the viewer cannot type
        {"--name", "ABCDEFGHIJK"},
        {"--name", "a\"b"},
        {"--serial", ""},
        {"--serial", "12345678901"},
        {"--version", "R60u-10"},
        {"--mac", "0:0:0"},
        {"--hostname", QString(65, 'h')},
        {"--hostname", "a;b"},
        {"--passcode", "12a"},
        {"--passcode", "1234567"}};
    for (const QStringList& args : bad) {
        // Fresh options and text for each case, so a message left by an earlier refusal cannot
        // satisfy the check.
        kxsim::SimOptions o;
        QString text;
        EXPECT_EQ(parse(args, &o, &text), SimCommandLine::Outcome::Error) << args.join(' ').toStdString();
        EXPECT_FALSE(text.isEmpty());
    }
}

TEST(LoadScript, StepsAndErrors)
{
    QString error;
    // Each step is time:load, and a semicolon or a plain space parts them.
    auto profile = kxsim::LoadProfile::fromScript("1:100; 2.5:250.5 4:0", &error);
    ASSERT_TRUE(profile) << error.toStdString();
    EXPECT_EQ(profile->targetAt(0.5), 0.0) << "no load before the first step";
    // A step counts from its own time on: 1.0 already gives 100, 3.0 still holds the step made at
    // 2.5, and 99.0 keeps the last one, which is 0.
    EXPECT_EQ(profile->targetAt(1.0), 100.0);
    EXPECT_EQ(profile->targetAt(3.0), 250.5);
    EXPECT_EQ(profile->targetAt(99.0), 0.0);
    // In turn: time running backwards, no colon, a missing load and a negative time.
    for (const char* script : {"2:1,1:2", "abc", "1:", "-1:5"}) {
        error.clear();
        EXPECT_FALSE(kxsim::LoadProfile::fromScript(script, &error)) << script;
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
