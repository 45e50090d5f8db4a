#pragma once
// TToolbarIcons draws the tool bar's pictures, so they stay sharp at every screen scale
// without picture files to ship.
#include <QIcon>

class TToolbarIcons
{
public:
    static QIcon Open();
    static QIcon Save();
    static QIcon DeviceFinder();
    static QIcon Connect();
    static QIcon Disconnect();
    static QIcon ReadSettings();
    static QIcon WriteSettings();
};
