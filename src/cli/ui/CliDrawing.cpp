/*
 * Lets the command-line runner start verbs under an offscreen GUI application and gives the
 * settings commands their PDF writer.
 */
#include "CliDrawing.h"

#include "CliRunner.h"
#include "ReportPrinter.h"
#include "SettingsCommands.h"

#include <QGuiApplication>

namespace
{

int RunWithFonts(int& argc, char** argv, const TCommandLine& line)
{
    // Set before app is constructed, because Qt chooses its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TCliApplication<QGuiApplication> app(argc, argv);
    return RunCliVerbUnder(app.failure, line);
}

} // namespace

void InstallCliDrawing()
{
    SetCliFontRunner(&RunWithFonts);
    SettingsCommands::SetPdfWriter(&ReportPrinter::WritePdf);
}
