#include "ViewerProcess.h"
#include "TestUtil.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kxtest
{

void startViewer(QProcess& viewer, const QStringList& arguments,
                 const std::function<void(QProcess&)>& prepare)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    viewer.setProcessEnvironment(env);
    const QString config = tempDir() + "/none.ini";
    if (prepare)
        prepare(viewer);
    viewer.start(QStringLiteral(KX_BIN_DIR "/vKX7300"), QStringList{"--config", config} + arguments);
    EXPECT_TRUE(viewer.waitForStarted());
}

ViewerRun runViewer(const QStringList& arguments, int timeoutMs,
                    const std::function<void(QProcess&)>& prepare)
{
    QProcess viewer;
    startViewer(viewer, arguments, prepare);
    EXPECT_TRUE(waitUntil([&] { return viewer.state() == QProcess::NotRunning; }, timeoutMs));
    ViewerRun run;
    run.code = viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
    run.out = QString::fromLocal8Bit(viewer.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(viewer.readAllStandardError());
    return run;
}

} // namespace kxtest
