/*
 * Stands in for the program's dialog service during a run, turning shown texts into counted lines
 * on a stream and giving fixed replies to questions and file or printer choices.
 */
#include "CliDialogs.h"

#include "ViewerError.h"

TCliDialogs::TCliDialogs(QTextStream& err, bool yes)
    : FErr(err), FYes(yes), FInstalledBefore(kx::setDialogService(this))
{
}

TCliDialogs::~TCliDialogs()
{
    // Instances must end in reverse order of creation, or a service already destroyed would be
    // installed again.
    kx::setDialogService(FInstalledBefore);
}

void TCliDialogs::Line(const QString& text)
{
    ++FShown;
    FErr << text << Qt::endl;
}

void TCliDialogs::showMessage(const QString& text)
{
    Line(text);
}

void TCliDialogs::showWarning(const QString& text)
{
    Line(text);
}

void TCliDialogs::showError(const QString& text)
{
    Line(text);
}

bool TCliDialogs::askYesNo(const QString& text)
{
    if (!FYes)
        throw kx::ViewerError(text);
    return true;
}

QString TCliDialogs::getOpenFileName(const QString&, const QString&, const QString&)
{
    return {};
}

QString TCliDialogs::getSaveFileName(const QString&, const QString&, const QString&)
{
    return {};
}

bool TCliDialogs::choosePrinter(QPrinter&)
{
    return false;
}

bool TCliDialogs::setupPrinter(QPrinter&)
{
    return false;
}
