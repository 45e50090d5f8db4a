/*
 * Splits dialog calls in two: a box without an answer is queued on the event loop, a call that
 * returns one goes straight through. The object installs itself when built and puts the former
 * service back when destroyed, so nested instances must go in reverse order.
 */
#include "DeferredDialogs.h"

#include <QTimer>

namespace kx
{

DeferredDialogs::DeferredDialogs(QObject* context)
    : FContext(context), FInstalledBefore(setDialogService(this))
{
}

DeferredDialogs::~DeferredDialogs()
{
    setDialogService(FInstalledBefore);
}

// The box goes to whichever service is in use when the call runs.
void DeferredDialogs::Later(void (DialogService::*show)(const QString&), const QString& text)
{
    // The text is captured by value, since the caller's string may be gone when the event loop
    // runs this; nothing here refers to the object itself, which may be gone too.
    QTimer::singleShot(0, FContext, [show, text] { (dialogs().*show)(text); });
}

template <class Call> auto DeferredDialogs::Direct(Call call)
{
    // Its destructor runs after the answer is built, and also when call throws.
    struct Reinstall {
        DeferredDialogs* self;
        ~Reinstall() { setDialogService(self); }
    } reinstall{this};
    // Without this step dialogs() could return this object again, and askYesNo would call itself
    // without end.
    setDialogService(FInstalledBefore);
    return call(dialogs());
}

void DeferredDialogs::showMessage(const QString& text)
{
    Later(&DialogService::showMessage, text);
}

void DeferredDialogs::showInformation(const QString& text)
{
    Later(&DialogService::showInformation, text);
}

void DeferredDialogs::showWarning(const QString& text)
{
    Later(&DialogService::showWarning, text);
}

void DeferredDialogs::showError(const QString& text)
{
    Later(&DialogService::showError, text);
}

bool DeferredDialogs::askYesNo(const QString& text)
{
    return Direct([&](DialogService& d) { return d.askYesNo(text); });
}

QString DeferredDialogs::getOpenFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return Direct([&](DialogService& d) { return d.getOpenFileName(caption, dir, filter); });
}

QString DeferredDialogs::getSaveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return Direct([&](DialogService& d) { return d.getSaveFileName(caption, dir, filter); });
}

bool DeferredDialogs::choosePrinter(QPrinter& printer)
{
    return Direct([&](DialogService& d) { return d.choosePrinter(printer); });
}

bool DeferredDialogs::setupPrinter(QPrinter& printer)
{
    return Direct([&](DialogService& d) { return d.setupPrinter(printer); });
}

} // namespace kx
