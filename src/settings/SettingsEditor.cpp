/*
 * Fills the tabbed pages from one settings record and writes edits back, driven by a table of
 * bindings that ties control names to record fields. ShowSettings and ShowSetpoint carry the
 * record to the controls through ShowRow; TakeSettings and TakeSetpoint carry it back through
 * TakeRow, which throws on text that does not convert. Filling keeps these program updates from
 * counting as edits, while FEdited remembers that the pages hold something to take. Weights are
 * whole counts in the record and gain decimal places and a separator only as text. Controls
 * outside the pages take part once AttachControls has added their root.
 */
#include "SettingsEditor.h"

#include "DialogService.h"
#include "EditorParts.h"
#include "SetpointTabs.h"
#include "SettingsBindings.h"
#include "SettingsRecord.h"
#include "ValueText.h"
#include "ViewerError.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using namespace SettingsBindings;
using EditorParts::Latin1;

namespace
{

// Looked up by name through Control(); SetUnitsLabels skips a name it cannot find, so a renamed
// label silently stops following the units.
const QStringList kWeightUnitsLabels{"lblFS1Units",   "LblFS2Units",       "lblAddTareUnits",
                                     "lblZbandUnits", "lblCalWeightUnits", "LblLCalWeightUnits"};
const QStringList kSetpointUnitsLabels{"LblTargetUnits", "LblTolUnits", "LblFlightUnits"};

// The limits are written out here, so this text must change together with HeaderLineCount and
// HeaderLineLength, which do the checking.
const QString kHeaderFull = QStringLiteral("Maximum size = 6 lines x 30 characters");

// Counts text with any number of places; CountsToText stops at five.
QByteArray PlacesText(qint64 value, int places, char separator)
{
    if (places <= 5)
        return CountsToText(static_cast<qint32>(value), places, separator);
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // The sign is set in front separately, because -25 at six places has whole part 0 and would
    // lose it. Scale 1000000 leaves 25, which the padding turns into "-0.000025".
    const qint64 magnitude = value < 0 ? -value : value;
    return (value < 0 ? "-" : "") + QByteArray::number(magnitude / scale) + separator +
           QByteArray::number(magnitude % scale).rightJustified(places, '0');
}

// weight × 10 / 16 to the nearest integer, halves to even.
qint64 LinearisationTenths(qint32 weight)
{
    // Widened first, since ten times a large weight does not fit in 32 bits.
    const qint64 numerator = static_cast<qint64>(weight) * 10;
    // Rounds down, also below zero, so the rest is 0 to 15 and one test serves both signs. 100
    // gives 62 rest 8, a tie that stays at the even 62; 12 gives 7 rest 8 and goes up to 8; -4
    // gives -3 rest 8 and goes up to -2.
    qint64 quotient = numerator >= 0 ? numerator / 16 : -((-numerator + 15) / 16);
    const qint64 twiceRest = 2 * (numerator - quotient * 16);
    if (twiceRest > 16 || (twiceRest == 16 && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// One byte a character, the way the record holds its text; characters beyond Latin-1 cannot be
// kept.
QByteArray KeepCharacters(const QString& text)
{
    return text.toLatin1();
}

// Leaves TakeRow before the number is set, so that field of the record keeps its old value.
[[noreturn]] void ConversionError(const QString& text, const char* what)
{
    throw kx::ViewerError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what)));
}

} // namespace

QList<QByteArray> LinearisationLines(const TdataM90& record, int units, char separator)
{
    QList<QByteArray> lines;
    const QByteArray unitsText = SettingsLists::Entry(SettingsLists::Units(), units);
    for (int i = 0; i < 5; ++i) {
        const int point = i + 1;
        const qint32 percentage = record.LinPercent[i];
        // A point at 0 percent shows its number alone, whatever its weight.
        if (percentage == 0) {
            lines.append(QByteArray::number(point) + ':');
            continue;
        }
        // Tenths need one place more than the weight itself: with DecimalPoint 2, a LinWeight of
        // 1600 becomes 1000 tenths and reads 1.000. DecimalPoint 5 therefore asks for six places.
        const QByteArray weight =
            PlacesText(LinearisationTenths(record.LinWeight[i]), record.DecimalPoint + 1, separator);
        lines.append(QByteArray::number(point) + ": " +
                     QByteArray::number(percentage).rightJustified(4, ' ') + "%   " + weight + ' ' +
                     unitsText);
    }
    return lines;
}

