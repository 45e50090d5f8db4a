#include "ViewerApplication.h"

#include "QtDialogService.h"
#include "ViewerError.h"

TViewerApplication::TViewerApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("KX7300 Viewer"));
    // Ties the windows to the installed desktop entry (its name and icon on Wayland).
    setDesktopFileName(QStringLiteral("org.kx7300.Viewer"));
    kx::useQtDialogs();
}

bool TViewerApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const kx::ViewerError& e) {
        kx::dialogs().showException(e.message());
    } catch (const std::exception& e) {
        kx::dialogs().showException(QString::fromLocal8Bit(e.what()));
    }
    return false;
}
