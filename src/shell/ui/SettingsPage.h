#pragma once
// TSettingsPage: the Settings page of the main window. It holds the settings editor on the
// working record, fills it when the page is turned to, takes what was edited when another
// page is turned to, and applies the decimal separator of the Edit menu. From inside a page,
// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp turn the editor's pages; the field
// with the focus never sees them.
#include "MainPages.h"

#include <QObject>

class QKeyEvent;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page step of a page-turning key: +1, -1, or 0 for any other key.
    static int PageStep(const QKeyEvent& key);
    void TurnPage(int step);

    TMainPages& FPages;
    TSettingsEditor* FEditor; // child of the Settings page
};
