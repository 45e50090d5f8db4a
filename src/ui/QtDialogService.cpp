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

// The real dialogs, as a technician sees them.
class QtDialogService final : public DialogService
{
public:
    void showMessage(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                        g_parent);
        box.exec();
    }
    void showInformation(const QString& text) override
    {
        QMessageBox::information(g_parent, QApplication::applicationName(), text);
    }
    void showWarning(const QString& text) override
    {
        QMessageBox::warning(g_parent, QApplication::applicationName(), text);
    }
    void showError(const QString& text) override
    {
        QMessageBox::critical(g_parent, QApplication::applicationName(), text);
    }
    bool askYesNo(const QString& text) override
    {
        return QMessageBox::question(g_parent, QApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(g_parent, caption, dir, filter);
    }
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(g_parent, caption, dir, filter);
    }
    bool choosePrinter(QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, g_parent);
        return dialog.exec() == QDialog::Accepted;
    }
    bool setupPrinter(QPrinter& printer) override
    {
        QPageSetupDialog dialog(&printer, g_parent);
        return dialog.exec() == QDialog::Accepted;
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
