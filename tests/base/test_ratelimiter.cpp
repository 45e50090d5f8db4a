// The rate limiter that folds a burst of repaint requests into one run per interval.
#include "RateLimiter.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

namespace
{

TEST(RateLimiter, RunsAtOnceThenFoldsABurstIntoOneLaterRun)
{
    int runs = 0;
    kx::RateLimiter limiter(100, [&] { ++runs; });
    limiter.Request();
    EXPECT_EQ(runs, 1) << "the first request after a quiet interval runs at once";
    for (int i = 0; i < 50; ++i)
        limiter.Request();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(kxtest::waitUntil([&] { return runs == 2; }, 2000))
        << "the burst runs once when the interval is up";
    // Longer than the limiter's interval of 100, so an unwanted third run would have time to show.
    kxtest::spin(150);
    EXPECT_EQ(runs, 2) << "nothing more was asked for";

    limiter.Request();
    limiter.Request();
    limiter.Flush();
    EXPECT_GE(runs, 3);
    // The count is taken after Flush and compared with itself later, so the last check holds
    // whatever number of runs the two requests and the flush led to.
    const int flushed = runs;
    kxtest::spin(150);
    EXPECT_EQ(runs, flushed) << "a flushed request does not run again";
}

} // namespace
