// The Qt dialog service's save dialog: a name typed without an extension gets the one of the
// file type chosen in the dialog.
#include "DialogService.h"
#include "QtDialogService.h"
#include "TestUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtDialogs, ASaveNameWithoutExtensionGetsTheOneOfTheChosenType)
{
    kx::useQtDialogs();
    const QString dir = kxtest::tempDir();
    const struct {
        // An index into the filter list passed to getSaveFileName below: 0 is PNG, 1 JPEG and 2
        // PDF.
        int type;
        QString typed;
        QString expected;
    } cases[] = {{0, "chart", "chart.png"}, {2, "chart", "chart.pdf"}, {1, "chart.jpeg", "chart.jpeg"}};
    for (const auto& c : cases) {
        QTimer answer;
        // getSaveFileName blocks in its own event loop, so the answer has to come from a timer
        // started before the call. It ticks until the dialog is visible.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped first, so that no later tick answers the same dialog again.
                answer.stop();
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                types->setCurrentIndex(c.type);
                // What the list sends when the user picks an entry.
                emit types->activated(c.type);
                emit types->textActivated(types->currentText());
                // The name goes in after the type, so that switching the type cannot alter what
                // was typed.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(c.typed);
                // accept() is protected in QFileDialog but public in QDialog; the call is virtual,
                // so the file dialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        answer.start(20);
        const QString path = kx::dialogs().getSaveFileName(
            QStringLiteral("Export Chart"), dir,
            QStringLiteral("PNG Image (*.png);;JPEG Image (*.jpg *.jpeg);;PDF Document (*.pdf)"));
        EXPECT_EQ(path.toStdString(), (dir + "/" + c.expected).toStdString()) << c.type;
    }
    kx::setDefaultDialogService(nullptr);
}
