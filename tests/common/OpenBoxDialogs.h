#pragma once
// A dialog service for tests whose boxes stay open the way real modal boxes do: each one
// runs its own event loop (timers, sockets, queued calls go on) until closeWhen() holds or
// a time-out passes. Records every text shown and answers questions with Yes.
#include "DialogService.h"

#include <QStringList>
#include <functional>

namespace kxtest
{

class OpenBoxDialogs final : public kx::DialogService
{
public:
    // Installs itself for its lifetime.
    explicit OpenBoxDialogs(int timeoutMs = 5000);
    ~OpenBoxDialogs() override;

    std::function<bool()> closeWhen; // unset: a box closes at the next turn of its loop
    QStringList texts;               // every box, in the order they opened
    int open = 0;                    // boxes open now
    bool timedOut = false;           // a box was closed by the time-out, not by closeWhen

    void showMessage(const QString& text) override { Box(text); }
    void showWarning(const QString& text) override { Box(text); }
    void showError(const QString& text) override { Box(text); }
    bool askYesNo(const QString& text) override
    {
        Box(text);
        return true;
    }
    QString getOpenFileName(const QString& caption, const QString&, const QString&) override
    {
        Box(caption);
        return {};
    }
    QString getSaveFileName(const QString& caption, const QString&, const QString&) override
    {
        Box(caption);
        return {};
    }
    bool choosePrinter(QPrinter&) override { return false; }
    bool setupPrinter(QPrinter&) override { return false; }

private:
    void Box(const QString& text);
    int FTimeoutMs;
    kx::DialogService* FInstalledBefore;
};

} // namespace kxtest
