// Calibration as the viewer drives it: zero and span with busy and done, error codes, direct
// mV/V signals, linearisation points and the calibration blocks.
#include "Indicator.h"
#include "SimClient.h"
#include "TestUtil.h"
#include <gtest/gtest.h>

using simtest::SimClient;

namespace
{

class Calibration : public ::testing::Test
{
protected:
    void start(const kxsim::SimOptions& o)
    {
        // A test may call this again after SetUp; the client must then be made anew, because the
        // new simulator listens on a port of its own.
        sim = simtest::startSimulator(o);
        client = SimClient::tcp(sim->tcpPort());
    }
    void SetUp() override { start(simtest::steppedOptions()); }
    void load(double kg) { sim->setLoad(kg); }
    bool settlesAt(const QByteArray& weight)
    {
        // The comma in the match keeps 100 from passing as 1000, and the 2 after it must be there
        // too before the weight counts as settled.
        return simtest::advanceUntil(
            *sim, [&] { return client->ask("MSV?").startsWith(weight + ",2,"); }, 8000);
    }
    // Polls the status as the viewer does; the statuses seen, the last one first.
    QList<int> pollStatus(const QByteArray& query)
    {
        QList<int> seen;
        simtest::advanceUntil(
            *sim,
            [&] {
                // Status 1 means busy and keeps the polling going. Prepending puts the final
                // status in first() and the earliest in last().
                seen.prepend(client->ask(query).toInt());
                return seen.first() != 1;
            },
            3000, 20);
        return seen;
    }
    std::unique_ptr<kxsim::Simulator> sim;
    std::unique_ptr<SimClient> client;
};

TEST_F(Calibration, ZeroThenSpanAtThePresentLoad)
{
    load(100);
    ASSERT_TRUE(settlesAt("100"));
    EXPECT_EQ(client->ask("LDW"), "0");
    const QList<int> zero = pollStatus("LDW?");
    EXPECT_EQ(zero.first(), 0);
    EXPECT_EQ(zero.last(), 1) << "busy first";
    ASSERT_TRUE(settlesAt("0"));

    EXPECT_EQ(client->ask("CWT2000"), "0");
    // Time must pass for the weight to follow the new load before LWT takes the span.
    load(1100);
    simtest::advance(*sim, 2500);
    EXPECT_EQ(client->ask("LWT"), "0");
    EXPECT_EQ(pollStatus("LWT?").first(), 0);
    ASSERT_TRUE(settlesAt("2000"));
    // Zero lies at 100 kg and 1100 kg reads 2000, so each kg counts double: (600 - 100) * 2 =
    // 1000.
    load(600);
    EXPECT_TRUE(settlesAt("1000"));
}

TEST_F(Calibration, ErrorCodeLeavesTheCalibrationAlone)
{
    kxsim::SimOptions o = simtest::steppedOptions();
    o.calError = 103;
    start(o);
    load(1000);
    ASSERT_TRUE(settlesAt("1000"));
    EXPECT_EQ(client->ask("LWT"), "0");
    const QList<int> seen = pollStatus("LWT?");
    EXPECT_EQ(seen.first(), 103);
    EXPECT_EQ(seen.last(), 1);
    // The code is still there on a further query, with no new busy phase.
    EXPECT_EQ(client->ask("LWT?"), "103");
    EXPECT_TRUE(settlesAt("1000"));
}

TEST_F(Calibration, DirectSignals)
{
    load(1000);
    ASSERT_TRUE(simtest::advanceUntil(
        *sim, [&] { return std::abs(client->ask("VAL?").toInt() - 5000) <= 1; }, 8000));
    EXPECT_EQ(client->ask("LDW?"), "0") << "status while not in Direct";
    EXPECT_EQ(client->ask("LWT?1"), "20000");
    // From here LDW? and LWT? without an index return signals instead of a status; the index 1
    // asks for the signal in either mode.
    EXPECT_EQ(client->ask("WMD4,0"), "0");
    EXPECT_EQ(client->ask("LWT?"), "20000") << "the direct span in Direct";
    EXPECT_EQ(client->ask("LDW5000"), "0");
    EXPECT_EQ(client->ask("LDW?"), "5000");
    EXPECT_TRUE(settlesAt("0")) << "the zero signal is the present load";
    EXPECT_EQ(client->ask("LWT-32000"), "0");
    EXPECT_EQ(client->ask("LWT32001"), "?");
    // The refused 32001 left the earlier value in place.
    EXPECT_EQ(client->ask("LWT?1"), "-32000");
}

TEST_F(Calibration, LinearisationPoints)
{
    EXPECT_EQ(client->ask("LIC2,2000"), "0");
    // The full scale is 4000, so 2000 is 50 percent, and 2000 * 16 = 32000.
    EXPECT_EQ(client->ask("LIC?2"), "50,32000") << "percentage of full scale, sixteenths of a graduation";
    EXPECT_EQ(client->ask("LIC2"), "0");
    EXPECT_EQ(client->ask("LIC?2"), "0,0");
    for (const char* refused : {"LIC6,100", "LIC0", "LIC1,100000", "LIC?6", "LIC1,x"})
        EXPECT_EQ(client->ask(refused), "?") << refused;
}

TEST_F(Calibration, BlocksRoundTrip)
{
    ASSERT_EQ(client->ask("LIC3,1000"), "0");
    QList<QByteArray> saved;
    for (int n = 0; n < 5; ++n) {
        saved.append(client->ask("BCA?" + QByteArray::number(n)));
        EXPECT_TRUE(saved.last().startsWith(QByteArray::number(n) + ',')) << saved.last().constData();
    }
    // Both the zero signal and a point are changed after saving, so the blocks below have
    // something to restore.
    ASSERT_EQ(client->ask("LDW1234"), "0");
    ASSERT_EQ(client->ask("LIC3"), "0");
    for (const QByteArray& block : saved)
        EXPECT_EQ(client->ask("BCA" + block), "0") << block.constData();
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(client->ask("BCA?" + QByteArray::number(n)), saved[n]);
    EXPECT_EQ(client->ask("LIC?3"), "25,16000");

    QByteArray damaged = saved[1];
    // The swap always alters the character, whatever stood there, so the block no longer matches
    // what was saved.
    damaged[3] = damaged[3] == '1' ? '2' : '1';
    for (const QByteArray& bad :
         {damaged, QByteArray("0,XYZ"), QByteArray("9,00"), saved[0].chopped(2), QByteArray("")})
        EXPECT_EQ(client->ask("BCA" + bad), "?") << bad.constData();
    EXPECT_EQ(client->ask("BCA?5"), "?");
}

} // namespace
