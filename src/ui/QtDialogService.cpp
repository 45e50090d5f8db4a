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
    // A name typed without an extension gets the one of the chosen filter.
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override
    {
        QFileDialog dialog(g_parent, caption, dir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(FirstExtension(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
            dialog.setDefaultSuffix(FirstExtension(chosen));
        });
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles().value(0);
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
