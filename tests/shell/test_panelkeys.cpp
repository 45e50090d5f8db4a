// The key command table: key number and held time to the indicator's key command.
#include "PanelKeys.h"

#include <gtest/gtest.h>

namespace
{

TEST(PanelKeys, CommandByKeyAndHeldTime)
{
    struct Case {
        int button;
        int heldMs;
        QByteArray command;
    };
    const Case cases[] = {
        {0, 0, "FPL1"},    {0, 2000, "FPL1,1"}, {1, 1999, "FPL2"}, {1, 5000, "FPL2,1"},
        {2, 1999, "FPL3"}, {2, 2000, "FPL3,1"}, {3, 10, "FPL4"},   {3, 2001, "FPL4,1"},
        {4, 100, "FPL6"},  {4, 2000, "FPL6,1"}, {5, 100, ""},      {-1, 100, ""},
        {500, 3000, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPanelKeys::Command(c.button, c.heldMs), c.command) << c.button << " " << c.heldMs;
}

} // namespace
