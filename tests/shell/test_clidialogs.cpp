// The dialog service of a command-line run: one line per text, questions from --yes.
#include "CliDialogs.h"
#include "ViewerError.h"

#include <gtest/gtest.h>

namespace
{

TEST(CliDialogs, TextsAreLinesAndQuestionsNeedYes)
{
    QString err;
    QTextStream stream(&err);
    {
        // While this object lives, kx::dialogs() leads to it. The block ends its life before the
        // second service, the one that answers yes, is created on the same stream.
        TCliDialogs dialogs(stream, false);
        kx::dialogs().showMessage(QStringLiteral("Instrument Not Responding"));
        kx::dialogs().showException(QStringLiteral("Check the cable"));
        EXPECT_EQ(dialogs.Shown(), 2);
        try {
            kx::dialogs().askYesNo(QStringLiteral("Overwrite the calibration?"));
            ADD_FAILURE() << "a question without --yes must end the run";
        } catch (const kx::ViewerError& e) {
            EXPECT_EQ(e.message(), "Overwrite the calibration?");
        }
        EXPECT_TRUE(kx::dialogs().getSaveFileName("Save", {}, {}).isEmpty());
    }
    // The exception text gains a full stop and the message does not. Neither the refused question
    // nor the file name request leaves a line.
    EXPECT_EQ(err, "Instrument Not Responding\nCheck the cable.\n");

    TCliDialogs yes(stream, true);
    EXPECT_TRUE(kx::dialogs().askYesNo(QStringLiteral("Overwrite the calibration?")));
}

} // namespace
