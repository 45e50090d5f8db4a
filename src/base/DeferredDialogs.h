#pragma once
// While it lives, the boxes that only tell something (message, information, warning, error) are shown
// from a queued call instead of at once. A timer's slot installs it: a box run from inside
// the slot would hold that timer until the box is closed. Questions and file dialogs need
// their answer at once and still open where they are asked.
#include "DialogService.h"

class QObject;

namespace kx
{

class DeferredDialogs final : public DialogService
{
public:
    // The queued boxes are dropped when context goes first.
    explicit DeferredDialogs(QObject* context);
    ~DeferredDialogs() override;
    DeferredDialogs(const DeferredDialogs&) = delete;
    DeferredDialogs& operator=(const DeferredDialogs&) = delete;

    void showMessage(const QString& text) override;
    void showInformation(const QString& text) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    bool askYesNo(const QString& text) override;
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    bool choosePrinter(QPrinter& printer) override;
    bool setupPrinter(QPrinter& printer) override;

private:
    void Later(void (DialogService::*show)(const QString&), const QString& text);
    // Calls the service underneath (the one installed before, else the default) directly.
    template <class Call> auto Direct(Call call);

    QObject* FContext;
    DialogService* FInstalledBefore;
};

} // namespace kx
