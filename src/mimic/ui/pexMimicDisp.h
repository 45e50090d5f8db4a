#pragma once
// TPexMimicDisp: the front-panel mimic. It loads the panel picture, fits the segment map and
// the key map to it, and owns the LCD renderer and the key handler.
#include "pexButton2.h"
#include "pexMimic2.h"
#include "pexlcd2.h"

#include <QString>

class TPexMimicDisp : public TPexMimic
{
    Q_OBJECT

public:
    explicit TPexMimicDisp(QWidget* parent = nullptr);

    TPexLCD LCD;
    TPexLCDButtons Buttons;
    QString BackgroundFile; // full name of the panel picture; empty: nothing is loaded
    QString LCDMapFile;     // full name of the segment map; empty: no LCD
    QString ButtonMapFile;  // full name of the key map; empty: no keys

    // Draws the picture over the whole surface and fits both maps to it. Throws
    // kx::ViewerError when a file cannot be read.
    void LoadPanel();
    void ReloadLCDMap();
    void UpdateLCD() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void SurfaceRatioChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reload();
    bool DrawPicture();
    void ReportFailure(const QString& text, bool asException);
    void ShowPendingFailure();

    // The failure last reported: a resize repeats the load many times a second while the
    // window edge is dragged, and the same broken file is reported only once.
    QString FReportedFailure;
    // A failure is shown from a queued call once the window is up: a box opened inside a
    // resize runs events while the widgets are half laid out.
    QString FPendingFailure;
    bool FPendingAsException = false;
    bool FWatchingWindow = false;
    bool FPanelLoaded = false;
};
