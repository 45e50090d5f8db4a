#include "LogWiring.h"

#include "FrmMain.h"
#include "Instrument.h"
#include "LogPage.h"
#include "MainMenus.h"
#include "MainPages.h"
#include "SettingsModel.h"
#include "SettingsWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <qcustomplot.h>

TLogWiring::TLogWiring(TFrmMain& window, std::function<char()> decimalSeparator)
    : QObject(&window), FWindow(window)
{
    QWidget* tab = window.Pages().tsLog;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    Page = new TLogPage(window.Link(), tab);
    layout->addWidget(Page);
    window.Instrument().SetPollProvider(lmLog, [this] { return Page->Sampler().PollCommand(); });
    Page->Settings = [&window]() -> const TdataM90& { return window.Settings().Working; };
    // A read or opened record brings its units, decimals and capacity to the chart.
    connect(&window.Settings(), &TSettingsModel::Changed, Page, [this] { Page->PrepareChart(true); });
    Page->DecimalSeparator = std::move(decimalSeparator);

    TMainMenus& menus = window.Menus();
    ExportCsv1 = new QAction(QStringLiteral("Export CSV..."), this);
    ExportCsv1->setObjectName(QStringLiteral("ExportCsv1"));
    ExportChart1 = new QAction(QStringLiteral("Export Chart..."), this);
    ExportChart1->setObjectName(QStringLiteral("ExportChart1"));
    for (QObject* o : menus.Save1->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            const QList<QAction*> items = menu->actions();
            const qsizetype after = items.indexOf(menus.Save1) + 1;
            QAction* before = after < items.size() ? items[after] : nullptr;
            menu->insertActions(before, {ExportCsv1, ExportChart1});
        }
    }
    OnLogAction(menus.SetupChart1, &TLogPage::ChartSetupClick);
    OnLogAction(menus.ClearChart1, &TLogPage::ClearChart1Click);
    OnLogAction(ExportCsv1, &TLogPage::ExportCsvClick);
    OnLogAction(ExportChart1, &TLogPage::ExportChartClick);
    PageShown(false);
    qApp->installEventFilter(this);
}

// The file and print commands act on log files and the chart while the Log page is shown.
void TLogWiring::TakeFileCommands(TSettingsWindow& commands)
{
    commands.OnOpenLog = [this] { Page->Open1Click(); };
    commands.OnSaveLog = [this] { Page->Save1Click(); };
    commands.OnPrintLog = [this] { Page->PrintChart(); };
    commands.PrepareChart = [this] { Page->PrepareChart(true); };
}

void TLogWiring::OnLogAction(QAction* action, void (TLogPage::*handler)())
{
    connect(action, &QAction::triggered, this,
            [this, handler] { TFrmMain::Guarded([&] { (Page->*handler)(); }); });
}

bool TLogWiring::LogShown() const
{
    return FWindow.Pages().CurrentPage() == pgLog;
}

void TLogWiring::PageShown(bool shown)
{
    ExportCsv1->setVisible(shown);
    ExportChart1->setVisible(shown);
    if (shown)
        Page->PrepareChart(true);
}

bool TLogWiring::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !LogShown())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &FWindow)
        return false;
    // The chart's own keys reach it from anywhere in the window; any other key is the chart's
    // only while it has the focus, so that a focused button takes Space and Return and the
    // keyboard can start and stop logging.
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsChartKey(key->key()) && widget != Page->Chart)
        return false;
    return Page->ChartKey(key);
}

bool TLogWiring::IsChartKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}