TSettingsEditor::TSettingsEditor(TdataM90& record, QWidget* parent) : QWidget(parent), FRecord(record)
{
    setObjectName(QStringLiteral("SettingsEditor"));
    // Comes first because Control() searches only the widgets in FRoots.
    FRoots.append(this);
    PgCSettings = new QTabWidget(this);
    PgCSettings->setObjectName(QStringLiteral("PgCSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PgCSettings);
    // The order of the tabs must match TSettingsPage: ShowPage, PgCSettingsChange and FocusChanged
    // use its values as tab indexes.
    PgCSettings->addTab(BuildBuildPage(), QStringLiteral("Build"));
    PgCSettings->addTab(BuildOptionPage(), QStringLiteral("Option"));
    PgCSettings->addTab(BuildSpecialPage(), QStringLiteral("Special"));
    PgCSettings->addTab(BuildSerialPage(), QStringLiteral("Serial"));
    PgCSettings->addTab(BuildEthernetPage(), QStringLiteral("Ethernet"));
    PgCSettings->addTab(BuildSetpointPage(), QStringLiteral("Setpoint"));
    WireControls(this);

    // Connected after the tabs are added, since adding the first one changes the current index and
    // would run PgCSettingsChange on unfinished pages. The lists use activated, which comes from
    // the user's choice and not from setCurrentIndex, so filling them runs no handler.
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
    // Reads the record, so a type picked in the list counts only once TakeSetpoint has written it.
    CtrlSetpoint->Used = [this](int n) { return FRecord.Setpoints[n].Type != 0; };

    // The state before anything is shown: the first decimal point, the filter list's first
    // entry, mV/V and printer spacing at 0.
    Control<QComboBox>("CBxDP")->setCurrentIndex(0);
    Control<QComboBox>("cbxFilter")->setCurrentIndex(0);
    for (const char* name : {"EDtRows", "EdtCols"})
        Control<QLineEdit>(name)->setText(QStringLiteral("0"));
}

void TSettingsEditor::AttachControls(QWidget* root)
{
    // A root already known is ignored, because wiring it again would connect its signals twice.
    // Control() keeps walking the roots added here, so a root must live as long as the editor is
    // used.
    if (!root || FRoots.contains(root))
        return;
    FRoots.append(root);
    WireControls(root);
    // Only an empty box gets the 0; text already there stays. A DirectMvv row refuses empty text
    // in TakeRow.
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

// Goes through the roots in the order they were attached and returns the first match, so the
// editor's own pages win when a name occurs twice. Null means that no attached root has the
// control, which callers serving optional controls test for.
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
        // One row stands for several boxes, named after the control with 1, 2 and so on added:
        // four for an address, six for a Mac.
        if (row.kind == Kind::Address || row.kind == Kind::Mac) {
            for (int part = 1; part <= (row.kind == Kind::Address ? 4 : 6); ++part) {
                const QByteArray name = row.control + QByteArray::number(part);
                if (auto* box = root->findChild<QLineEdit*>(QLatin1String(name)))
                    WireControl(box, row);
            }
            continue;
        }
        // Looks only in the root given, so attaching another root leaves controls wired earlier
        // alone. findChild does not return the root itself, hence the separate test.
        QWidget* control = root->objectName() == QLatin1String(row.control)
                               ? root
                               : root->findChild<QWidget*>(QLatin1String(row.control));
        if (control)
            WireControl(control, row);
    }
}

void TSettingsEditor::WireControl(QWidget* control, const Binding& row)
{
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Serial lists are written to the record at once by cbSerialChange, so they set no edit
        // mark.
        if (row.group == Group::Serial)
            connect(list, &QComboBox::activated, this, &TSettingsEditor::cbSerialChange);
        else
            connect(list, &QComboBox::activated, this, &TSettingsEditor::MarkEdited);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        connect(check, &QCheckBox::clicked, this, &TSettingsEditor::MarkEdited);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // Sent for the user's typing but not for setText, which is why code that rewrites a box
        // calls MarkEdited itself.
        connect(box, &QLineEdit::textEdited, this, &TSettingsEditor::MarkEdited);
        // The role tells eventFilter which keys pass and what to do when the box is left.
        // edtAddTare has its own because its upper limit is the content of a full scale box;
        // Decimal rows stay at brNone and get no key filter.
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
        memo->setTabChangesFocus(true);
        memo->setProperty("kxBoxRole", static_cast<int>(brMemo));
        memo->installEventFilter(this);
    }
}

