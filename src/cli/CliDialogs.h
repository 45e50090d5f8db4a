#pragma once
// The dialog service of a command-line run: never a box. Every text shown is one line on
// standard error; a question is answered Yes when the run was given --yes and otherwise
// ends the run with the question's text; file and print dialogs are cancelled.
#include "DialogService.h"

#include <QTextStream>

class TCliDialogs final : public kx::DialogService
{
public:
    // Installs itself for its lifetime.
    TCliDialogs(QTextStream& err, bool yes);
    ~TCliDialogs() override;
    TCliDialogs(const TCliDialogs&) = delete;
    TCliDialogs& operator=(const TCliDialogs&) = delete;

    // How many messages, warnings and errors have been shown.
    int Shown() const { return FShown; }

    void showMessage(const QString& text) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    // Throws kx::ViewerError with the question unless the run was given --yes.
    bool askYesNo(const QString& text) override;
    QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    bool choosePrinter(QPrinter& printer) override;
    bool setupPrinter(QPrinter& printer) override;

private:
    void Line(const QString& text);

    QTextStream& FErr;
    bool FYes;
    int FShown = 0;
    kx::DialogService* FInstalledBefore;
};
