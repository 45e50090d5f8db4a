#include "QtDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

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

// "png" of "PNG Image (*.png)"; empty for "All Files (*.*)".
QString FirstExtension(const QString& nameFilter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(nameFilter).captured(1);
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
    bool askYesNoDefaultNo(const QString& text) override
    {
        auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationName(), text,
                                    QMessageBox::Yes | QMessageBox::No, BoxParent());
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        return Run(box) == QMessageBox::Yes;
    }
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(BoxParent(), caption, dir, filter);
    }
    // A name typed without an extension gets the one of the chosen filter.
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        const QPointer<QFileDialog> dialog(new QFileDialog(BoxParent(), caption, dir, filter));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(FirstExtension(dialog->selectedNameFilter()));
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [&dialog](const QString& chosen) {
            dialog->setDefaultSuffix(FirstExtension(chosen));
        });
        const int result = dialog->exec();
        // The parent may have gone while the dialog was open, and the dialog with it.
        const QString name =
            dialog && result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
        delete dialog.data();
        return name;
    }
    bool choosePrinter(QPrinter& printer) override
    {
        auto* dialog = new QPrintDialog(&printer, BoxParent());
        // Qt's print dialog on Linux does not hand the page range typed into it to the
        // printer, so a range it offered would print every page all the same: it offers none,
        // and the whole report or chart is printed.
        dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
        return Run(dialog) == QDialog::Accepted;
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