void TSettingsEditor::MarkEdited()
{
    // Handlers such as CBxUnitsChange also run while ShowSettings fills the pages; those calls
    // must not count as edits.
    if (!Filling)
        FEdited = true;
}

// --- record and pages -------------------------------------------------------------------

void TSettingsEditor::ShowSettings(bool valuesOnly)
{
    // A slot of the signals sent below may call back into this method; that inner call ends here.
    if (Filling)
        return;
    Filling = true;
    if (!valuesOnly)
        emit StatusTextNeeded();
    for (const Binding& row : Bindings())
        if (row.group == Group::Settings && (!valuesOnly || row.valuesOnly))
            ShowRow(row, row.element);
    if (!valuesOnly) {
        // These follow the rows because they read the units and DHCP lists just filled, and set
        // labels and enabled boxes from them.
        CBxUnitsChange();
        cbEthDHCPChange();
        tcSerialChange();
        // The setpoint boxes show the record too, so that leaving them never takes back
        // the values of a record shown before.
        ShowSetpoint(SelectedSetpoint());
        emit WeighModeShown(FRecord.WeighMode);
        // Pages and record agree now. With valuesOnly the mark is left as it was, since other
        // controls may still hold edits.
        FEdited = false;
    }
    // Redrawn for valuesOnly too, because its lines depend on the decimal point and the separator.
    ShowLinearisationList(FRecord.Units);
    PagesFilled = true;
    Filling = false;
}

void TSettingsEditor::TakeSettings()
{
    // A row that throws ends the taking: rows before it are already in the record, and FEdited
    // stays set because it is cleared only after the last one.
    for (const Binding& row : Bindings())
        if (row.group == Group::Settings && !row.showOnly)
            TakeRow(row, row.element);
    // The setpoint shown is taken as well: a write or save started from the menu while the
    // Setpoint page is open must not lose what was typed there.
    if (SetpointShown)
        TakeSetpoint(SelectedSetpoint());
    FEdited = false;
    emit WeighModeShown(FRecord.WeighMode);
    emit StatusTextNeeded();
}

void TSettingsEditor::RefreshValues()
{
    // Redraws from the record without touching the edit mark. The call with true leaves the
    // setpoints out, so the selected one is shown separately.
    ShowSettings(true);
    ShowSetpoint(SelectedSetpoint());
}

