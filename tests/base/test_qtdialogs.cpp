// The Qt boxes: a box opens above the modal window that is up (a transfer, a calibration
// dialog), not beneath it under the main window, and goes with that window should it be freed.
#include "QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// The Qt service as the window program has it, with main as the main window.
class QtDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kx::useQtDialogs();
        FInstalledBefore = kx::setDialogService(nullptr);
        kx::setDialogParent(&main);
        main.show();
    }
    void TearDown() override
    {
        kx::setDialogParent(nullptr);
        kx::setDialogService(FInstalledBefore);
        kx::setDefaultDialogService(nullptr);
    }

    // Shows a box through the service; once it is up as the window that takes the user's
    // input, notes where it opened and presses OK.
    struct Seen {
        QString text;
        QWidget* parent = nullptr;
        bool visible = false;
    };
    Seen ShowBox(const QString& text)
    {
        Seen seen;
        QTimer::singleShot(20, &main, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = {box->text(), box->parentWidget(), box->isVisible()};
            box->button(QMessageBox::Ok)->click();
        });
        kx::dialogs().showMessage(text);
        return seen;
    }

    QWidget main;

private:
    kx::DialogService* FInstalledBefore = nullptr;
};

TEST_F(QtDialogs, BoxOpensAboveTheModalWindowThatIsUp)
{
    const Seen alone = ShowBox("Instrument Not Connected");
    EXPECT_EQ(alone.text, "Instrument Not Connected");
    EXPECT_EQ(alone.parent, &main);
    EXPECT_TRUE(alone.visible);

    QDialog transfer(&main);
    transfer.setWindowFlag(Qt::WindowStaysOnTopHint);
    Seen during;
    QTimer::singleShot(0, &transfer, [&] {
        during = ShowBox("Instrument Not Responding");
        transfer.accept();
    });
    transfer.exec();
    EXPECT_EQ(during.text, "Instrument Not Responding");
    EXPECT_EQ(during.parent, &transfer);
    EXPECT_TRUE(during.visible);
}

// A question whose Yes overwrites what the indicator holds carries the warning icon; any other
// the question icon. Both have Yes and No, and give the answer chosen.
TEST_F(QtDialogs, QuestionsCarryTheirIcons)
{
    const struct {
        bool (kx::DialogService::*ask)(const QString&);
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
    } cases[] = {
        {&kx::DialogService::askYesNo, QMessageBox::Question, QMessageBox::Yes},
        {&kx::DialogService::askWarningYesNo, QMessageBox::Warning, QMessageBox::Yes},
        {&kx::DialogService::askWarningYesNo, QMessageBox::Warning, QMessageBox::No},
    };
    for (const auto& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QTimer::singleShot(20, &main, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(c.press)->click();
        });
        const bool yes = (kx::dialogs().*c.ask)("Viewer is different. Continue?");
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(yes, c.press == QMessageBox::Yes);
    }
}

// A question whose Yes changes more than may be meant has No as its default: Enter and Escape
// answer No, and only Yes pressed answers Yes.
TEST_F(QtDialogs, AQuestionWhoseDefaultIsNo)
{
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape), -1}) {
        QTimer::singleShot(20, &main, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            if (key < 0) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(kx::dialogs().askYesNoDefaultNo("Write its identity too?"), key < 0) << key;
    }
}

// The transfer ends by itself (the line went) while a box is open above it: the dialog closes,
// and the box stays in sight until the technician closes it.
TEST_F(QtDialogs, BoxStaysShownWhenTheModalWindowBeneathItCloses)
{
    QDialog transfer(&main);
    Seen seen;
    QTimer::singleShot(0, &transfer, [&] {
        QTimer::singleShot(10, &transfer, [&] { transfer.reject(); });
        seen = ShowBox("Asynchronous socket error 110: Connection timed out (127.0.0.1:2222)");
    });
    transfer.exec();
    EXPECT_FALSE(transfer.isVisible());
    EXPECT_EQ(seen.parent, &transfer);
    EXPECT_TRUE(seen.visible);
}

TEST_F(QtDialogs, ModalWindowFreedWhileItsBoxIsOpenTakesTheBoxWithIt)
{
    QPointer<QDialog> dialog = new QDialog(&main);
    bool returned = false;
    QTimer::singleShot(0, &main, [&] {
        QTimer::singleShot(20, &main, [&] { delete dialog.data(); });
        // A box left open by the freed window fails the test instead of holding it.
        QTimer::singleShot(2000, &main, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        kx::dialogs().showError("Invalid Setting");
        returned = true;
    });
    dialog->exec();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
