#include "QtDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace kx
{

namespace
{

QPointer<QWidget> g_parent;

// The box goes above whatever modal window is up (the transfer dialog, a calibration
// dialog): under the main window it would open beneath that window, out of sight, and hold
// its buttons until closed blind.
QWidget* BoxParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return g_parent;
}

// Runs a dialog made on the heap with a parent: should the parent go while the dialog is
// open, the dialog goes with it instead of being freed twice.
template <typename Dialog> int Run(Dialog* made)
{
    const QPointer<Dialog> dialog(made);
    const int result = dialog->exec();
    delete dialog.data();
    return result;
}

int RunBox(QMessageBox::Icon icon, const QString& text,
           QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    return Run(new QMessageBox(icon, QApplication::applicationName(), text, buttons, BoxParent()));
}

// The real dialogs, as a technician sees them.
class QtDialogService final : public DialogService
{
public:
    void showMessage(const QString& text) override { RunBox(QMessageBox::NoIcon, text); }
    void showInformation(const QString& text) override { RunBox(QMessageBox::Information, text); }
    void showWarning(const QString& text) override { RunBox(QMessageBox::Warning, text); }
    void showError(const QString& text) override { RunBox(QMessageBox::Critical, text); }
    bool askYesNo(const QString& text) override
    {
        return RunBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    bool askWarningYesNo(const QString& text) override
    {
        return RunBox(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(BoxParent(), caption, dir, filter);
    }
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(BoxParent(), caption, dir, filter);
    }
    bool choosePrinter(QPrinter& printer) override
    {
        return Run(new QPrintDialog(&printer, BoxParent())) == QDialog::Accepted;
    }
    bool setupPrinter(QPrinter& printer) override
    {
        return Run(new QPageSetupDialog(&printer, BoxParent())) == QDialog::Accepted;
    }
};

QtDialogService g_qt;

} // namespace

void useQtDialogs()
{
    setDefaultDialogService(&g_qt);
}
void setDialogParent(QWidget* parent)
{
    g_parent = parent;
}

} // namespace kx