void TSettingsEditor::ShowSetpoint(int n)
{
    // Saved and put back, because ShowSettings calls this with Filling already set and still
    // relies on it afterwards.
    const bool wasFilling = Filling;
    Filling = true;
    for (const Binding& row : Bindings())
        if (row.group == Group::Setpoint)
            ShowRow(row, n);
    SetUnitsLabels(kSetpointUnitsLabels, Latin1(SettingsLists::Entry(SettingsLists::Units(), FRecord.Units)));
    // CtrlSetpointChange and TSSetpointExit take the boxes back into this index, whatever tab is
    // current by then.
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

// What n means depends on the row's group: the row's own element, a serial port or a setpoint. A
// control that cannot be found is skipped.
void TSettingsEditor::ShowRow(const Binding& row, int n)
{
    const TdataM90& r = FRecord;
    switch (row.kind) {
    case Kind::List:
        if (auto* list = Control<QComboBox>(row.control))
            EditorParts::SelectValue(list, EditorParts::BaseCount(list), row.number.get(r, n));
        return;
    case Kind::SyncFilter:
        if (auto* list = Control<QComboBox>(row.control)) {
            // The entry for 50 is chosen first, so a record value absent from the list shows as 50
            // and does not leave the previous choice standing. Its index comes from
            // SyncFilterValues(), so the list must hold its entries in that order.
            list->setCurrentIndex(SettingsLists::SyncFilterValues().indexOf(50));
            const int entry = list->findData(row.number.get(r, n));
            if (entry >= 0)
                list->setCurrentIndex(entry);
        }
        return;
    case Kind::Check:
        if (auto* check = Control<QCheckBox>(row.control))
            check->setChecked(row.number.get(r, n) != 0);
        return;
    case Kind::Address:
    case Kind::Mac: {
        const bool address = row.kind == Kind::Address;
        for (int part = 0; part < (address ? 4 : 6); ++part) {
            // Control names count from 1 and SplitField from 0: the box ending in 3 shows field 2.
            const QByteArray name = row.control + QByteArray::number(part + 1);
            if (auto* box = Control<QLineEdit>(name.constData()))
                box->setText(Latin1(TdataM90::SplitField(row.text.get(r, n), part, address ? '.' : ':')));
        }
        return;
    }
    case Kind::Header:
        if (MemoHeader) {
            QStringList lines;
            for (int line = 0; line < HeaderLineCount; ++line)
                lines.append(Latin1(row.text.get(r, line)));
            // setPlainText sends textChanged at once; the flag stops MemoHeaderChange from
            // handling the record's lines as typed ones.
            FTrimmingMemo = true;
            MemoHeader->setPlainText(lines.join(QLatin1Char('\n')));
            FTrimmingMemo = false;
        }
        return;
    default:
        break;
    }
    // The kinds that get this far all use a line edit, so it is looked up once for the second
    // switch.
    auto* box = Control<QLineEdit>(row.control);
    if (!box)
        return;
    switch (row.kind) {
    case Kind::Counts:
        // With DecimalPoint 2 and a point as separator, 12345 counts read 123.45.
        box->setText(Latin1(CountsToText(row.number.get(r, n), r.DecimalPoint, FSeparator)));
        break;
    case Kind::Whole:
    case Kind::Decimal:
        box->setText(QString::number(row.number.get(r, n)));
        break;
    case Kind::DirectMvv:
        box->setText(Latin1(DirectMvvText(row.number.get(r, n))));
        break;
    default:
        box->setText(Latin1(row.text.get(r, n)));
        break;
    }
}

void TSettingsEditor::TakeRow(const Binding& row, int n)
{
    TdataM90& r = FRecord;
    switch (row.kind) {
    case Kind::List:
    case Kind::SyncFilter:
        if (auto* list = Control<QComboBox>(row.control))
            row.number.set(r, n, EditorParts::SelectedValue(list));
        return;
    case Kind::Check:
        if (auto* check = Control<QCheckBox>(row.control))
            row.number.set(r, n, check->isChecked() ? 1 : 0);
        return;
    case Kind::Address: {
        QList<QByteArray> parts;
        for (int part = 1; part <= 4; ++part) {
            const QByteArray name = row.control + QByteArray::number(part);
            const QLineEdit* box = Control<QLineEdit>(name.constData());
            // JoinAddress gets four parts in any case; a box that is not there gives an empty one.
            parts.append(box ? KeepCharacters(box->text()) : QByteArray());
        }
        row.text.ref(r, n) = TdataM90::JoinAddress(parts);
        return;
    }
    case Kind::Header:
        if (MemoHeader) {
            // Cleared first, since the memo may hold fewer blocks than the record has lines and
            // old text would remain in the rest.
            for (int line = 0; line < HeaderLineCount; ++line)
                row.text.ref(r, line).clear();
            // The blocks' own texts: the memo's plain text would turn no-break spaces into spaces.
            QTextBlock block = MemoHeader->document()->firstBlock();
            for (int line = 0; line < HeaderLineCount && block.isValid(); ++line, block = block.next())
                row.text.ref(r, line) = KeepCharacters(block.text());
        }
        return;
    default:
        break;
    }
    const QLineEdit* box = Control<QLineEdit>(row.control);
    if (!box)
        return;
    const QString text = box->text();
    switch (row.kind) {
    case Kind::Counts:
    case Kind::Decimal:
        // TextToCounts is given no number of places, so a counts text must already show all of
        // them; Normalise sees to that when such a box is left.
        row.number.set(r, n, TextToCounts(KeepCharacters(text)));
        break;
    case Kind::Whole: {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // Spaces around the number are allowed, but an empty or fractional text fails.
        if (!ok)
            ConversionError(text, "integer");
        row.number.set(r, n, value);
        break;
    }
    case Kind::DirectMvv: {
        bool ok = false;
        const double mvv = QLocale::system().toDouble(text.trimmed(), &ok);
        // Kept in ten-thousandths: 2.5 becomes 25000. The checks come before the cast because
        // converting a double outside the range of qint32 is undefined, and isfinite is needed
        // because a NaN would pass the comparison.
        const double scaled = std::round(mvv * 10000.0);
        if (!ok || !std::isfinite(scaled) || std::abs(scaled) > std::numeric_limits<qint32>::max())
            ConversionError(text, "floating point");
        row.number.set(r, n, static_cast<qint32>(scaled));
        break;
    }
    default:
        row.text.ref(r, n) = KeepCharacters(text);
        break;
    }
}

// --- decimal point, units, linearisation ------------------------------------------------

int TSettingsEditor::Places() const
{
    // The list index is itself the number of places; with no entry chosen it is -1 and counts as
    // 0.
    return std::max(0, Control<QComboBox>("CBxDP")->currentIndex());
}

QByteArray TSettingsEditor::CountsText(qint32 value) const
{
    return CountsToText(value, Places(), FSeparator);
}

void TSettingsEditor::FillDecimalPointList(char separator)
{
    auto* list = Control<QComboBox>("CBxDP");
    // Refilling can change the index, so it is kept and put back. CBxDPChange does not run, as
    // setCurrentIndex sends no activated.
    const int kept = list->currentIndex();
    EditorParts::Fill(list, SettingsLists::DecimalPoint(separator));
    list->setCurrentIndex(kept);
}

void TSettingsEditor::ApplyDecimalSeparator(char separator)
{
    // Set before the refresh, which formats with it.
    FSeparator = separator;
    FillDecimalPointList(separator);
    RefreshValues();
}

void TSettingsEditor::CBxDPChange()
{
    // Written at once because ShowRow formats with the record's decimal point. The counts stay the
    // same: 12345 reads 123.45 at two places and 12.345 at three.
    FRecord.DecimalPoint = EditorParts::SelectedValue(Control<QComboBox>("CBxDP"));
    PagesFilled = true;
    RefreshValues();
}

void TSettingsEditor::CBxUnitsChange()
{
    const auto* units = Control<QComboBox>("CBxUnits");
    if (units->currentIndex() < 0)
        return;
    // Shows the unit just picked; FRecord.Units itself changes only when the rows are taken.
    SetUnitsLabels(kWeightUnitsLabels, units->currentText());
    ShowLinearisationList(units->currentIndex());
    MarkEdited();
}

void TSettingsEditor::SetUnitsLabels(const QStringList& names, const QString& text)
{
    for (const QString& name : names)
        if (auto* label = Control<QLabel>(name.toLatin1().constData()))
            label->setText(text);
}

void TSettingsEditor::ShowLinearisationList(int units)
{
    SetUnitsLabels({QStringLiteral("LblLCalWeightUnits")},
                   Latin1(SettingsLists::Entry(SettingsLists::Units(), units)));
    auto* list = Control<QListWidget>("LBxLCal");
    if (!list)
        return;
    // clear() drops the current row, so it is kept and chosen again; where there was none (-1),
    // the first line is selected.
    const int selected = list->currentRow();
    list->clear();
    for (const QByteArray& line : LinearisationLines(FRecord, units, FSeparator))
        list->addItem(Latin1(line));
    list->setCurrentRow(std::max(0, selected));
}

// --- numeric boxes ----------------------------------------------------------------------

bool TSettingsEditor::InLimits(const QByteArray& text, const QLineEdit* box) const
{
    // Without a box or a binding there are no limits to break, so the text passes.
    const Binding* row = box ? Find(box->objectName().toLatin1()) : nullptr;
    if (!row)
        return true;
    const qint32 value = TextToCounts(text);
    return value >= row->limits.min && value <= row->limits.max;
}

void TSettingsEditor::Normalise(QLineEdit* box, int places) const
{
    box->setText(Latin1(NormaliseDecimals(KeepCharacters(box->text()), places, FSeparator)));
}

void TSettingsEditor::EdtFS1Exit(QLineEdit* box)
{
    Normalise(box, Places());
    ReportRange(box->objectName().toLatin1(), KeepCharacters(box->text()));
}

void TSettingsEditor::ReportRange(const QByteArray& control, const QByteArray& text)
{
    const Binding* row = Find(control);
    // The limits are counts and are shown with the current places: 50000 reads 500.00 at two. The
    // box is only reported on, not corrected.
    if (!row || (TextToCounts(text) >= row->limits.min && TextToCounts(text) <= row->limits.max))
        return;
    kx::dialogs().showError(
        QStringLiteral("Out of Range: (%1 to %2)")
            .arg(Latin1(CountsText(row->limits.min)), Latin1(CountsText(row->limits.max))));
}

void TSettingsEditor::edtAddTareExit()
{
    auto* box = Control<QLineEdit>("edtAddTare");
    Normalise(box, Places());
    ReportAddTare(KeepCharacters(box->text()));
}

void TSettingsEditor::ReportAddTare(const QByteArray& text)
{
    // Mode and full scale come from the controls, so a full scale just typed counts before the
    // record has it. The two dual modes measure against EdtFs2, the others against EdtFS1.
    const int mode = Control<QComboBox>("CBxWeighMode")->currentIndex();
    const bool dual = mode == 1 || mode == 2; // "Dual Range", "Dual Interval"
    const qint32 limit = TextToCounts(KeepCharacters(Control<QLineEdit>(dual ? "EdtFs2" : "EdtFS1")->text()));
    const qint32 value = TextToCounts(text);
    if (value < 0 || value > limit)
        kx::dialogs().showError(
            QStringLiteral("Out of Range: (%1 to %2)").arg(Latin1(CountsText(0)), Latin1(CountsText(limit))));
}

void TSettingsEditor::edtEthHostnameExit()
{
    ReportHostname(KeepCharacters(Control<QLineEdit>("edtEthHostname")->text()));
}

void TSettingsEditor::ReportHostname(const QByteArray& text)
{
    // 64 characters pass and 65 do not.
    if (text.isEmpty() || text.size() > 64) {
        kx::dialogs().showError(
            QStringLiteral("Invalid length for hostname %1, should be between 1..64").arg(text.size()));
        return;
    }
    // Ends at the first bad character, so one message appears at most. Capital letters are refused
    // as well.
    for (const char c : text) {
        if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            continue;
        kx::dialogs().showError(
            QStringLiteral("Character \"%1\" is not valid for a hostname, should be [0-9a-z\\-]")
                .arg(Latin1({&c, 1})));
        return;
    }
}

bool TSettingsEditor::eventFilter(QObject* watched, QEvent* event)
{
    const auto role = static_cast<TBoxRole>(watched->property("kxBoxRole").toInt());
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (role == brMemo)
            return MemoKeyPress(key->text());
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            return BoxKeyPress(box, role, key->text(), key->key());
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* box = qobject_cast<QLineEdit*>(watched);
        // Losing the focus to another window or a popup is not leaving the box; the user comes
        // back to the same text, so it is neither rewritten nor checked yet.
        if (box && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            BoxLeft(box, role);
    }
    return QWidget::eventFilter(watched, event);
}

// Enter normalises the number; only characters that can belong to a number pass.
bool TSettingsEditor::BoxKeyPress(QLineEdit* box, TBoxRole role, const QString& typed, int key)
{
    if (role != brCounts && role != brAddTare && role != brWhole)
        return false;
    const int places = role == brWhole ? 0 : Places();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Normalise uses setText, which sends no textEdited, so the mark is set by hand.
        Normalise(box, places);
        MarkEdited();
        return true;
    }
    // Keys without text, such as the arrows, skip the loop and pass; Backspace arrives as a code
    // below 32. isDigit also accepts digits of other scripts, which the test against 0x7f turns
    // away.
    for (const QChar c : typed) {
        const bool passes = c.unicode() < 32 || c.isDigit() || QStringLiteral(" +,-.").contains(c);
        if (!passes || c.unicode() > 0x7f)
            return true;
    }
    return false;
}

