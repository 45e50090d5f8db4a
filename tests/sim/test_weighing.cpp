// The simulated scale as the viewer sees it: display data, samples, keys, setpoints, overload
// and continuous output, over a real TCP connection. The simulator's clock is stepped by the
// tests, so seconds of settling take no time.
#include "DisplayEncoder.h"
#include "Indicator.h"
#include "PanelNumbering.h"
#include "SimClient.h"
#include "TestUtil.h"
#include <gtest/gtest.h>

using simtest::SimClient;

namespace
{

// The text holds four segments per hex digit, the first in the highest bit: segment 5 is in digit
// 1 and is read with a shift of 2. The text must reach that digit, as the index is not checked
// here.
bool lit(const QByteArray& hex, int segment)
{
    const int digit = QByteArray(1, hex[segment / 4]).toInt(nullptr, 16);
    return (digit >> (3 - segment % 4)) & 1;
}

// The six digits as text ("." after a digit with its point, leading "-" for the minus sign).
QByteArray shownText(const QByteArray& hex)
{
    QByteArray text = lit(hex, kxpanel::Minus) ? "-" : "";
    for (int d = 0; d < kxpanel::DigitCount; ++d) {
        int bits = 0;
        // Segment s becomes bit s, so that the pattern can be compared with what sevenSegment
        // gives for a character.
        for (int s = kxpanel::SegA; s <= kxpanel::SegG; ++s)
            bits |= lit(hex, kxpanel::digitSegment(d, s)) << s;
        char c = ' ';
        // A digit with no segment lit, or with a pattern that none of these characters has, stays
        // a blank. The loop runs to the end, so of characters with equal patterns the last would
        // win.
        for (char k : QByteArray("0123456789-AbCdEFHLnoPrtUu_"))
            if (bits != 0 && kxpanel::sevenSegment(k) == bits)
                c = k;
        text += c;
        if (lit(hex, kxpanel::digitSegment(d, kxpanel::SegPoint)))
            text += '.';
    }
    // Blanks go wherever they stand, so unlit leading digits do not matter to the expected texts.
    return text.replace(" ", "");
}

TEST(DisplayEncoderTest, DrawsTextNumbersAndAnnunciators)
{
    kxsim::DisplayEncoder dashes;
    dashes.setText("------");
    // Each of the six digits takes two hex characters, and 02 is its middle bar alone. The last
    // eight characters belong to the other lamps, all off here.
    EXPECT_EQ(dashes.hex(), "02020202020200000000");

    kxsim::DisplayEncoder n;
    ASSERT_TRUE(n.setNumber(-5, 2));
    n.setSegment(kxpanel::UnitKg);
    EXPECT_EQ(shownText(n.hex()), "-0.05");
    EXPECT_TRUE(lit(n.hex(), kxpanel::UnitKg));
    EXPECT_FALSE(lit(n.hex(), kxpanel::UnitLb));
    EXPECT_FALSE(kxsim::DisplayEncoder().setNumber(1234567, 0)) << "seven digits do not fit";
}

class Weighing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim = simtest::startSimulator(simtest::steppedOptions());
        client = SimClient::tcp(sim->tcpPort());
    }
    void load(double kg) { sim->setLoad(kg); }
    // Steps the simulator's time until a sample reports a stable weight equal to the expected text.
    bool settlesAt(const QByteArray& weight)
    {
        return simtest::advanceUntil(
            *sim,
            [&] {
                const QList<QByteArray> f = client->ask("MSV?").split(',');
                // The stable bit (2) is needed as well as the text, since a moving weight may pass
                // through the expected value. A sample in the COF12 format has four fields and so
                // never matches here.
                return f.size() == 3 && f[0] == weight && (f[2].toInt() & 2);
            },
            8000);
    }
    bool within(int simMs, const std::function<bool()>& cond)
    {
        return simtest::advanceUntil(*sim, cond, simMs);
    }
    // Declared before the client, so the client is destroyed first, while its simulator still
    // exists.
    std::unique_ptr<kxsim::Simulator> sim;
    std::unique_ptr<SimClient> client;
};

