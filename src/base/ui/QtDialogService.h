#pragma once
// The dialog service as a technician sees it: Qt's message boxes, file and print dialogs.
#include "DialogService.h"

class QWidget;

namespace kx
{

// Makes Qt's boxes the default dialog service of the program.
void useQtDialogs();
// Parent window for the Qt boxes; the main window sets itself.
void setDialogParent(QWidget* parent);

} // namespace kx
