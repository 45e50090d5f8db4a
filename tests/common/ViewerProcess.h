#pragma once
// Runs the built vKX7300 as a separate process while the test's own event loop goes on (so
// in-process simulators and peers keep answering). By default it is a command-line run with no
// display at all (no DISPLAY, no platform plug-in chosen) and a configuration file that does
// not exist; a window run takes the offscreen platform and the configuration the test names.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace kxtest
{

struct ViewerRun {
    int code = -1; // -1: it crashed or did not end in time
    QString out, err;
};

struct ViewerOptions {
    int timeoutMs = 30000;
    // Written to its standard input, which is then closed (a verb reading it never waits).
    QByteArray input;
    // Its configuration file; empty: one in the test's folder that does not exist.
    QString config;
    // A window run on the offscreen platform instead of a run without any display.
    bool window = false;
    // Sets up the process before it starts (its standard output, say).
    std::function<void(QProcess&)> prepare;
};

ViewerRun runViewer(const QStringList& arguments, const ViewerOptions& options);
ViewerRun runViewer(const QStringList& arguments, int timeoutMs = 30000,
                    const std::function<void(QProcess&)>& prepare = {});
// Starts it the same way and returns at once (for a test that signals it while it runs).
void startViewer(QProcess& viewer, const QStringList& arguments, const ViewerOptions& options);
void startViewer(QProcess& viewer, const QStringList& arguments,
                 const std::function<void(QProcess&)>& prepare = {});
// Waits for a started one to end and collects what it printed.
ViewerRun finishViewer(QProcess& viewer, int timeoutMs = 30000);

} // namespace kxtest