TEST_F(Weighing, DisplayAndSampleFollowTheSettings)
{
    struct Case {
        QByteArray iad;
        double load;
        QByteArray sample;
        QByteArray shown;
    };
    // The load counts in units of the last decimal: 1234 with two decimals is 12.34, which
    // count-by 5 rounds to 12.35. In the third case 1234.56 with one decimal is 123.456, and the
    // extra decimal shows 123.46.
    const QList<Case> cases = {
        {"IAD1,4000,0,1,0,0", 1234, "1234", "1234"},
        {"IAD1,4000,2,3,0,0", 1234, "12.35", "12.35"},      // count-by 5
        {"IAD1,4000,1,1,1,0", 1234.56, "123.46", "123.46"}, // high resolution: one decimal more
        {"IAD1,4000,3,1,0,0", -7, "-0.007", "-0.007"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(client->ask(c.iad), "0");
        load(c.load);
        ASSERT_TRUE(settlesAt(c.sample)) << c.iad.constData();
        const QByteArray hex = client->ask("FPL?");
        // lit indexes into the answer, so a short one has to end the test here.
        ASSERT_EQ(hex.size(), 20);
        EXPECT_EQ(shownText(hex), c.shown) << c.iad.constData();
        EXPECT_TRUE(lit(hex, kxpanel::Gross));
        EXPECT_TRUE(lit(hex, kxpanel::UnitKg));
        EXPECT_FALSE(lit(hex, kxpanel::Motion));
    }
}

// 501 proves that the lower range counts by 1, as counting by 5 would give 500; 1234 must then
// read 1235 in the upper range.
TEST_F(Weighing, DualRangeSwitchesCountByAndAnnunciator)
{
    ASSERT_EQ(client->ask("WMD2,0"), "0");
    ASSERT_EQ(client->ask("IAD1,1000,0,1,0,0"), "0");
    ASSERT_EQ(client->ask("IAD2,4000,0,3,0,0"), "0"); // count-by 5 above 1000
    load(501);
    ASSERT_TRUE(settlesAt("501"));
    EXPECT_TRUE(lit(client->ask("FPL?"), kxpanel::Range1));
    load(1234);
    ASSERT_TRUE(settlesAt("1235"));
    const QByteArray hex = client->ask("FPL?");
    EXPECT_TRUE(lit(hex, kxpanel::Range2));
    EXPECT_FALSE(lit(hex, kxpanel::Range1));
    load(4200);
    EXPECT_TRUE(within(8000, [&] { return client->ask("ESR?").toInt(nullptr, 16) & 0x01; }))
        << "overload above the full scale of range 2";
}

TEST_F(Weighing, MotionWhileTheLoadSettles)
{
    load(0);
    ASSERT_TRUE(settlesAt("0"));
    EXPECT_TRUE(lit(client->ask("FPL?"), kxpanel::CentreZero));
    load(2000);
    // Long enough for the weight to start moving from its stable zero, too short for it to settle
    // at 2000.
    simtest::advance(*sim, 100);
    EXPECT_TRUE(lit(client->ask("FPL?"), kxpanel::Motion));
    EXPECT_EQ(client->ask("ESR?").toInt(nullptr, 16) & 0x04, 0x04);
    ASSERT_TRUE(settlesAt("2000"));
    EXPECT_FALSE(lit(client->ask("FPL?"), kxpanel::Motion));
    EXPECT_EQ(client->ask("ESR?").size(), 4);
}

TEST_F(Weighing, ZeroTareAndGrossNetKeys)
{
    load(60); // within the zero range (-1% to 3% of 4000)
    ASSERT_TRUE(settlesAt("60"));
    EXPECT_EQ(client->ask("FPL1"), "0");
    ASSERT_TRUE(settlesAt("0"));

    // The zero taken at 60 stays in force, so 1060 on the scale reads 1000.
    load(1060);
    ASSERT_TRUE(settlesAt("1000"));
    // The answer "0" only acknowledges the key, even when the zeroing is refused; the weight has
    // to show what came of it. The 50 ms step gives the key time to act before that is checked.
    EXPECT_EQ(client->ask("FPL1"), "0");
    simtest::advance(*sim, 50);
    EXPECT_EQ(client->ask("MSV?").split(',')[0], "1000") << "zero outside the zero range is refused";

    EXPECT_EQ(client->ask("FPL2"), "0");
    ASSERT_TRUE(settlesAt("0"));
    EXPECT_TRUE(lit(client->ask("FPL?"), kxpanel::Net));
    // Gross is 1560 - 60 = 1500, and the tare of 1000 leaves 500 net. The steps below toggle
    // between these two values.
    load(1560);
    ASSERT_TRUE(settlesAt("500"));
    EXPECT_EQ(client->ask("FPL3"), "0");
    ASSERT_TRUE(settlesAt("1500"));
    EXPECT_TRUE(lit(client->ask("FPL?"), kxpanel::Gross));
    EXPECT_EQ(client->ask("FPL3"), "0");
    ASSERT_TRUE(settlesAt("500"));
    EXPECT_EQ(client->ask("FPL2,1"), "0") << "a held Tare clears the tare";
    ASSERT_TRUE(settlesAt("1500"));
    EXPECT_EQ(client->ask("FPL4"), "0");
    EXPECT_EQ(client->ask("FPL6,1"), "0");
}

TEST_F(Weighing, LockedKeyDoesNothing)
{
    ASSERT_EQ(client->ask("LBT1,0"), "0");
    load(1000);
    ASSERT_TRUE(settlesAt("1000"));
    EXPECT_EQ(client->ask("FPL2"), "0");
    simtest::advance(*sim, 50);
    // Had the tare been taken, the weight would settle at 0 and never match.
    EXPECT_TRUE(settlesAt("1000"));
    EXPECT_FALSE(lit(client->ask("FPL?"), kxpanel::Net));
}

TEST_F(Weighing, OverloadShownOnTheDisplay)
{
    load(4500);
    kxsim::DisplayEncoder ol;
    ol.setText("OL");
    // Only the first 12 characters, the six digits, are compared, because annunciators in the rest
    // may be lit as well.
    ASSERT_TRUE(within(8000, [&] { return client->ask("FPL?").left(12) == ol.hex().left(12); }));
    EXPECT_EQ(client->ask("ESR?").toInt(nullptr, 16) & 0x01, 0x01);
}

TEST_F(Weighing, SetpointsDriveTheOutputs)
{
    // Setpoint 1: active, gross, over 500; setpoint 2: the same but under; 3: on at zero, low logic.
    ASSERT_EQ(client->ask("LIV1,1,1,1,500,0,0,1,0,0"), "0");
    ASSERT_EQ(client->ask("LIV2,1,1,2,500,0,0,1,0,0"), "0");
    ASSERT_EQ(client->ask("LIV3,3,1,1,0,0,0,2,0,0"), "0");
    ASSERT_EQ(client->ask("COF12"), "0");
    load(1000);
    // The status is 2 + 16 + 64 = 82 and the IO field 1 + 4 = 5. Setpoint 2 is off since 1000 is
    // not under 500; setpoint 3 is away from zero, and its low logic turns that into an active
    // output. settlesAt cannot wait for this four-field sample.
    ASSERT_TRUE(within(8000, [&] { return client->ask("MSV?") == "1000,2,82,5"; }))
        << client->ask("MSV?").constData(); // stable 2, output 1: 16, output 3: 64; IO outputs 1 and 3
    const QByteArray hex = client->ask("FPL?");
    EXPECT_TRUE(lit(hex, kxpanel::setpointLamp(1)));
    EXPECT_FALSE(lit(hex, kxpanel::setpointLamp(2)));
    EXPECT_TRUE(lit(hex, kxpanel::setpointLamp(3)));
    ASSERT_EQ(client->ask("COF11"), "0");
    EXPECT_EQ(client->ask("MSV?").split(',').size(), 3);
}

// With the option off, COF12 is refused with "?" while COF11 is still accepted, so the refusal
// concerns the format and not the command.
TEST(WeighingFormat, WithoutCof12)
{
    kxsim::SimOptions o = simtest::testOptions();
    o.cof12 = false;
    auto sim = simtest::startSimulator(o);
    auto c = SimClient::tcp(sim->tcpPort());
    EXPECT_EQ(c->ask("S99;COF12"), "?");
    EXPECT_EQ(c->ask("S99;COF11"), "0");
}

// The lines that arrive while the simulator's clock moves on by simMs, and the stragglers after
// (until 50 ms bring nothing).
QList<QByteArray> collectOver(kxsim::Simulator& sim, SimClient& c, int simMs)
{
    simtest::advance(sim, simMs);
    QList<QByteArray> lines;
    // Samples cross a real connection, so they can arrive after the simulated time has already
    // passed.
    for (QList<QByteArray> more = c.collect(50); !more.isEmpty(); more = c.collect(50))
        lines += more;
    return lines;
}

TEST(WeighingStream, ContinuousSamplesUntilStop)
{
    kxsim::SimOptions o = simtest::steppedOptions();
    o.rateHz = 1000;
    auto sim = simtest::startSimulator(o);
    auto c = SimClient::tcp(sim->tcpPort());
    c->send("MSV?,0;");
    // The clock may move only once the command has been taken in; otherwise simulated time would
    // pass before the stream starts and samples would be missing from the count.
    kxtest::waitUntil([&] { return sim->commandCount() == 1; });
    const QList<QByteArray> samples = collectOver(*sim, *c, 500);
    // 500 ms at 1000 Hz make 500 samples, with a margin of 5 either way.
    EXPECT_GE(samples.size(), 495) << "a sample every millisecond of the simulator's time";
    EXPECT_LE(samples.size(), 505);
    for (const QByteArray& s : samples)
        ASSERT_EQ(s.split(',').size(), 3) << s.constData();
    c->send("STP;");
    kxtest::waitUntil([&] { return sim->commandCount() == 2; });
    // With the clock standing still this takes away samples sent before the stop, so that the next
    // 200 ms are judged on their own.
    collectOver(*sim, *c, 0);
    EXPECT_TRUE(collectOver(*sim, *c, 200).isEmpty());

    c->send("MSV?,5;");
    kxtest::waitUntil([&] { return sim->commandCount() == 3; });
    // At 1000 Hz the 300 ms would bring about 300 samples, so it is the requested count that ends
    // the stream.
    EXPECT_EQ(collectOver(*sim, *c, 300).size(), 5) << "MSV?,n sends n samples";
}

TEST(WeighingStream, SyncFilterRateByDefault)
{
    auto sim = simtest::startSimulator(simtest::steppedOptions());
    auto c = SimClient::tcp(sim->tcpPort());
    ASSERT_EQ(c->ask("ICR10"), "0");
    c->send("MSV?,0;");
    // The count is 2 because ICR10 was the first command.
    kxtest::waitUntil([&] { return sim->commandCount() == 2; });
    const int n = int(collectOver(*sim, *c, 1000).size());
    // About ten samples a second: an eleventh fits when one falls at each end of the 1000 ms.
    EXPECT_GE(n, 10);
    EXPECT_LE(n, 11);
    c->send("S98;STP;");
    kxtest::waitUntil([&] { return sim->commandCount() == 3; });
    collectOver(*sim, *c, 0);
    EXPECT_TRUE(collectOver(*sim, *c, 300).isEmpty()) << "S98;STP; stops it unanswered";
}

} // namespace
