#pragma once
// Every message box, question, file dialog and print dialog of the program goes through
// this one door, so tests can install a scripted service that answers and records, and a
// command-line run can answer from its options.
#include <QString>
#include <functional>

class QPrinter;

namespace kx
{

class DialogService
{
public:
    virtual ~DialogService() = default;

    // A plain box with one OK button ("Instrument Not Responding").
    virtual void showMessage(const QString& text) = 0;
    // An information box, with its icon, and one OK button ("Instrument must be connected").
    // A service without a kind of its own for it shows the text as a plain message.
    virtual void showInformation(const QString& text) { showMessage(text); }
    // A warning box with one OK button.
    virtual void showWarning(const QString& text) = 0;
    // An error box with one OK button, titled with the application title; the text as given.
    virtual void showError(const QString& text) = 0;
    // A confirmation box with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // The same with the warning icon, for a question whose Yes overwrites what the indicator
    // holds. A service without a kind of its own for it asks it as a confirmation.
    virtual bool askWarningYesNo(const QString& text) { return askYesNo(text); }
    // A confirmation whose default (Enter, Escape) is No, for a Yes that changes more than the
    // user may have meant. A service without a kind of its own for it asks it as a confirmation.
    virtual bool askYesNoDefaultNo(const QString& text) { return askYesNo(text); }
    // File dialogs; an empty result means the user cancelled.
    virtual QString getOpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString getSaveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    // The print dialog for the printer given; false when the user cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // The printer set-up dialog; false when the user cancelled.
    virtual bool setupPrinter(QPrinter& printer) = 0;

    // The error handler's box for an action that could not go on: the text gets a full
    // stop unless it already ends in one or in a character of lower code.
    void showException(const QString& text) { showError(errorBoxText(text)); }
    static QString errorBoxText(const QString& text);
};

// The service in use: the one installed with setDialogService, else the default (the Qt
// boxes once the window program has installed them), else one that writes every text to
// standard error and answers every question with No.
DialogService& dialogs();
// Installs a service for a while (not owned); nullptr brings back the default. Returns the
// service installed before, if any.
DialogService* setDialogService(DialogService* service);
// The service used when none is installed (not owned); nullptr: standard error.
void setDefaultDialogService(DialogService* service);

// Runs an action; a kx::ViewerError or other exception it raises is shown in the error box.
void reportErrors(const std::function<void()>& action);

} // namespace kx
