/*
 * Shows local HTML pages in a text browser with four buttons above it. Contents, Index and direct
 * calls all end in ShowPage, which looks for the file in FFolder, loads it and brings the window
 * to the front. Back and Forward act on the browser directly, and its history signals switch those
 * two buttons on and off.
 */
#include "HelpWindow.h"

#include "AppIcon.h"
#include "AppPaths.h"
#include "DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// The button is created without a parent; the layout in BuildControls hands it to the window,
// which then deletes it.
QToolButton* MakeButton(const char* name, const QString& caption)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), FFolder(DefaultManualFolder())
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("KX7300 Viewer Help"));
    setWindowIcon(kx::appIcon());
    BuildControls();
    resize(760, 600);
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Escape closes the window; with Shift or another modifier the key goes on to
    // QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::BuildControls()
{
    BtnContents = MakeButton("BtnContents", QStringLiteral("Contents"));
    BtnIndex = MakeButton("BtnIndex", QStringLiteral("Index"));
    BtnBack = MakeButton("BtnBack", QStringLiteral("Back"));
    BtnForward = MakeButton("BtnForward", QStringLiteral("Forward"));
    Browser = new QTextBrowser;
    Browser->setObjectName(QStringLiteral("Browser"));
    // Links to the web leave the manual for the system's browser.
    Browser->setOpenExternalLinks(true);

    // There is no history yet; the browser's signals enable the buttons once there is a page to go
    // to.
    BtnBack->setEnabled(false);
    BtnForward->setEnabled(false);
    connect(BtnContents, &QToolButton::clicked, this, &HelpWindow::ShowHelpContents);
    connect(BtnIndex, &QToolButton::clicked, this, &HelpWindow::ShowHelpIndex);
    connect(BtnBack, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(BtnForward, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BtnBack, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, BtnForward, &QToolButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {BtnContents, BtnIndex, BtnBack, BtnForward})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Browser);
}

QString HelpWindow::DefaultManualFolder()
{
    return kx::AppPaths::ForRunningProgram().ManualFolder();
}

void HelpWindow::SetManualFolder(const QString& folder)
{
    // Counts from the next ShowPage on; a page already open stays.
    FFolder = folder;
}

bool HelpWindow::ShowHelpContents()
{
    return ShowPage(QStringLiteral("index.html"));
}

bool HelpWindow::ShowHelpIndex()
{
    return ShowPage(QStringLiteral("keywords.html"));
}

bool HelpWindow::ShowPage(const QString& page)
{
    const QString path = QDir(FFolder).filePath(page);
    // Checked before anything changes, so a missing page leaves the window and its current page as
    // they were. A folder of that name is refused too.
    if (!QFileInfo(path).isFile()) {
        kx::dialogs().showException(
            QStringLiteral("The user manual page %1 could not be found").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    Browser->setSource(QUrl::fromLocalFile(path));
    // A window already open stays where the user put it; one that was closed is centred again.
    if (!isVisible())
        CentreOnParent();
    show();
    raise();
    activateWindow();
    return true;
}

// Opened over the middle of the main window, where the user is looking, not at the screen's
// corner where the window system would put a window without a position.
void HelpWindow::CentreOnParent()
{
    if (!parentWidget())
        return;
    // Uses the top-level window around the parent, frame included. An owner of 800 by 600 at (560,
    // 220) puts a frame of 760 by 600 at (580, 220).
    const QRect owner = parentWidget()->window()->frameGeometry();
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(owner.center());
    move(placed.topLeft());
}
