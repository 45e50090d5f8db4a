#pragma once
// TMainPages: the main window's page control: Display, Settings, Calibration, Log and Test,
// each of which can be hidden; the pages' contents are their own classes.
#include <QTabWidget>

class TCalibrationPage;
class TCommandLink;
class TDisplayPage;
class TPexMimicDisp;
class TTerminalPage;

enum TMainPage { pgDisplay = 0, pgSettings, pgCalibration, pgLog, pgTest };

class TMainPages : public QTabWidget
{
    Q_OBJECT

public:
    TMainPages(TCommandLink& link, QWidget* parent = nullptr);

    TDisplayPage* tsDisplay;
    QWidget* tsSettings;
    QWidget* tsCalibration;
    TCalibrationPage* CalPage; // the same page as tsCalibration
    QWidget* pnlDispCal;
    TPexMimicDisp* CalMimic;
    QWidget* tsLog;
    TTerminalPage* tsTest;

    TMainPage CurrentPage() const { return static_cast<TMainPage>(currentIndex()); }
    void ShowPage(TMainPage page) { setCurrentIndex(page); }
    // A shown page that is hidden hands over to the Display page.
    void SetPageVisible(TMainPage page, bool visible);
    bool PageVisible(TMainPage page) const { return isTabVisible(page); }

private:
    QWidget* BuildCalibrationPage();
};
