// The program entry. The arguments decide, before any application object exists, whether
// this run shows the window or runs a command-line verb without one (and without a display).
// A window run reads the configuration, shows the main window and writes the configuration
// back when the window has gone. Built without widgets (KX_WIDGETS off) the program has the
// command line only, on Qt Core.
#include "AppPaths.h"
#include "CEVersionInfo.h"
#include "CliRunner.h"
#include "CliTargets.h"
#include "CommandLine.h"
#if KX_WIDGETS
#include "AppIcon.h"
#include "CliDrawing.h"
#include "ComSettings.h"
#include "DialogService.h"
#include "FrmMain.h"
#include "QuitSignals.h"
#include "ViewerApplication.h"
#include "dmViewer.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

#if KX_WIDGETS
int RunWindow(TdatViewer& dat, const TCommandLine& options)
{
    TFrmMain window(dat, kx::AppPaths::ForRunningProgram().DataProgramPath());
    if (!dat.LoadProblem().isEmpty())
        QTimer::singleShot(0, &window, [&dat] { kx::dialogs().showWarning(dat.LoadProblem()); });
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
#endif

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

#if KX_WIDGETS
// A verb that draws (fonts for a PDF) starts the offscreen platform, whose start-up looks in
// the runtime folder. A login without a display often has none (no XDG_RUNTIME_DIR): Qt then
// takes a private folder in the temporary folder and warns about it on standard error, which
// is noise in a command-line run. The same folder is made and named here beforehand, quietly;
// when it cannot be (someone else's, or open to others) nothing is set and Qt says so as ever.
void PrepareRuntimeFolder()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = ::getpwuid(::geteuid());
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::geteuid());
    const QByteArray folder = QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + name);
    ::mkdir(folder.constData(), 0700);
    struct stat st = {};
    if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
#endif
}
#endif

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
    if (options.AcrossTargets())
        return CliTargets::Run(argc, argv, options);
    if (options.verb) {
#if KX_WIDGETS
        PrepareRuntimeFolder();
        InstallCliDrawing();
#endif
        return RunCliVerb(argc, argv, options);
    }

#if !KX_WIDGETS
    std::fprintf(stderr, "This build of the program has no window: give it a verb (see --help)\n");
    return 2;
#else
    TViewerApplication app(argc, argv);
    QApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    QApplication::setWindowIcon(kx::appIcon());
    TdatViewer dat(kx::AppPaths::ConfigFileForRun(options.configFile));
    return RunWindow(dat, options);
#endif
}
