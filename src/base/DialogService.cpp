/*
 * Keeps the two pointers that decide which service dialogs() returns, with a fallback that needs
 * no window. The choice is made at each call, so a newly installed service gets the very next
 * dialog. Errors caught in reportErrors take the same route.
 */
#include "DialogService.h"

#include "ViewerError.h"

#include <cstdio>
#include <utility>

namespace kx
{

QString DialogService::errorBoxText(const QString& text)
{
    // The full stop is code 46: "Failed" becomes "Failed.", "Failed!" (33) stays, "Failed?" (63)
    // becomes "Failed?." and an empty text becomes a lone full stop.
    if (!text.isEmpty() && text.back().unicode() <= u'.')
        return text;
    return text + u'.';
}

namespace
{

// Without any window: every text on standard error, nothing chosen.
class StderrDialogService final : public DialogService
{
public:
    void showMessage(const QString& text) override { print(text); }
    void showWarning(const QString& text) override { print(text); }
    void showError(const QString& text) override { print(text); }
    bool askYesNo(const QString& text) override
    {
        print(text);
        return false;
    }
    QString getOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString getSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    bool choosePrinter(QPrinter&) override { return false; }
    bool setupPrinter(QPrinter&) override { return false; }

private:
    static void print(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
};

StderrDialogService g_stderr;
DialogService* g_default = nullptr;
DialogService* g_current = nullptr;

} // namespace

DialogService& dialogs()
{
    if (g_current)
        return *g_current;
    return g_default ? *g_default : g_stderr;
}
DialogService* setDialogService(DialogService* service)
{
    return std::exchange(g_current, service);
}
void setDefaultDialogService(DialogService* service)
{
    g_default = service;
}

// The action's locals are destroyed before a handler runs, so a service they restore on unwinding
// is already back when the box opens. An exception matching neither handler passes on to the
// caller.
void reportErrors(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ViewerError& e) {
        dialogs().showException(e.message());
    } catch (const std::exception& e) {
        dialogs().showException(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace kx
