/*
 * Finds the key under a mouse press by looking up its pixel in the scaled code map, and shades
 * that key while it is down. FCurrentButton, -1 when no key is down, links the calls: MouseDown
 * sets it, and MouseUp, also reached through CheckHeld, clears it.
 */
#include "pexButton2.h"

#include "Clock.h"
#include "pexMimic2.h"

#include <algorithm>

void TPexLCDButtons::LoadButtonMap(const QString& fileName, TPexMimic* image)
{
    // Cleared first, so if reading the map throws, the handlers bound below do nothing.
    FLoaded = false;
    FCurrentButton = -1;
    if (fileName.isEmpty())
        return;
    FImage = image;
    image->OnMouseDown = [this](int x, int y) { MouseDown(x, y); };
    image->OnMouseMove = [](int, int) {};
    image->OnMouseUp = [this](int, int) { MouseUp(); };
    TPexBitmap source;
    source.LoadFromFile(fileName);
    const QSize surface = image->SurfaceSize();
    FButtonMap.AssignScaled(source, surface.width(), surface.height());
    FLoaded = true;
}

void TPexLCDButtons::MouseDown(int x, int y)
{
    if (!FLoaded)
        return;
    // A point outside the map counts as background: with 20 codes, 0 to 19 are keys and 20 or more
    // is none.
    const int b = FButtonMap.Contains(x, y) ? FButtonMap.CodeAt(x, y) : FButtonMap.CodeCount();
    if (FCurrentButton >= 0)
        MouseUp();
    if (b >= FButtonMap.CodeCount())
        return;
    FCurrentButton = b;
    FPressTime = kx::clock().steadyMs();
    ToggleFeedback(b);
    if (OnButtonDown)
        OnButtonDown(this, b);
}

void TPexLCDButtons::MouseUp()
{
    if (!FLoaded || FCurrentButton < 0)
        return;
    ToggleFeedback(FCurrentButton);
    const int b = FCurrentButton;
    // Cleared before the callbacks run, so a nested MouseUp or CheckHeld cannot release the key
    // twice.
    FCurrentButton = -1;
    if (OnButtonUp)
        OnButtonUp(this, b);
    if (OnButtonPressed)
        OnButtonPressed(this, b, static_cast<int>(HeldMs()));
}

void TPexLCDButtons::CheckHeld(int limitMs)
{
    if (FCurrentButton >= 0 && HeldMs() >= limitMs)
        MouseUp();
}

qint64 TPexLCDButtons::HeldMs() const
{
    return kx::clock().steadyMs() - FPressTime;
}

// XOR with 0x44 on red, green and blue shades the key; doing it twice restores it exactly.
void TPexLCDButtons::ToggleFeedback(int button)
{
    QImage& canvas = FImage->Canvas();
    // The smaller extent keeps both row pointers in bounds when the canvas and map sizes differ.
    const int w = std::min(FButtonMap.Width(), canvas.width());
    const int h = std::min(FButtonMap.Height(), canvas.height());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const quint16* codes = FButtonMap.CodeRow(y);
        for (int x = 0; x < w; ++x) {
            if (codes[x] == button)
                line[x] ^= 0x00444444u;
        }
    }
    FImage->update();
}
