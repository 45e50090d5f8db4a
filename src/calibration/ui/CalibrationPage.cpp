/*
 * Builds the calibration page and passes its button clicks to the action objects, which do the
 * work through the calibration frame. The constructor makes the widgets only; Attach has to follow
 * before a button does anything, since it creates the action objects and connects the clicks. Each
 * click runs inside Guarded, which turns exceptions into an error box. The weighing mode decides
 * which controls are shown or enabled, and the visibility of the linearisation group in turn
 * selects calibration with loads or by signal.
 */
#include "CalibrationPage.h"

#include "AbsCal.h"
#include "CalibrationBackup.h"
#include "CalibrationFrame.h"
#include "CalibrationReport.h"
#include "CommandLink.h"
#include "DialogService.h"
#include "DirectCalibration.h"
#include "Linearisation.h"
#include "NumberKeysEdit.h"
#include "RatioPanel.h"
#include "SettingsModel.h"
#include "ValueText.h"
#include "ViewerError.h"
#include "ZeroSpanCalibration.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Returns the widget with its own type, so creating, naming and assigning it fit in one
// expression.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton* Button(const QString& text, const char* name)
{
    // Created without a parent; the layout it is added to later gives it one, and with that an
    // owner.
    return Named(new QPushButton(text), name);
}

