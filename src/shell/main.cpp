// The program entry: the configuration first, then the main window and the dialogs that live
// for the run; the configuration is written back when the window has gone.
#include "AppIcon.h"
#include "AppPaths.h"
#include "CEVersionInfo.h"
#include "ComSettings.h"
#include "ComSettingsConfig.h"
#include "CommandLine.h"
#include "FrmMain.h"
#include "ViewerApplication.h"
#include "about.h"
#include "dmViewer.h"

#include <QTimer>
#include <cstdio>

namespace
{

TComSettings ConnectValues(const TdatViewer& dat, const TConnectTarget& target)
{
    TComSettings values = ReadComSettings(dat);
    values.Tcp = target.tcp;
    if (target.tcp) {
        values.TcpHostname = target.host.toLatin1();
        values.TcpPort = target.port;
    } else {
        values.SerialPort = target.serialPort.toLatin1();
        if (target.baud)
            values.BaudRate = *target.baud;
    }
    return values;
}

int Run(TdatViewer& dat, const TCommandLine& options)
{
    TFrmMain window(dat, kx::AppPaths::ForRunningProgram().DataProgramPath());
    window.SetAboutBox(new TfrmAbout(&window));
    window.show();
    if (options.connect) {
        const TComSettings values = ConnectValues(dat, *options.connect);
        QTimer::singleShot(0, &window,
                           [&window, values] { TFrmMain::Guarded([&] { window.ConnectWith(values); }); });
    }
    return QApplication::exec();
}

// --help and --version print and end; they need no display.
bool TextOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

int PrintHelpOrVersion(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KX7300 Viewer"));
    QCoreApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    TCommandLine options;
    QString error;
    options.Parse(QCoreApplication::arguments(), &error); // prints and ends the program
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (TextOnly(argc, argv))
        return PrintHelpOrVersion(argc, argv);
    TViewerApplication app(argc, argv);
    QApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    QApplication::setWindowIcon(kx::appIcon());

    TCommandLine options;
    QString error;
    if (!options.Parse(QApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    TdatViewer dat(kx::AppPaths::ConfigFileForRun(options.configFile));
    return Run(dat, options);
}
