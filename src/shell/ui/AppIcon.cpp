#include "AppIcon.h"

// The resources sit in a static library, so nothing would pull them into the program
// unless they are initialised by name from code that runs.
static void InitAppIconResources()
{
    Q_INIT_RESOURCE(appicon);
}

namespace kx
{

namespace
{

constexpr int kSizes[] = {16, 24, 32, 48, 57, 64, 128, 256};

QString PixmapPath(int size)
{
    return QStringLiteral(":/appicon/%1.png").arg(size);
}

} // namespace

QIcon appIcon()
{
    InitAppIconResources();
    QIcon icon;
    for (int size : kSizes)
        icon.addFile(PixmapPath(size), QSize(size, size));
    return icon;
}

QPixmap appIconPixmap(int size)
{
    InitAppIconResources();
    for (int drawn : kSizes)
        if (drawn == size)
            return QPixmap(PixmapPath(size));
    return appIcon().pixmap(size, size);
}

} // namespace kx
