// Linearisation points set and cleared on the wire, read back into the working record.
#include "CalRig.h"
#include "Linearisation.h"
#include "ViewerError.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using caltest::CalRig;

namespace
{

TEST(Linearisation, SetAndClearAreReadBackIntoTheRecord)
{
    auto rig = CalRig::WithSimulator();
    rig->settings.Working.DecimalPoint = 2;
    QSignalSpy changed(&rig->settings, &TSettingsModel::Changed);
    TLinearisation linearisation(rig->frame);

    // Rows count from 0 and the indicator's points from 1, so row 0 is LIC1. The weight "1.50"
    // goes out as 150, without its point.
    linearisation.BtnLSetClick(0, "1.50");
    EXPECT_EQ(rig->Sent(), (QList<QByteArray>{"LIC1,150;", "LIC?1;", "TDD1;"}));
    EXPECT_NE(rig->settings.Working.LinWeight[0], 0) << "the point as the indicator reports it";
    EXPECT_GE(changed.count(), 1) << "the pages are told, so the list shows the point";

    // A value put there by hand, so that the 0 expected below can only come from the clearing and
    // its read-back.
    rig->settings.Working.LinPercent[4] = 50;
    linearisation.BtnLClearClick(4);
    // Sent(3) skips the three commands of the Set above.
    EXPECT_EQ(rig->Sent(3), (QList<QByteArray>{"LIC5;", "LIC?5;", "TDD1;"}));
    EXPECT_EQ(rig->settings.Working.LinPercent[4], 0);
    EXPECT_EQ(rig->reads, 0) << "linearisation reads no settings";
    // A late report for point 5. A subscription still alive would write 77 into row 4.
    emit rig->link.LinearisationPoint(5, 77, 77);
    EXPECT_EQ(rig->settings.Working.LinPercent[4], 0) << "the read-back's subscription ends with it";
}

TEST(Linearisation, FailuresNameTheStep)
{
    struct Case {
        QByteArray setReply;  // answer to "LIC1,..."
        QByteArray readReply; // answer to "LIC?1"
        int row;
        const char* message;
    };
    // Each row stops one step further on: no row chosen, the set command refused, then a point
    // read back with 999 as its percentage.
    const Case cases[] = {
        {"0", "10,100", -1, "No linearisation point selected"},
        {"?", "10,100", 0, "Setting linearisation point failed"},
        {"0", "999,100", 0, "Reading back linearisation point failed"},
    };
    for (const Case& c : cases) {
        auto rig = CalRig::Scripted([&c](const QByteArray& command) {
            // The question mark tells the read-back from the set command, as both begin with LIC.
            return command.startsWith("LIC?") ? c.readReply : c.setReply;
        });
        rig->link.SetResponseTimeout(5);
        try {
            TLinearisation(rig->frame).BtnLSetClick(c.row, "1");
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the whole test.
            ADD_FAILURE() << c.message << ": went on";
        } catch (const kx::ViewerError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_FALSE(rig->link.CalibrationBusy());
    }
}

} // namespace
