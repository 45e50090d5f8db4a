/*
 * Shows pages of the HTML manual in a browser window and chooses the page from the widget a help
 * key was pressed in. THelpKey filters the application's events and gives that widget to PageFor,
 * which climbs its parents and looks their object names up in kPages. ShowPage then resolves the
 * page name against FFolder and brings the window up. The main window's help window comes through
 * a callback, while a modal box gets a help window as its own child.
 */
#include "HelpWindow.h"

#include "AppIcon.h"
#include "AppPaths.h"
#include "DialogService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

QToolButton* MakeButton(const char* name, const QString& caption)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// The manual's pages by the object names of the windows and pages they describe.
struct TPageOf {
    const char* object;
    const char* page;
};
// Entries match on the exact object name, so renaming a window or page without changing its entry
// sends its help elsewhere without an error. The entry for HelpWindow ends the climb in PageFor
// there; without it, F1 in the help window would go on to its parent and show that window's page.
const TPageOf kPages[] = {
    {"tsDisplay", "display.html"},
    {"tsSettings", "settingspages.html"},
    {"tsCalibration", "calibration.html"},
    {"FrmAbsCal", "calibration.html"},
    {"tsLog", "logging.html"},
    {"FrmLogDialog", "logging.html"},
    {"FrmChartSetup", "logging.html"},
    {"tsTest", "testpage.html"},
    {"FrmComDialog", "connecting.html"},
    {"frmOptions", "options.html"},
    {"frmNetworkDevices", "devicefinder.html"},
    {"FrmTraffic", "readwrite.html"},
    {"FrmPasscode", "readwrite.html"},
    {"HelpWindow", "index.html"},
};

// An empty result means no entry, which PageFor takes as a reason to look further up.
QString PageNamed(const QString& object)
{
    for (const TPageOf& entry : kPages)
        if (object == QLatin1String(entry.object))
            return QLatin1String(entry.page);
    return {};
}

bool IsHelpKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_F1 || key.key() == Qt::Key_Help || key.matches(QKeySequence::HelpContents);
}

} // namespace

// Qt::Window keeps this a window of its own even with a parent, which still owns it and serves as
// the place to centre on.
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

    // Nothing has been visited yet, so both start disabled; from then on the browser's own signals
    // switch them as its history changes.
    BtnBack->setEnabled(false);
    BtnForward->setEnabled(false);
    connect(BtnContents, &QToolButton::clicked, this, &HelpWindow::ShowHelpContents);
    connect(BtnIndex, &QToolButton::clicked, this, &HelpWindow::ShowHelpIndex);
    connect(BtnBack, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(BtnForward, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BtnBack, &QToolButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, BtnForward, &QToolButton::setEnabled);

    // The buttons and the browser are made without a parent; the layout installed on this window
    // gives them one, and with it an owner.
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
    // Checked before the browser is touched, so a missing page leaves the page on display as it
    // was and does not open a hidden window.
    if (!QFileInfo(path).isFile()) {
        kx::dialogs().showException(
            QStringLiteral("The user manual page %1 could not be found").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    Browser->setSource(QUrl::fromLocalFile(path));
    // Only a hidden window is placed, so one the user has moved stays put when another page is
    // asked for.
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
    // For an owner of 1000 by 800 at (100, 100) the centre is (599, 499), and a help window of 760
    // by 600 goes to (220, 200).
    const QRect owner = parentWidget()->window()->frameGeometry();
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(owner.center());
    move(placed.topLeft());
}

// At each step up, the widget's own name is tried first, then the current page of a tab widget,
// then that of a PgCMain directly inside it. A field on tsLog thus gives logging.html when the
// climb reaches tsLog. A null widget skips the loop and gives the contents.
QString HelpWindow::PageFor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QString page = PageNamed(w->objectName());
        // The tabs themselves (or the window around them) stand for the page they show.
        if (page.isEmpty())
            if (const auto* tabs = qobject_cast<const QTabWidget*>(w); tabs && tabs->currentWidget())
                page = PageNamed(tabs->currentWidget()->objectName());
        if (!page.isEmpty())
            return page;
        // Serves a focus beside the tabs rather than in them: the climb never meets PgCMain
        // itself, only the widget that holds it.
        if (const auto* main =
                w->findChild<QTabWidget*>(QStringLiteral("PgCMain"), Qt::FindDirectChildrenOnly);
            main && main->currentWidget()) {
            page = PageNamed(main->currentWidget()->objectName());
            if (!page.isEmpty())
                return page;
        }
    }
    return QStringLiteral("index.html");
}

THelpKey::THelpKey(std::function<HelpWindow&()> help, QObject* parent)
    : QObject(parent), FHelp(std::move(help))
{
    QCoreApplication::instance()->installEventFilter(this);
}

void THelpKey::ShowHelpFor(QWidget* widget)
{
    const QString page = HelpWindow::PageFor(widget);
    // The main window's help window would be out of reach under a modal box.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A second help key under the same box reuses its window. Closing that window deletes it,
        // so the next key finds none and makes a new one.
        auto* help = modal->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!help) {
            help = new HelpWindow(modal);
            help->setAttribute(Qt::WA_DeleteOnClose);
        }
        help->ShowPage(page);
        return;
    }
    FHelp().ShowPage(page);
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event)
{
    // The key reaches the window system's window first and then the widget with the focus,
    // which tells the page.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The event type is tested before the cast, which is valid only for key events. Returning true
    // afterwards consumes the key, so neither the widget nor its parents handle it again.
    if (!widget || event->type() != QEvent::KeyPress || !IsHelpKey(*static_cast<QKeyEvent*>(event)))
        return false;
    ShowHelpFor(widget);
    return true;
}