// The range and host name messages come from a queued call: a box raised while the focus is
// moving would take part in the move.
void TSettingsEditor::BoxLeft(QLineEdit* box, TBoxRole role)
{
    const QByteArray before = KeepCharacters(box->text());
    switch (role) {
    case brCounts:
        Normalise(box, Places());
        // The text is copied now because CtrlSetpointChange fills the box with another setpoint
        // before the queued call runs. With the editor as context, the call is dropped if the
        // editor is gone.
        QTimer::singleShot(0, this,
                           [this, control = box->objectName().toLatin1(),
                            text = KeepCharacters(box->text())] { ReportRange(control, text); });
        break;
    case brAddTare:
        Normalise(box, Places());
        QTimer::singleShot(0, this, [this, text = KeepCharacters(box->text())] { ReportAddTare(text); });
        break;
    case brHostname:
        QTimer::singleShot(0, this, [this, text = before] { ReportHostname(text); });
        break;
    default:
        return;
    }
    // Completing the places counts as an edit, but only if it changed the text.
    if (KeepCharacters(box->text()) != before)
        MarkEdited();
}

// --- header memo ------------------------------------------------------------------------

bool TSettingsEditor::MemoKeyPress(const QString& typed)
{
    for (const QChar c : typed) {
        // Line breaks, deletions and shortcuts; Tab moves the focus.
        if (c.unicode() < 32 || c.unicode() == 0x7f)
            continue;
        // Header lines travel between double quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char(';') || c.unicode() > 0xff)
            return true;
        // length() counts the block separator too, so 30 characters give 31, hence the -1.
        if (c.unicode() > 32 && MemoHeader->textCursor().block().length() - 1 >= HeaderLineLength) {
            kx::dialogs().showMessage(kHeaderFull);
            return true;
        }
    }
    return false;
}

