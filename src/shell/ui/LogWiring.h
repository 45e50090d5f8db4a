#pragma once
// TLogWiring puts the Log page into the main window: the page itself, its menu commands (the
// chart set-up, Clear Chart, printing, log files and exports while the page is shown) and the
// chart keys, which the window sees before its controls.
#include <QObject>
#include <functional>

class QAction;
class TFrmMain;
class TLogPage;
class TSettingsWindow;

class TLogWiring : public QObject
{
    Q_OBJECT

public:
    TLogWiring(TFrmMain& window, std::function<char()> decimalSeparator);

    TLogPage* Page; // child of the Log tab
    QAction* ExportCsv1;
    QAction* ExportChart1;

    // Open, Save and Print of the settings commands, taken while the Log page is shown, and
    // the chart's rescaling after settings were read or opened.
    void TakeFileCommands(TSettingsWindow& commands);
    // The Log page was turned to or left.
    void PageShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool IsChartKey(int key);
    bool LogShown() const;
    void OnLogAction(QAction* action, void (TLogPage::*handler)());

    TFrmMain& FWindow;
};