QLineEdit* NumberBox(const char* name, int width = 90)
{
    auto* box = Named(new QLineEdit, name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(width);
    return box;
}

// An action that cannot go on ends with its message in the error box; the page goes on. A
// line that went down has had its box from the link already.
void Guarded(const std::function<void()>& action, const TCommandLink* link)
{
    // Qt does not support exceptions leaving a slot, so they are stopped here, before they reach
    // the event loop.
    try {
        action();
    } catch (const kx::ViewerError& e) {
        // Both conditions are needed to stay silent: the link is down and the message is the one
        // for a lost connection. A different error on a lost link still gets its box. Without a
        // link the message is always shown.
        if (!(link && link->Lost() && e.message() == kx::ConnectionLostText()))
            kx::dialogs().showException(e.message());
    } catch (const std::exception& e) {
        kx::dialogs().showException(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

TCalibrationPage::TCalibrationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsCalibration"));
    // The controls in a row above the mimic, which takes the rest of the page.
    pnlDispCal = Named(new TRatioPanel(PanelRatioWidth, PanelRatioHeight), "pnlDispCal");
    auto* calibration = new QVBoxLayout;
    calibration->addWidget(BuildCalGroup());
    calibration->addWidget(BuildMVGroup());
    calibration->addStretch(1);
    auto* backup = new QVBoxLayout;
    backup->addWidget(BuildBackupGroup());
    backup->addStretch(1);
    auto* lin = new QVBoxLayout;
    lin->addWidget(BuildLinGroup());
    lin->addStretch(1);
    auto* controls = new QHBoxLayout;
    controls->addLayout(calibration);
    controls->addLayout(lin);
    controls->addLayout(backup);
    controls->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    // The nested layouts have no parent widget until this call; joining the page's own layout
    // makes the page the parent of the groups in them.
    layout->addLayout(controls);
    // The stretch factor of 1 gives the panel the height the controls leave over.
    layout->addWidget(pnlDispCal, 1);
    // The lambda looks at FFrame on each call, so a dialog made before Attach still picks up the
    // configured separator afterwards. Until then it gets a point.
    FrmAbsCal = new TFrmAbsCal([this] { return FFrame ? FFrame->DecimalSeparator() : '.'; }, this);
}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// action types, which the header only declares.
TCalibrationPage::~TCalibrationPage() = default;

QGroupBox* TCalibrationPage::BuildCalGroup()
{
    gbxCal = Named(new QGroupBox(QStringLiteral("Calibration")), "gbxCal");
    BtnZero = Button(QStringLiteral("Zero"), "BtnZero");
    BTnSpan = Button(QStringLiteral("Span"), "BTnSpan");
    LblCalWeight = Named(new QLabel(QStringLiteral("Span Weight")), "LblCalWeight");
    EdtCalWeight = NumberBox("EdtCalWeight");
    lblCalWeightUnits = Named(new QLabel(QStringLiteral("kg")), "lblCalWeightUnits");
    auto* grid = new QGridLayout(gbxCal);
    grid->addWidget(BtnZero, 0, 0);
    grid->addWidget(BTnSpan, 0, 1);
    grid->addWidget(LblCalWeight, 1, 0);
    grid->addWidget(EdtCalWeight, 1, 1);
    grid->addWidget(lblCalWeightUnits, 1, 2);
    grid->setColumnStretch(3, 1);
    return gbxCal;
}

QGroupBox* TCalibrationPage::BuildMVGroup()
{
    gbxMVCal = Named(new QGroupBox(QStringLiteral("Direct mV/V Calibration")), "gbxMVCal");
    edtCalDirectZero = NumberBox("edtCalDirectZero");
    edtCalDirectSpan = NumberBox("edtCalDirectSpan");
    // With both boxes left at 0, Calibrate is refused: the two signals come out as 0 units each,
    // and equal values are not accepted.
    edtCalDirectZero->setText(QStringLiteral("0"));
    edtCalDirectSpan->setText(QStringLiteral("0"));
    btnCalDirect = Button(QStringLiteral("Calibrate"), "btnCalDirect");
    auto* grid = new QGridLayout(gbxMVCal);
    grid->addWidget(new QLabel(QStringLiteral("Zero")), 0, 0);
    grid->addWidget(edtCalDirectZero, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("mV/V")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Fullscale")), 1, 0);
    grid->addWidget(edtCalDirectSpan, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("mV/V")), 1, 2);
    grid->addWidget(btnCalDirect, 2, 1);
    grid->setColumnStretch(3, 1);
    return gbxMVCal;
}

QGroupBox* TCalibrationPage::BuildLinGroup()
{
    GBxLin = Named(new QGroupBox(QStringLiteral("Linearisation")), "GBxLin");
    LBxLCal = Named(new QListWidget, "LBxLCal");
    for (int n = 1; n <= TLinearisation::PointCount; ++n)
        LBxLCal->addItem(QStringLiteral("%1:").arg(n));
    // Starts with point 1 selected, so Set and Clear have a row to work on without a click in the
    // list.
    LBxLCal->setCurrentRow(0);
    LBxLCal->setMinimumWidth(190);
    // Needs the items to be there already, since the height is measured from row 0. Rows of 17
    // pixels with a frame of 1 give 17 * 5 + 2 = 87, just enough to show the five points.
    LBxLCal->setFixedHeight(LBxLCal->sizeHintForRow(0) * TLinearisation::PointCount +
                            2 * LBxLCal->frameWidth());
    EdtLCalWeight = Named(new TNumberKeysEdit, "EdtLCalWeight");
    EdtLCalWeight->setAlignment(Qt::AlignRight);
    EdtLCalWeight->setMaximumWidth(90);
    LblLCalWeightUnits = Named(new QLabel(QStringLiteral("kg")), "LblLCalWeightUnits");
    BtnLSet = Button(QStringLiteral("Set"), "BtnLSet");
    // Matches the empty weight box; the key and exit handlers below enable it once there is text.
    BtnLSet->setEnabled(false);
    BtnLClear = Button(QStringLiteral("Clear"), "BtnLClear");
    auto* grid = new QGridLayout(GBxLin);
    grid->addWidget(LBxLCal, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Linearisation Weight")), 1, 0, 1, 3);
    // The units sit right after the weight box, as beside the span weight.
    grid->addWidget(EdtLCalWeight, 2, 0);
    grid->addWidget(LblLCalWeightUnits, 2, 1, Qt::AlignLeft);
    grid->addWidget(BtnLSet, 3, 0);
    grid->addWidget(BtnLClear, 3, 1);
    // These callbacks are set before a frame is attached, so they must cope with FFrame being
    // null: the separator is then a point and the number of decimals 0.
    EdtLCalWeight->OnEnter = [this] {
        const char separator = FFrame ? FFrame->DecimalSeparator() : '.';
        EdtLCalWeight->setText(QString::fromLatin1(
            NormaliseDecimals(EdtLCalWeight->text().toLatin1(), DisplayPlaces(), separator)));
    };
    EdtLCalWeight->OnKey = [this] { EdtLCalWeightKeyPress(); };
    EdtLCalWeight->OnExit = [this] { EdtLCalWeightExit(); };
    return GBxLin;
}

QGroupBox* TCalibrationPage::BuildBackupGroup()
{
    gbxBackupCal = Named(new QGroupBox(QStringLiteral("Backup and Restore Calibration")), "gbxBackupCal");
    btnBackupCal = Button(QStringLiteral("Backup calibration"), "btnBackupCal");
    btnRestoreCal = Button(QStringLiteral("Restore calibration"), "btnRestoreCal");
    btnCalReport = Button(QStringLiteral("Save Calibration Report..."), "btnCalReport");
    auto* column = new QVBoxLayout(gbxBackupCal);
    column->addWidget(btnBackupCal);
    column->addWidget(btnRestoreCal);
    column->addWidget(btnCalReport);
    return gbxBackupCal;
}

void TCalibrationPage::Attach(TCalibrationFrame& frame)
{
    // Call Attach once only: a second call would connect each button again, and one click would
    // then run its action twice. The frame is kept by pointer here and handed to each action
    // object, so it must outlive their use.
    FFrame = &frame;
    // A calibration disables the page, and with it every child, dialogs included; the mV/V
    // dialog opens during one, so it belongs to the window instead.
    if (window() != this)
        FrmAbsCal->setParent(window(), FrmAbsCal->windowFlags());
    // The action objects must exist before the buttons are connected, because the click handlers
    // use these pointers without a null test. The dialog serves as the entry for the signal
    // actions.
    FZeroSpan = std::make_unique<TZeroSpanCalibration>(frame, *FrmAbsCal);
    FDirect = std::make_unique<TDirectCalibration>(frame);
    FLinearisation = std::make_unique<TLinearisation>(frame);
    FBackup = std::make_unique<TCalibrationBackup>(frame);
    FReport = std::make_unique<TCalibrationReport>(frame);
    OnClick(BtnZero, &TCalibrationPage::BtnZeroClick);
    OnClick(BTnSpan, &TCalibrationPage::BTnSpanClick);
    OnClick(btnCalDirect, &TCalibrationPage::btnCalDirectClick);
    OnClick(BtnLSet, &TCalibrationPage::BtnLSetClick);
    OnClick(BtnLClear, &TCalibrationPage::BtnLClearClick);
    OnClick(btnBackupCal, &TCalibrationPage::btnBackupCalClick);
    OnClick(btnRestoreCal, &TCalibrationPage::btnRestoreCalClick);
    OnClick(btnCalReport, &TCalibrationPage::btnCalReportClick);
}

void TCalibrationPage::OnClick(QPushButton* button, void (TCalibrationPage::*handler)())
{
    // The handler is a member pointer called on this page, and the link is looked up at the time
    // of the click. With the page as context object, the connection ends when the page is
    // destroyed.
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded([&] { (this->*handler)(); }, FFrame ? &FFrame->Link() : nullptr); });
}

void TCalibrationPage::ApplyWeighModeLayout(const TdataM90& record)
{
    // The weight controls are hidden in "Direct", whereas the mV/V boxes stay in view in the other
    // modes and are merely disabled.
    const bool direct = record.WeighMode == DirectMode;
    // The casts give the list one element type; with mixed pointer types the loop would not
    // compile.
    for (QWidget* w : {static_cast<QWidget*>(LblCalWeight), static_cast<QWidget*>(lblCalWeightUnits),
                       static_cast<QWidget*>(EdtCalWeight), static_cast<QWidget*>(GBxLin)})
        w->setVisible(!direct);
    for (QWidget* w : {static_cast<QWidget*>(edtCalDirectZero), static_cast<QWidget*>(edtCalDirectSpan),
                       static_cast<QWidget*>(btnCalDirect)})
        w->setEnabled(direct);
}

bool TCalibrationPage::WithLoads() const
{
    // Takes the mode from the layout and not from the record, so ApplyWeighModeLayout must have
    // run for the current mode. isHidden looks at the group's own state; isVisible would also be
    // false whenever the page itself is not showing, and would then wrongly select the signal
    // entry.
    return !GBxLin->isHidden();
}

int TCalibrationPage::DisplayPlaces() const
{
    return FFrame ? FFrame->Settings().Working.DecimalPoint : 0;
}

void TCalibrationPage::BtnZeroClick()
{
    FZeroSpan->BtnZeroClick(WithLoads());
}

void TCalibrationPage::BTnSpanClick()
{
    // The weight is passed even when it is hidden; the span by signal ignores it.
    FZeroSpan->BTnSpanClick(WithLoads(), EdtCalWeight->text().toLatin1());
}

void TCalibrationPage::btnCalDirectClick()
{
    // Passed as QString, because these two boxes are read in the system locale's notation, unlike
    // the weights, which go on as Latin-1 text.
    FDirect->btnCalDirectClick(edtCalDirectZero->text(), edtCalDirectSpan->text());
}

void TCalibrationPage::BtnLSetClick()
{
    // An empty selection arrives as row -1, which the action refuses with a message.
    FLinearisation->BtnLSetClick(LBxLCal->currentRow(), EdtLCalWeight->text().toLatin1());
}

void TCalibrationPage::BtnLClearClick()
{
    FLinearisation->BtnLClearClick(LBxLCal->currentRow());
}

void TCalibrationPage::btnBackupCalClick()
{
    FBackup->btnBackupCalClick();
}

void TCalibrationPage::btnRestoreCalClick()
{
    FBackup->btnRestoreCalClick();
}

void TCalibrationPage::btnCalReportClick()
{
    FReport->SaveReportClick();
}

// Runs before the key takes effect, so the first character typed does not enable Set yet.
void TCalibrationPage::EdtLCalWeightKeyPress()
{
    // Typing 50 shows the effect: at the 5 the box is still empty and Set stays off, at the 0 it
    // holds 5 and Set comes on.
    BtnLSet->setEnabled(!EdtLCalWeight->text().isEmpty());
}

void TCalibrationPage::EdtLCalWeightExit()
{
    // Covers what the key handler cannot see: a weight of one character enables Set on leaving the
    // box, and a box just emptied disables it.
    BtnLSet->setEnabled(!EdtLCalWeight->text().isEmpty());
}
