#include "pexMimicDisp.h"

#include "DialogService.h"
#include "PanelImage.h"
#include "ViewerError.h"

#include <QEvent>
#include <QTimer>
#include <utility>

TPexMimicDisp::TPexMimicDisp(QWidget* parent) : TPexMimic(parent)
{
    resize(100, 100);
    LCDLeft = 0;
    LCDTop = 0;
    LCDWidth = 1000;
    LCDHeight = 1000;
    LCD.SetOnColour(QColor(0, 0, 0));
}

void TPexMimicDisp::LoadPanel()
{
    FPanelLoaded = false;
    if (BackgroundFile.isEmpty())
        return;
    if (!DrawPicture())
        return;
    const QRect r = LCDRect();
    LCD.CaptureBackground(r.left(), r.top(), FCanvas, r.height(), r.width());
    if (!ButtonMapFile.isEmpty())
        Buttons.LoadButtonMap(ButtonMapFile, this);
    if (!LCDMapFile.isEmpty())
        UpdateLCD();
    update();
    FPanelLoaded = true;
}

// The picture is stretched over the whole control, its aspect ratio not kept, at the screen's
// device pixels. It is scaled on its own with smoothing, to exactly the surface's size, so every
// pixel, those at the edges included, is an average of the picture's and nothing else.
bool TPexMimicDisp::DrawPicture()
{
    const kx::PanelImageFormat format = kx::panelImageFormat(BackgroundFile);
    if (format == kx::PanelImageFormat::Unknown) {
        ReportFailure(QStringLiteral("Image format not recognised"), false);
        return false;
    }
    const QImage picture = kx::loadPanelImage(BackgroundFile, format);
    const QSize surface = SurfaceSize();
    // A control squeezed to nothing has no surface to draw on.
    if (surface.isEmpty())
        FCanvas = QImage();
    else if (picture.size() == surface)
        FCanvas = picture;
    else
        FCanvas = picture.scaled(surface, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!FCanvas.isNull()) {
        FCanvas.convertTo(QImage::Format_RGB32);
        FCanvas.setDevicePixelRatio(SurfaceRatio());
    }
    ReloadLCDMap();
    return true;
}

void TPexMimicDisp::ReloadLCDMap()
{
    if (LCDMapFile.isEmpty())
        return;
    const QRect r = LCDRect();
    LCD.LoadMap(r.width(), r.height(), LCDMapFile);
}

void TPexMimicDisp::UpdateLCD()
{
    if (LCDMapFile.isEmpty() || FCanvas.isNull())
        return;
    const QRect r = LCDRect();
    // Only what changed is repainted; nothing when the canvas already shows the LCD as it is.
    const QRect changed = LCD.Paint(r.left(), r.top(), FCanvas, r.height(), r.width());
    if (!changed.isEmpty())
        UpdateSurface(changed);
}

// Every resize reloads the picture and both maps, so the panel stays sharp at any size. An
// unreadable file ends the load and is reported like any failed action.
void TPexMimicDisp::resizeEvent(QResizeEvent* event)
{
    TPexMimic::resizeEvent(event);
    Reload();
}

// A move to a screen of another density redraws the panel at that screen's pixels.
void TPexMimicDisp::SurfaceRatioChanged()
{
    if (!FCanvas.isNull() && !qFuzzyCompare(FCanvas.devicePixelRatio(), SurfaceRatio()))
        Reload();
}

void TPexMimicDisp::Reload()
{
    if (BackgroundFile.isEmpty())
        return;
    try {
        LoadPanel();
        UpdateLCD();
        if (FPanelLoaded)
            FReportedFailure.clear();
    } catch (const kx::ViewerError& e) {
        ReportFailure(e.message(), true);
    }
}

void TPexMimicDisp::ReportFailure(const QString& text, bool asException)
{
    const QString failure = BackgroundFile + u'\n' + text;
    if (failure == FReportedFailure)
        return;
    FReportedFailure = failure;
    const bool queued = !FPendingFailure.isEmpty();
    FPendingFailure = text;
    FPendingAsException = asException;
    if (!queued)
        QTimer::singleShot(0, this, &TPexMimicDisp::ShowPendingFailure);
}

void TPexMimicDisp::ShowPendingFailure()
{
    if (FPendingFailure.isEmpty())
        return;
    if (!window()->isVisible()) {
        // Shown when the window is.
        if (!FWatchingWindow) {
            FWatchingWindow = true;
            window()->installEventFilter(this);
        }
        return;
    }
    const QString text = std::exchange(FPendingFailure, QString());
    if (FPendingAsException)
        kx::dialogs().showException(text);
    else
        kx::dialogs().showError(text);
}

bool TPexMimicDisp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::Show && !FPendingFailure.isEmpty())
        QTimer::singleShot(0, this, &TPexMimicDisp::ShowPendingFailure);
    return TPexMimic::eventFilter(watched, event);
}
