#include "PanelKeys.h"

#include "CommandTable.h"

#include <array>

QByteArray TPanelKeys::Command(int button, int heldMs)
{
    // The indicator has no key 5 among its commands: the FUNCTION key is key 6.
    static constexpr std::array<int, 5> keys = {1, 2, 3, 4, 6};
    if (button < 0 || button >= static_cast<int>(keys.size()))
        return {};
    const int key = keys[static_cast<size_t>(button)];
    return heldMs >= LongPressMs ? kx::Command(kx::Cmd::FPL, key, 1) : kx::Command(kx::Cmd::FPL, key);
}
