#pragma once
// TSettingsPage: the Settings page of the main window. It holds the settings editor on the
// working record, fills it when the page is turned to, takes what was edited when another
// page is turned to, and applies the decimal separator of the Edit menu.
#include "MainPages.h"

#include <QObject>

class TSettingsEditor;
class TSettingsModel;
class TSettingsWindow;

class TSettingsPage : public QObject
{
    Q_OBJECT

public:
    TSettingsPage(TMainPages& pages, TSettingsModel& settings, QObject* parent = nullptr);

    TSettingsEditor& Editor() { return *FEditor; }
    // The pages show the working record again (after a read or an opened file).
    void ShowSettings();
    // A page of the main window has been turned to; edits are taken before the records
    // are compared.
    void PageTurned(TMainPage page);
    void ApplyDecimalSeparator(char separator);
    // The settings commands take, fill and read the pages through the editor.
    void Serve(TSettingsWindow& commands);

signals:
    void StatusTextNeeded();

private:
    TMainPages& FPages;
    TSettingsEditor* FEditor; // child of the Settings page
};
