#pragma once
// TPexLCDButtons turns mouse presses on a mimic's picture into numbered panel keys: it shades
// the pressed key, measures how long it was held and releases a key held too long.
#include "pexbitmap2.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class TPexMimic;

class TPexLCDButtons
{
public:
    using ButtonEvent = std::function<void(TPexLCDButtons* sender, int button)>;
    using PressedEvent = std::function<void(TPexLCDButtons* sender, int button, int heldMs)>;

    PressedEvent OnButtonPressed; // a key was released, with the time it was held
    ButtonEvent OnButtonUp;       // a key was released, before OnButtonPressed
    ButtonEvent OnButtonDown;     // a key went down

    // Reads the key map scaled to the image's drawing surface and takes over the image's mouse
    // events; positions are pixels of that surface.
    // An empty name leaves the handler inert.
    void LoadButtonMap(const QString& fileName, TPexMimic* image);

    void MouseDown(int x, int y);
    void MouseUp();
    // Releases the key held down once it has been held for at least limitMs.
    void CheckHeld(int limitMs);

    int CurrentButton() const { return FCurrentButton; }
    bool Loaded() const { return FLoaded; }
    const TPexBitmap& ButtonMap() const { return FButtonMap; }

private:
    void ToggleFeedback(int button);
    qint64 HeldMs() const;

    qint64 FPressTime = 0; // steady-clock milliseconds when the key went down
    int FCurrentButton = -1;
    TPexBitmap FButtonMap;
    TPexMimic* FImage = nullptr; // not owned
    bool FLoaded = false;
};
