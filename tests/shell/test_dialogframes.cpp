// The fixed dialogs the window raises: a title and a close button only (no minimise or
// maximise), a size of their own, room for the whole title, closing as Cancel, and the
// focus on the first control, drawn as the keyboard focus.
#include "AbsCal.h"
#include "TestUtil.h"
#include "about.h"
#include "comdialog.h"
#include "passcode.h"
#include "trafficdlg.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace
{

struct Frame {
    const char* name;
    std::unique_ptr<QDialog> dialog;
    bool closeIsCancel;
};

std::vector<Frame> Dialogs()
{
    std::vector<Frame> frames;
    frames.push_back({"about", std::make_unique<TfrmAbout>(), false});
    frames.push_back({"absolute calibration", std::make_unique<TFrmAbsCal>([] { return '.'; }), true});
    frames.push_back({"passcode", std::make_unique<TFrmPasscode>(), true});
    frames.push_back({"connection", std::make_unique<TFrmComDialog>(nullptr, QStringList{"ttyS0"}), true});
    auto traffic = std::make_unique<TFrmTraffic>();
    traffic->SetCaption(QStringLiteral("Read Build Settings from Instrument"));
    frames.push_back({"transfer", std::move(traffic), true});
    return frames;
}

TEST(DialogFrames, TitleAndCloseOnlyFixedAndWideEnoughForTheTitle)
{
    for (const Frame& f : Dialogs()) {
        QDialog& d = *f.dialog;
        const Qt::WindowFlags flags = d.windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << f.name;
        EXPECT_TRUE(flags & Qt::WindowTitleHint) << f.name;
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint) << f.name;
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << f.name;
        d.show();
        ASSERT_TRUE(kxtest::waitUntil([&] { return d.isVisible(); })) << f.name;
        EXPECT_EQ(d.minimumSize(), d.maximumSize()) << f.name;
        QFont bold = d.font();
        bold.setBold(true);
        EXPECT_GE(d.width(), QFontMetrics(bold).horizontalAdvance(d.windowTitle()) + 100)
            << f.name << ": " << d.windowTitle().toStdString();
        d.close();
        EXPECT_FALSE(d.isVisible()) << f.name;
        if (f.closeIsCancel) {
            EXPECT_EQ(d.result(), QDialog::Rejected) << f.name;
        }
    }
}

TEST(DialogFrames, OpenWithTheFocusOnTheFirstControlShown)
{
    for (const Frame& f : Dialogs()) {
        QDialog& d = *f.dialog;
        if (auto* abs = qobject_cast<TFrmAbsCal*>(&d))
            abs->EdtAbsMV->setFocus(); // as EnterSignal does before it opens the dialog
        else if (auto* passcode = qobject_cast<TFrmPasscode*>(&d))
            passcode->EdtPasscode->setFocus(); // as AskPasscode does
        d.show();
        d.activateWindow();
        ASSERT_TRUE(kxtest::waitUntil([&] { return d.isActiveWindow(); })) << f.name;
        QWidget* focus = d.focusWidget();
        ASSERT_NE(focus, nullptr) << f.name;
        EXPECT_TRUE(focus->hasFocus()) << f.name;
        // A line edit shows its focus by its cursor; a button needs the keyboard focus drawn.
        if (!qobject_cast<QLineEdit*>(focus)) {
            EXPECT_TRUE(d.testAttribute(Qt::WA_KeyboardFocusChange)) << f.name;
        }
        d.close();
    }
}

} // namespace
