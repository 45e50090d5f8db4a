#pragma once
// Runs the built vKX7300 as a command-line program, with no display at all (no DISPLAY, no
// platform plug-in chosen) and a configuration file that does not exist, while the test's
// own event loop goes on (so in-process simulators and peers keep answering).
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

// prepare, when given, sets up the process before it starts (its standard output, say).
ViewerRun runViewer(const QStringList& arguments, int timeoutMs = 30000,
                    const std::function<void(QProcess&)>& prepare = {});
// Starts it the same way and returns at once (for a test that signals it while it runs).
void startViewer(QProcess& viewer, const QStringList& arguments,
                 const std::function<void(QProcess&)>& prepare = {});

} // namespace kxtest
