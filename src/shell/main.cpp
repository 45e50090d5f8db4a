// The program entry. The arguments decide, before any application object exists, whether
// this run shows the window or runs a command-line verb without one (and without a display).
// A window run reads the configuration, shows the main window and writes the configuration
// back when the window has gone.
#include "AppIcon.h"
#include "AppPaths.h"
#include "CEVersionInfo.h"
#include "CliRunner.h"
#include "ComSettings.h"
#include "CommandLine.h"
#include "FrmMain.h"
#include "QuitSignals.h"
#include "ViewerApplication.h"
#include "dmViewer.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace
{

int RunWindow(TdatViewer& dat, const TCommandLine& options)
{
    TFrmMain window(dat, kx::AppPaths::ForRunningProgram().DataProgramPath());
    // A logout or a kill ends the run as closing the window does (boxes still open included),
    // so the configuration is written back.
    const TQuitSignals quitSignals([&window] {
        window.close();
        QApplication::quit();
    });
    window.show();
    if (options.connect) {
        const TComSettings values = TCommandLine::ConnectValues(dat, *options.connect);
        QTimer::singleShot(0, &window,
                           [&window, values] { TFrmMain::Guarded([&] { window.ConnectWith(values); }); });
    }
    return QApplication::exec();
}

// --help and --version print and end; they need no display.
int PrintHelpOrVersion(int& argc, char** argv, const TCommandLine& options)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KX7300 Viewer"));
    QCoreApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    TCliOutput out;
    out.Stream() << options.HelpOrVersionText();
    if (const auto failure = out.Finish()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure->text));
        return failure->code;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    TCommandLine options;
    QString error;
    if (!options.Parse(arguments, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (options.help || options.version)
        return PrintHelpOrVersion(argc, argv, options);
    if (options.verb)
        return RunCliVerb(argc, argv, options);

    TViewerApplication app(argc, argv);
    QApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    QApplication::setWindowIcon(kx::appIcon());
    TdatViewer dat(kx::AppPaths::ConfigFileForRun(options.configFile));
    return RunWindow(dat, options);
}
