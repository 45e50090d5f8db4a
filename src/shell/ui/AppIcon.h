#pragma once
// The application's icon (a weighing indicator), for the windows and the about box.
#include <QIcon>
#include <QPixmap>

namespace kx
{

QIcon appIcon();
// The icon drawn at size x size pixels.
QPixmap appIconPixmap(int size);

} // namespace kx
