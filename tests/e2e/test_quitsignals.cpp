// A window run ended by a signal (a logout, a kill) ends as a closed window does, through the
// normal end of the program that writes a changed configuration back, even with the first
// run's Options box still open; without it the signal ended the process on the spot.
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

TEST(QuitSignals, ATerminatedWindowEndsAsAClosedOneDoes)
{
    const QString config = kxtest::tempDir() + "/first.ini";
    {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Options]\r\nFirstRun=1\r\n");
    }
    QProcess viewer;
    kxtest::ViewerOptions options;
    options.window = true;
    options.config = config;
    kxtest::startViewer(viewer, {}, options);
    // Long enough for the window and its first-run Options box to be up, on a busy machine too.
    kxtest::waitUntil([] { return false; }, 1500);
    ASSERT_EQ(viewer.state(), QProcess::Running);
    viewer.terminate(); // SIGTERM
    EXPECT_EQ(kxtest::finishViewer(viewer, 20000).code, 0);
}
