#pragma once
// TPanelKeys: the key commands that a click on the front-panel mimic sends to the indicator,
// by key number and by how long the key was held.
#include <QByteArray>

class TPanelKeys
{
public:
    static constexpr int LongPressMs = 2000; // held this long, a key sends its long-press form

    // The command for the key, or an empty text for a number that is no key.
    static QByteArray Command(int button, int heldMs);
};
