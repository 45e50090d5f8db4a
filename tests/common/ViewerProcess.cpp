/*
 * Starts the viewer in a controlled environment, feeds its standard input and collects its exit
 * code and output. runViewer() chains startViewer(), the input and finishViewer(); a test that
 * needs the process while it runs calls those two itself. The wait goes through waitUntil(), so
 * the test's event loop keeps turning.
 */
#include "ViewerProcess.h"
#include "TestUtil.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kxtest
{

void startViewer(QProcess& viewer, const QStringList& arguments, const ViewerOptions& options)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed for a window run too, so the display of the desktop running the tests does not reach
    // the viewer.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (options.window)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    viewer.setProcessEnvironment(env);
    const QString config = options.config.isEmpty() ? tempDir() + "/none.ini" : options.config;
    // Comes before start(), because redirected channels and child modifiers have no effect on a
    // process already running.
    if (options.prepare)
        options.prepare(viewer);
    viewer.start(QStringLiteral(KX_BIN_DIR "/vKX7300"), QStringList{"--config", config} + arguments);
    EXPECT_TRUE(viewer.waitForStarted());
}

void startViewer(QProcess& viewer, const QStringList& arguments,
                 const std::function<void(QProcess&)>& prepare)
{
    ViewerOptions options;
    options.prepare = prepare;
    startViewer(viewer, arguments, options);
}

ViewerRun finishViewer(QProcess& viewer, int timeoutMs)
{
    EXPECT_TRUE(waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, timeoutMs));
    ViewerRun run;
    run.code = viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
    run.out = QString::fromLocal8Bit(viewer.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(viewer.readAllStandardError());
    return run;
}

ViewerRun runViewer(const QStringList& arguments, const ViewerOptions& options)
{
    QProcess viewer;
    startViewer(viewer, arguments, options);
    if (!options.input.isEmpty())
        viewer.write(options.input);
    // The channel closes only after the buffered input has been written, so nothing is cut off.
    viewer.closeWriteChannel();
    return finishViewer(viewer, options.timeoutMs);
}

ViewerRun runViewer(const QStringList& arguments, int timeoutMs,
                    const std::function<void(QProcess&)>& prepare)
{
    ViewerOptions options;
    options.timeoutMs = timeoutMs;
    options.prepare = prepare;
    return runViewer(arguments, options);
}

} // namespace kxtest
