/*
 * Moves values between a settings record and the controls of six tabbed pages, driven by the table
 * from Bindings(), whose rows name a control, its kind and its group. ShowSettings and
 * ShowSetpoint go from record to controls, TakeSettings and TakeSetpoint go back, and WireControls
 * connects the signals that mark an edit. Filling keeps the program's own changes from counting as
 * edits, and FEdited tells whether a page change has anything to take. Setpoints share one set of
 * boxes, so FShownSetpoint remembers whose values they hold and must be taken before another is
 * shown.
 */
#include "SettingsEditor.h"

#include "DialogService.h"
#include "EditorParts.h"
#include "SetpointTabs.h"
#include "SettingsBindings.h"
#include "SettingsRecord.h"
#include "ViewerError.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace SettingsBindings;
using EditorParts::Latin1;

namespace
{

const QStringList kSetpointUnitsLabels{"LblTargetUnits", "LblTolUnits", "LblFlightUnits"};

} // namespace

TSettingsEditor::TSettingsEditor(TdataM90& record, QWidget* parent) : QWidget(parent), FRecord(record)
{
    setObjectName(QStringLiteral("SettingsEditor"));
    // The editor is its own first root, so lookups by name cover its pages from the start and
    // attached roots are searched after them.
    FRoots.append(this);
    PgCSettings = new QTabWidget(this);
    PgCSettings->setObjectName(QStringLiteral("PgCSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PgCSettings);
    // The order must match TSettingsPage, since ShowPage and PgCSettingsChange use its values as
    // tab indexes.
    PgCSettings->addTab(BuildBuildPage(), QStringLiteral("Build"));
    PgCSettings->addTab(BuildOptionPage(), QStringLiteral("Option"));
    PgCSettings->addTab(BuildSpecialPage(), QStringLiteral("Special"));
    PgCSettings->addTab(BuildSerialPage(), QStringLiteral("Serial"));
    PgCSettings->addTab(BuildEthernetPage(), QStringLiteral("Ethernet"));
    PgCSettings->addTab(BuildSetpointPage(), QStringLiteral("Setpoint"));
    // Controls are found by name, so this has to follow the building of the pages.
    WireControls(this);

    connect(PgCSettings, &QTabWidget::currentChanged, this, &TSettingsEditor::PgCSettingsChange);
    connect(Control<QComboBox>("CBxDP"), &QComboBox::activated, this, &TSettingsEditor::CBxDPChange);
    connect(Control<QComboBox>("CBxUnits"), &QComboBox::activated, this, &TSettingsEditor::CBxUnitsChange);
    connect(Control<QComboBox>("cbEthDHCP"), &QComboBox::activated, this, &TSettingsEditor::cbEthDHCPChange);
    connect(Control<QComboBox>("CBxSetpType"), &QComboBox::activated, this,
            &TSettingsEditor::CBxSetpTypeChange);
    connect(tcSerial, &QTabBar::currentChanged, this, &TSettingsEditor::tcSerialChange);
    connect(CtrlSetpoint, &QTabBar::currentChanged, this, &TSettingsEditor::CtrlSetpointChange);
    connect(MemoHeader, &QPlainTextEdit::textChanged, this, &TSettingsEditor::MemoHeaderChange);
    connect(qApp, &QApplication::focusChanged, this, &TSettingsEditor::FocusChanged);
    // A setpoint of type 0 counts as not in use. The tabs read this from the record, not from the
    // boxes, so they follow a value once it has been taken.
    CtrlSetpoint->Used = [this](int n) { return FRecord.Setpoints[n].Type != 0; };

    // The state before anything is shown: the first decimal point, the filter list's first
    // entry, mV/V and printer spacing at 0.
    Control<QComboBox>("CBxDP")->setCurrentIndex(0);
    Control<QComboBox>("cbxFilter")->setCurrentIndex(0);
    for (const char* name : {"EDtRows", "EdtCols"})
        Control<QLineEdit>(name)->setText(QStringLiteral("0"));
}

// The focus moves while the widgets are taken down (closing a window activates another);
// the application's focus signal must not reach an editor that is already half gone.
TSettingsEditor::~TSettingsEditor()
{
    disconnect(qApp, &QApplication::focusChanged, this, &TSettingsEditor::FocusChanged);
}

// Adds controls outside the pages to the lookup and wires them. A root given twice is ignored, as
// its signals would otherwise be connected twice. FRoots keeps plain pointers, so an attached root
// must stay alive as long as the editor looks controls up.
void TSettingsEditor::AttachControls(QWidget* root)
{
    if (!root || FRoots.contains(root))
        return;
    FRoots.append(root);
    WireControls(root);
    // Only an empty box gets the 0; a text already there is kept.
    if (auto* mvv = Control<QLineEdit>("edtCalDirectZero"); mvv && mvv->text().isEmpty())
        mvv->setText(QStringLiteral("0"));
    if (auto* mvv = Control<QLineEdit>("edtCalDirectSpan"); mvv && mvv->text().isEmpty())
        mvv->setText(QStringLiteral("0"));
}

void TSettingsEditor::ShowPage(TSettingsPage page)
{
    PgCSettings->setCurrentIndex(page);
}

QByteArray TSettingsEditor::ControlText(const char* control) const
{
    if (const auto* list = Control<QComboBox>(control))
        return list->currentText().toLatin1();
    if (const auto* box = Control<QLineEdit>(control))
        return box->text().toLatin1();
    return {};
}

// Searches the roots in the order they were attached and returns the first match, which may be a
// root itself, or null. The template form also gives null when the control has another type.
QWidget* TSettingsEditor::Control(const char* name) const
{
    const QString objectName = QLatin1String(name);
    for (QWidget* root : FRoots) {
        if (root->objectName() == objectName)
            return root;
        if (auto* found = root->findChild<QWidget*>(objectName))
            return found;
    }
    return nullptr;
}

// The behaviour each bound control brings: key filters, the check on leaving, and the
// mark that the pages hold an edit.
void TSettingsEditor::WireControls(QWidget* root)
{
    for (const Binding& row : Bindings()) {
        if (row.kind == Kind::Address || row.kind == Kind::Mac) {
            // An address is spread over four boxes and a MAC over six, named by the row's control
            // plus a number: the stem "edtEthAddr" gives "edtEthAddr1" to "edtEthAddr4".
            for (int part = 1; part <= (row.kind == Kind::Address ? 4 : 6); ++part) {
                const QByteArray name = row.control + QByteArray::number(part);
                if (auto* box = root->findChild<QLineEdit*>(QLatin1String(name)))
                    WireControl(box, row);
            }
            continue;
        }
        QWidget* control = root->objectName() == QLatin1String(row.control)
                               ? root
                               : root->findChild<QWidget*>(QLatin1String(row.control));
        if (control)
            WireControl(control, row);
    }
}

// The signals used for lists, check boxes and line edits (activated, clicked, textEdited) come
// from the user's actions only, so setting a value from code does not mark an edit.
void TSettingsEditor::WireControl(QWidget* control, const Binding& row)
{
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Serial lists write to the record at once through cbSerialChange, so they leave no edit
        // to be taken later.
        if (row.group == Group::Serial)
            connect(list, &QComboBox::activated, this, &TSettingsEditor::cbSerialChange);
        else
            connect(list, &QComboBox::activated, this, &TSettingsEditor::MarkEdited);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        connect(check, &QCheckBox::clicked, this, &TSettingsEditor::MarkEdited);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        connect(box, &QLineEdit::textEdited, this, &TSettingsEditor::MarkEdited);
        // The role follows from the row's kind, except that "edtAddTare" and "edtEthHostname" are
        // told by name. A box that fits no case keeps brNone.
        TBoxRole role = brNone;
        if (row.kind == Kind::Counts)
            role = QByteArrayView(row.control) == "edtAddTare" ? brAddTare : brCounts;
        else if (row.kind == Kind::Whole)
            role = brWhole;
        else if (QByteArrayView(row.control) == "edtEthHostname")
            role = brHostname;
        if (row.kind == Kind::QuotedText)
            box->setValidator(EditorParts::QuotedTextValidator(box));
        box->setProperty("kxBoxRole", static_cast<int>(role));
        box->installEventFilter(this);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // Tab moves on to the next control instead of entering a tab character into the text.
        memo->setTabChangesFocus(true);
        memo->setProperty("kxBoxRole", static_cast<int>(brMemo));
        memo->installEventFilter(this);
    }
}

void TSettingsEditor::MarkEdited()
{
    // Handlers that ShowSettings calls itself, such as cbEthDHCPChange, end up here as well; while
    // the pages are being filled they must not count as edits.
    if (!Filling)
        FEdited = true;
}

// --- record and pages -------------------------------------------------------------------

void TSettingsEditor::ShowSettings(bool valuesOnly)
{
    // A call that arrives during filling returns at once, so only the outer call ends the filling
    // state.
    if (Filling)
        return;
    Filling = true;
    if (!valuesOnly)
        emit StatusTextNeeded();
    for (const Binding& row : Bindings())
        if (row.group == Group::Settings && (!valuesOnly || row.valuesOnly))
            ShowRow(row, row.element);
    if (!valuesOnly) {
        // Setting a list from code does not emit activated, so the handlers that adapt the other
        // controls are called by hand.
        CBxUnitsChange();
        cbEthDHCPChange();
        tcSerialChange();
        // The setpoint boxes show the record too, so that leaving them never takes back
        // the values of a record shown before.
        ShowSetpoint(SelectedSetpoint());
        emit WeighModeShown(FRecord.WeighMode);
        // Cleared only on a full fill: a refresh of the values alone leaves edits in other
        // controls still to be taken.
        FEdited = false;
    }
    ShowLinearisationList(FRecord.Units);
    PagesFilled = true;
    Filling = false;
}

void TSettingsEditor::TakeSettings()
{
    for (const Binding& row : Bindings())
        if (row.group == Group::Settings && !row.showOnly)
            TakeRow(row, row.element);
    // The setpoint shown is taken as well: a write or save started from the menu while the
    // Setpoint page is open must not lose what was typed there.
    if (SetpointShown)
        TakeSetpoint(SelectedSetpoint());
    // Reached only when every row was taken. If a row throws, the mark stays and Edited() still
    // reports the edit.
    FEdited = false;
    emit WeighModeShown(FRecord.WeighMode);
    emit StatusTextNeeded();
}

void TSettingsEditor::RefreshValues()
{
    ShowSettings(true);
    ShowSetpoint(SelectedSetpoint());
}

void TSettingsEditor::ShowSetpoint(int n)
{
    // The flag is restored rather than cleared, because ShowSettings calls this in the middle of
    // its own filling.
    const bool wasFilling = Filling;
    Filling = true;
    for (const Binding& row : Bindings())
        if (row.group == Group::Setpoint)
            ShowRow(row, n);
    SetUnitsLabels(kSetpointUnitsLabels, Latin1(SettingsLists::Entry(SettingsLists::Units(), FRecord.Units)));
    // From here on the boxes belong to setpoint n; CtrlSetpointChange and TSSetpointExit take them
    // back under this number.
    FShownSetpoint = n;
    SetpointShown = true;
    Filling = wasFilling;
    CtrlSetpoint->update();
}

void TSettingsEditor::TakeSetpoint(int n)
{
    for (const Binding& row : Bindings())
        if (row.group == Group::Setpoint)
            TakeRow(row, n);
    CtrlSetpoint->update();
}

// --- pages, serial and setpoint tabs ----------------------------------------------------

void TSettingsEditor::PgCSettingsChange(int index)
{
    // A value that cannot be taken is reported here, and the page change still goes ahead.
    try {
        if (Edited())
            TakeSettings();
    } catch (const kx::ViewerError& e) {
        kx::dialogs().showException(e.message());
    }
    if (index == spSetpoint) {
        // Selecting tab 0 emits a change only if another tab was selected, so setpoint 0 is also
        // shown explicitly.
        CtrlSetpoint->setCurrentIndex(0);
        ShowSetpoint(0);
    }
}

void TSettingsEditor::tcSerialChange()
{
    const int port = tcSerial->currentIndex();
    if (port < 0)
        return;
    // The protected port's values are shown, but its lists are disabled.
    const bool editable = port != FRecord.ProtectedPort();
    for (const Binding& row : Bindings()) {
        if (row.group != Group::Serial)
            continue;
        ShowRow(row, port);
        if (QWidget* list = Control(row.control))
            list->setEnabled(editable);
    }
}

void TSettingsEditor::cbSerialChange()
{
    const int port = tcSerial->currentIndex();
    if (port < 0)
        return;
    // A choice made for the protected port is undone by showing the record's values again; nothing
    // is written.
    if (port == FRecord.ProtectedPort()) {
        tcSerialChange();
        return;
    }
    // All serial lists are taken for the selected port, not just the one that changed.
    for (const Binding& row : Bindings())
        if (row.group == Group::Serial)
            TakeRow(row, port);
}

void TSettingsEditor::cbEthDHCPChange()
{
    // Any entry other than "ON" counts as manual and enables the sixteen boxes of address, mask,
    // gateway and DNS.
    const bool manual = Control<QComboBox>("cbEthDHCP")->currentText() != QLatin1String("ON");
    for (const char* stem : {"edtEthAddr", "edtEthMask", "edtEthGW", "edtEthDNS"})
        for (int part = 1; part <= 4; ++part)
            if (QWidget* box = Control((stem + QByteArray::number(part)).constData()))
                box->setEnabled(manual);
    MarkEdited();
}

int TSettingsEditor::SelectedSetpoint() const
{
    // The tab bar gives -1 when no tab is selected; setpoint 0 then stands in, so the result can
    // index the record.
    return std::max(0, CtrlSetpoint->currentIndex());
}

// The tab bar reports only the new tab: the setpoint being left is the one shown.
void TSettingsEditor::CtrlSetpointChange(int index)
{
    if (index < 0)
        return;
    // The tab can change while the focus stays in one of these boxes. The box is then treated as
    // left here, before its text is taken below.
    if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        focused && (focused->objectName() == QLatin1String("EdtTarget") ||
                    focused->objectName() == QLatin1String("EdtTol") ||
                    focused->objectName() == QLatin1String("EdtFlight")))
        BoxLeft(focused, brCounts);
    // Going from tab 3 to tab 5, FShownSetpoint is 2 and index is 4: the boxes are first taken
    // into setpoint 2, then filled from setpoint 4. The other order would overwrite what was
    // typed.
    if (SetpointShown && FShownSetpoint != index)
        TakeSetpoint(FShownSetpoint);
    ShowSetpoint(index);
}

void TSettingsEditor::TSSetpointExit()
{
    if (SetpointShown)
        TakeSetpoint(FShownSetpoint);
}

void TSettingsEditor::FocusChanged(QWidget* old, QWidget* now)
{
    QWidget* page = PgCSettings->widget(spSetpoint);
    // Acts only when the focus goes from inside the Setpoint page to outside it, or to no widget
    // at all; moving between two boxes of the page takes nothing.
    if (old && page->isAncestorOf(old) && !(now && page->isAncestorOf(now)))
        TSSetpointExit();
}

void TSettingsEditor::CBxSetpTypeChange()
{
    MarkEdited();
    CtrlSetpoint->update();
}
