// The instrument without a window: the connect sequence, the disconnect, and ticks and polls
// that go on while a box is open.
#include "FailureBoxes.h"
#include "Instrument.h"
#include "LinkHooks.h"
#include "OpenBoxDialogs.h"
#include "RecordingTransport.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <gtest/gtest.h>

namespace
{

class InstrumentTest : public ::testing::Test
{
protected:
    InstrumentTest()
    {
        QObject::connect(&instrument, &TInstrument::Ticked, &instrument, [this] { ++ticks; });
        QObject::connect(&instrument, &TInstrument::ConnectedChanged, &instrument, [this](bool connected) {
            events << (connected ? "up" : "down") + QByteArray("@") + QByteArray::number(wire->size());
            if (connected)
                instrument.SetLinkMode(lmDisplay);
        });
        QObject::connect(&instrument, &TInstrument::Enquired, &instrument,
                         [this](bool answered) { events << (answered ? "answered" : "silent"); });
        kxtest::onDisplayData(instrument.Link(), lmDisplay,
                              [this](const QByteArray& data) { display = data; });
        instrument.SetResponseTimeout(5);
        kx::ShowLinkFailures(instrument, &instrument);
    }

    // A transport that answers what the responder says; returned for the test to steer.
    kxtest::RecordingTransport* Connect(kxtest::Responder responder)
    {
        auto transport = std::make_unique<kxtest::RecordingTransport>(wire);
        kxtest::RecordingTransport* line = transport.get();
        line->responder = std::move(responder);
        instrument.ConnectTransport(std::move(transport));
        return line;
    }

    // The ticks at which polls went out, as gaps between them.
    static QList<int> Gaps(const QList<int>& at)
    {
        QList<int> gaps;
        for (qsizetype i = 1; i < at.size(); ++i)
            gaps << at[i] - at[i - 1];
        return gaps;
    }

    std::shared_ptr<QList<QByteArray>> wire = std::make_shared<QList<QByteArray>>();
    TInstrument instrument;
    int ticks = 0;
    QList<QByteArray> events;
    QByteArray display;
};

const QByteArray Dashes = "02020202020200000000";

TEST_F(InstrumentTest, ConnectSequenceSettlesStopsAndEnquires)
{
    kxtest::OpenBoxDialogs boxes;
    instrument.Link().SetUnitAddress(7);
    int settled = -1;
    QObject::connect(&instrument, &TInstrument::ConnectedChanged, &instrument, [&] { settled = ticks; });
    Connect(
        [](const QByteArray& command) { return command == "S07;ENU?;" ? QByteArray("3\r") : QByteArray(); });
    // Open reports the connection at once, so the whole sequence has run here.
    EXPECT_GE(settled, TInstrument::SettleTicks);
    EXPECT_EQ(events, (QList<QByteArray>{"up@0", "answered"}));
    EXPECT_EQ(wire->mid(0, 2), (QList<QByteArray>{"S98;STP;", "S07;ENU?;"}));
    EXPECT_TRUE(instrument.Answered());
    EXPECT_EQ(instrument.Link().ReplyValue(), 3);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(kxtest::waitUntil([&] { return wire->contains("FPL?;"); })) << "display polls follow";

    instrument.Disconnect();
    EXPECT_EQ(events.last(), "down@" + QByteArray::number(wire->size()));
    EXPECT_FALSE(instrument.Connected());
}

// A silent indicator: the enquiry times out and "Instrument Not Responding" stays open. The
// polls go on meanwhile, one every ResponseTimeout ticks, and the display follows the
// indicator as soon as it answers again.
TEST_F(InstrumentTest, PollsGoOnWhileTheTimeOutBoxIsOpen)
{
    kxtest::OpenBoxDialogs boxes;
    auto transport = std::make_unique<kxtest::RecordingTransport>(wire);
    kxtest::RecordingTransport* line = transport.get();
    QList<int> tickOfPoll; // the tick of each display poll
    QObject::connect(&instrument, &TInstrument::Ticked, &instrument, [&] {
        if (wire->count("FPL?;") > tickOfPoll.size())
            tickOfPoll << ticks;
    });
    boxes.closeWhen = [&] {
        if (tickOfPoll.size() >= 3 && !line->responder)
            line->responder = [](const QByteArray&) { return Dashes + "\r"; };
        return display == Dashes;
    };
    instrument.ConnectTransport(std::move(transport)); // runs the whole sequence
    ASSERT_TRUE(events.contains("silent"));
    EXPECT_EQ(boxes.texts, QStringList{"Instrument Not Responding"});
    EXPECT_FALSE(boxes.timedOut) << "the polls stopped while the box was open";
    EXPECT_EQ(display, Dashes);
    ASSERT_GE(tickOfPoll.size(), 3);
    for (int gap : Gaps(tickOfPoll.mid(0, 3)))
        EXPECT_EQ(gap, 5);
}

// A box raised from the tick itself (a held key's message, a sampler's error) opens from a
// queued call, so the ticks go on while it is open.
TEST_F(InstrumentTest, ABoxRaisedFromATickLetsTheTicksGoOn)
{
    kxtest::OpenBoxDialogs boxes;
    int openedAt = -1;
    QObject::connect(&instrument, &TInstrument::Ticked, &instrument, [&] {
        if (ticks == 3)
            kx::dialogs().showMessage(QStringLiteral("Instrument must be connected"));
        if (ticks == 4)
            throw kx::ViewerError(QStringLiteral("Log file full"));
    });
    boxes.closeWhen = [&] {
        if (openedAt < 0)
            openedAt = ticks;
        return ticks >= openedAt + 20;
    };
    ASSERT_TRUE(kxtest::waitUntil([&] { return boxes.texts.size() == 2 && boxes.open == 0; }, 10000));
    EXPECT_EQ(boxes.texts, (QStringList{"Instrument must be connected", "Log file full."}));
    EXPECT_FALSE(boxes.timedOut) << "the ticks stopped while the box was open";
}

} // namespace
