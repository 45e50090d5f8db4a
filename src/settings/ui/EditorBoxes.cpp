// The settings pages' decimal point, units and linearisation list, the numeric boxes with
// their key filters and range messages, the header memo and the host name check.
#include "SettingsEditor.h"

#include "DialogService.h"
#include "EditorParts.h"
#include "SettingsBindings.h"
#include "SettingsRecord.h"
#include "ValueText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

using namespace SettingsBindings;
using EditorParts::Latin1;

namespace
{

const QStringList kWeightUnitsLabels{"lblFS1Units",   "LblFS2Units",       "lblAddTareUnits",
                                     "lblZbandUnits", "lblCalWeightUnits", "LblLCalWeightUnits"};

const QString kHeaderFull = QStringLiteral("Maximum size = 6 lines x 30 characters");

// Counts text with any number of places; CountsToText stops at five.
QByteArray PlacesText(qint64 value, int places, char separator)
{
    if (places <= 5)
        return CountsToText(static_cast<qint32>(value), places, separator);
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const qint64 magnitude = value < 0 ? -value : value;
    return (value < 0 ? "-" : "") + QByteArray::number(magnitude / scale) + separator +
           QByteArray::number(magnitude % scale).rightJustified(places, '0');
}

// weight × 10 / 16 to the nearest integer, halves to even.
qint64 LinearisationTenths(qint32 weight)
{
    const qint64 numerator = static_cast<qint64>(weight) * 10;
    qint64 quotient = numerator >= 0 ? numerator / 16 : -((-numerator + 15) / 16);
    const qint64 twiceRest = 2 * (numerator - quotient * 16);
    if (twiceRest > 16 || (twiceRest == 16 && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

} // namespace

QList<QByteArray> LinearisationLines(const TdataM90& record, int units, char separator)
{
    QList<QByteArray> lines;
    const QByteArray unitsText = SettingsLists::Entry(SettingsLists::Units(), units);
    for (int i = 0; i < 5; ++i) {
        const int point = i + 1;
        const qint32 percentage = record.LinPercent[i];
        if (percentage == 0) {
            lines.append(QByteArray::number(point) + ':');
            continue;
        }
        const QByteArray weight =
            PlacesText(LinearisationTenths(record.LinWeight[i]), record.DecimalPoint + 1, separator);
        lines.append(QByteArray::number(point) + ": " +
                     QByteArray::number(percentage).rightJustified(4, ' ') + "%   " + weight + ' ' +
                     unitsText);
    }
    return lines;
}

// --- decimal point, units, linearisation ------------------------------------------------

int TSettingsEditor::Places() const
{
    return std::max(0, Control<QComboBox>("CBxDP")->currentIndex());
}

QByteArray TSettingsEditor::CountsText(qint32 value) const
{
    return CountsToText(value, Places(), FSeparator);
}

void TSettingsEditor::FillDecimalPointList(char separator)
{
    auto* list = Control<QComboBox>("CBxDP");
    const int kept = list->currentIndex();
    EditorParts::Fill(list, SettingsLists::DecimalPoint(separator));
    list->setCurrentIndex(kept);
}

void TSettingsEditor::ApplyDecimalSeparator(char separator)
{
    FSeparator = separator;
    FillDecimalPointList(separator);
    RefreshValues();
}

void TSettingsEditor::CBxDPChange()
{
    FRecord.DecimalPoint = EditorParts::SelectedValue(Control<QComboBox>("CBxDP"));
    PagesFilled = true;
    RefreshValues();
}

void TSettingsEditor::CBxUnitsChange()
{
    const auto* units = Control<QComboBox>("CBxUnits");
    if (units->currentIndex() < 0)
        return;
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
    const int selected = list->currentRow();
    list->clear();
    for (const QByteArray& line : LinearisationLines(FRecord, units, FSeparator))
        list->addItem(Latin1(line));
    list->setCurrentRow(std::max(0, selected));
}

// --- numeric boxes ----------------------------------------------------------------------

bool TSettingsEditor::InLimits(const QByteArray& text, const QLineEdit* box) const
{
    const Binding* row = box ? Find(box->objectName().toLatin1()) : nullptr;
    if (!row)
        return true;
    const qint32 value = TextToCounts(text);
    return value >= row->limits.min && value <= row->limits.max;
}

void TSettingsEditor::Normalise(QLineEdit* box, int places) const
{
    box->setText(Latin1(NormaliseDecimals(EditorParts::Bytes(box->text()), places, FSeparator)));
}

void TSettingsEditor::EdtFS1Exit(QLineEdit* box)
{
    Normalise(box, Places());
    ReportRange(box->objectName().toLatin1(), EditorParts::Bytes(box->text()));
}

void TSettingsEditor::ReportRange(const QByteArray& control, const QByteArray& text)
{
    const Binding* row = Find(control);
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
    ReportAddTare(EditorParts::Bytes(box->text()));
}

void TSettingsEditor::ReportAddTare(const QByteArray& text)
{
    const int mode = Control<QComboBox>("CBxWeighMode")->currentIndex();
    const bool dual = mode == 1 || mode == 2; // "Dual Range", "Dual Interval"
    const qint32 limit =
        TextToCounts(EditorParts::Bytes(Control<QLineEdit>(dual ? "EdtFs2" : "EdtFS1")->text()));
    const qint32 value = TextToCounts(text);
    if (value < 0 || value > limit)
        kx::dialogs().showError(
            QStringLiteral("Out of Range: (%1 to %2)").arg(Latin1(CountsText(0)), Latin1(CountsText(limit))));
}

void TSettingsEditor::edtEthHostnameExit()
{
    ReportHostname(EditorParts::Bytes(Control<QLineEdit>("edtEthHostname")->text()));
}

void TSettingsEditor::ReportHostname(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 64) {
        kx::dialogs().showError(
            QStringLiteral("Invalid length for hostname %1, should be between 1..64").arg(text.size()));
        return;
    }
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
        // A character with Alt, Ctrl or Meta held is a shortcut (Alt+5, Ctrl+.), never text:
        // the box itself would insert Alt+5 as "5".
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() &&
            (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
            return true;
        if (role == brMemo)
            return MemoKeyPress(key->text());
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            return BoxKeyPress(box, role, key->text(), key->key());
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* box = qobject_cast<QLineEdit*>(watched);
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
        Normalise(box, places);
        MarkEdited();
        return true;
    }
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
    const QByteArray before = EditorParts::Bytes(box->text());
    switch (role) {
    case brCounts:
        Normalise(box, Places());
        QTimer::singleShot(0, this,
                           [this, control = box->objectName().toLatin1(),
                            text = EditorParts::Bytes(box->text())] { ReportRange(control, text); });
        break;
    case brAddTare:
        Normalise(box, Places());
        QTimer::singleShot(0, this, [this, text = EditorParts::Bytes(box->text())] { ReportAddTare(text); });
        break;
    case brHostname:
        QTimer::singleShot(0, this, [this, text = before] { ReportHostname(text); });
        break;
    default:
        return;
    }
    if (EditorParts::Bytes(box->text()) != before)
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
        // The indicator counts every character of a line, spaces too.
        if (MemoHeader->textCursor().block().length() - 1 >= HeaderLineLength) {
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
    bool trimmed = false;
    FTrimmingMemo = true;
    // Lines pasted longer than the indicator takes lose their end.
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        if (block.length() - 1 <= HeaderLineLength)
            continue;
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + HeaderLineLength);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        trimmed = true;
    }
    while (document->blockCount() > HeaderLineCount) {
        QTextCursor cursor(document->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        trimmed = true;
    }
    FTrimmingMemo = false;
    if (trimmed)
        QTimer::singleShot(0, this, [] { kx::dialogs().showMessage(kHeaderFull); });
}
