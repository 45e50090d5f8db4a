#include "PanelKeys.h"

#include <array>

QByteArray TPanelKeys::Command(int button, int heldMs)
{
    // The indicator has no key 5 among its commands: the FUNCTION key is key 6.
    static constexpr std::array<const char*, 5> keys = {"FPL1", "FPL2", "FPL3", "FPL4", "FPL6"};
    if (button < 0 || button >= static_cast<int>(keys.size()))
        return {};
    QByteArray command(keys[static_cast<size_t>(button)]);
    if (heldMs >= LongPressMs)
        command += ",1";
    return command;
}