void TSettingsEditor::MemoHeaderChange()
{
    if (FTrimmingMemo)
        return;
    MarkEdited();
    QTextDocument* document = MemoHeader->document();
    if (document->blockCount() <= HeaderLineCount)
        return;
    // Removing text sends textChanged again; the flag ends that inner call at the top.
    FTrimmingMemo = true;
    while (document->blockCount() > HeaderLineCount) {
        // Selects from the end of the block before to the end of the last one, so the separator
        // goes too and blockCount drops by one each round. Nine pasted lines where six fit take
        // three rounds.
        QTextCursor cursor(document->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    FTrimmingMemo = false;
    // Queued so that the dialog does not open inside the memo's change signal; it comes once,
    // however many lines went.
    QTimer::singleShot(0, this, [] { kx::dialogs().showMessage(kHeaderFull); });
}

// --- pages, serial and setpoint tabs ----------------------------------------------------

void TSettingsEditor::PgCSettingsChange(int index)
{
    // The tab has already changed, so a failure only shows a message and the new page stays open.
    // FEdited is then still set, and the next page change tries again.
    try {
        if (Edited())
            TakeSettings();
    } catch (const kx::ViewerError& e) {
        kx::dialogs().showException(e.message());
    }
    if (index == spSetpoint) {
        // A change of tab runs CtrlSetpointChange, which takes the setpoint shown before. If tab 0
        // is already current no signal comes, so ShowSetpoint is called in any case.
        CtrlSetpoint->setCurrentIndex(0);
        ShowSetpoint(0);
    }
}

void TSettingsEditor::tcSerialChange()
{
    const int port = tcSerial->currentIndex();
    if (port < 0)
        return;
    // The protected port is shown like the others, but its controls are locked.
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
    // Nothing is taken for the protected port; showing it again puts the record's values back over
    // the choice.
    if (port == FRecord.ProtectedPort()) {
        tcSerialChange();
        return;
    }
    for (const Binding& row : Bindings())
        if (row.group == Group::Serial)
            TakeRow(row, port);
}

void TSettingsEditor::cbEthDHCPChange()
{
    // Any text but ON, an empty one included, unlocks the boxes. Locked boxes keep their text, and
    // TakeRow still reads it.
    const bool manual = Control<QComboBox>("cbEthDHCP")->currentText() != QLatin1String("ON");
    for (const char* stem : {"edtEthAddr", "edtEthMask", "edtEthGW", "edtEthDNS"})
        for (int part = 1; part <= 4; ++part)
            if (QWidget* box = Control((stem + QByteArray::number(part)).constData()))
                box->setEnabled(manual);
    MarkEdited();
}

int TSettingsEditor::SelectedSetpoint() const
{
    return std::max(0, CtrlSetpoint->currentIndex());
}

// The tab bar reports only the new tab: the setpoint being left is the one shown.
void TSettingsEditor::CtrlSetpointChange(int index)
{
    if (index < 0)
        return;
    // The tab can change while a box keeps the focus, so no FocusOut arrives. BoxLeft completes
    // the places here, before TakeSetpoint reads the text.
    if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        focused && (focused->objectName() == QLatin1String("EdtTarget") ||
                    focused->objectName() == QLatin1String("EdtTol") ||
                    focused->objectName() == QLatin1String("EdtFlight")))
        BoxLeft(focused, brCounts);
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
    // Moves between controls of the page are ignored; focus going nowhere (null) counts as
    // leaving. Qt sends focusChanged after the FocusOut event, so BoxLeft has already completed
    // the text that is taken here.
    if (old && page->isAncestorOf(old) && !(now && page->isAncestorOf(now)))
        TSSetpointExit();
}

void TSettingsEditor::CBxSetpTypeChange()
{
    // The type reaches the record only through TakeSetpoint; the mark makes the next page change
    // take it.
    MarkEdited();
    CtrlSetpoint->update();
}
