#pragma once
// Open and Save of the settings branch: a settings file into the working record (asking the
// indicator first which port it is connected through), and the working record into a file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TCommandLink;
class TSettingsModel;
class TSettingsWorkflowHost;

// Throws kx::ViewerError ("not a settings file: no line is a setting", after the name) when
// not one of the lines sets anything: such a file would open as the defaults.
void RequireSettingLines(const QList<QByteArray>& lines, const QString& name);

class TSettingsFileActions
{
public:
    TSettingsFileActions(TCommandLink& link, TSettingsModel& settings, TSettingsWorkflowHost& host);

    // Open1Click and Save1Click: the file dialogs, then OpenFile or SaveFile.
    void Open1Click();
    void Save1Click();
    // Reads the file and opens its lines; throws kx::ViewerError when it cannot be read or is
    // no settings file.
    bool OpenFile(const QString& path);
    // Applies the lines to the working record. While connected the indicator is asked "WFP?"
    // first, and the lines are applied only when it answers. True when applied.
    bool OpenLines(const QList<QByteArray>& lines);
    // Takes the pages and writes the working record's commands; throws kx::ViewerError.
    void SaveFile(const QString& path);

    // Told the lines of every file opened into the working record.
    std::function<void(const QList<QByteArray>&)> OnOpened;

private:
    bool AskProtectedPort();

    TCommandLink& FLink;
    TSettingsModel& FSettings;
    TSettingsWorkflowHost& FHost;
};
