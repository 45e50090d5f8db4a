// The settings pages' rows: a record field shown in its control and taken back from it.
#include "SettingsEditor.h"

#include "EditorParts.h"
#include "SettingsBindings.h"
#include "SettingsRecord.h"
#include "ValueText.h"
#include "ViewerError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <cmath>
#include <limits>

using namespace SettingsBindings;
using EditorParts::Latin1;

namespace
{

// Marked noreturn because TakeRow uses the parsed number right after its check, with no other way
// out on a bad text. The message quotes the text as typed, spaces included.
[[noreturn]] void ConversionError(const QString& text, const char* what)
{
    throw kx::ViewerError(QStringLiteral("'%1' is not a valid %2 value").arg(text, QLatin1String(what)));
}

} // namespace

// Works in two stages. Kinds that have controls of their own kind are handled in the first switch
// and return there; the others leave it with break and share one line edit, looked up by
// row.control. A control that is not found is skipped. n is handed to the row's accessors to pick
// the element of the record. TakeRow is the way back.
void TSettingsEditor::ShowRow(const Binding& row, int n)
{
    const TdataM90& r = FRecord;
    switch (row.kind) {
    case Kind::List:
        // Passing the base count lets a value past the list's own entries get a "(value N)" entry,
        // so taking the row back does not change it.
        if (auto* list = Control<QComboBox>(row.control))
            EditorParts::SelectValue(list, EditorParts::BaseCount(list), row.number.get(r, n));
        return;
    case Kind::SyncFilter:
        if (auto* list = Control<QComboBox>(row.control)) {
            // The entry for 50 is selected first and stays selected when the record's value has no
            // entry. indexOf gives a list position, so the entries must stand in the order of
            // SyncFilterValues.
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
        // Fields count from 0 but box names from 1, so field 0 of an address goes to the box whose
        // name ends in 1. The Ethernet page names its boxes the same way.
        for (int part = 0; part < (address ? 4 : 6); ++part) {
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
            // setPlainText emits textChanged before it returns, so the flag must be up around the
            // call for a handler to tell this fill from typing.
            FTrimmingMemo = true;
            MemoHeader->setPlainText(lines.join(QLatin1Char('\n')));
            FTrimmingMemo = false;
        }
        return;
    default:
        break;
    }
    auto* box = Control<QLineEdit>(row.control);
    if (!box)
        return;
    switch (row.kind) {
    case Kind::Counts:
        box->setText(Latin1(CountsToText(row.number.get(r, n), r.DecimalPoint, FSeparator)));
        break;
    case Kind::Whole:
    case Kind::Decimal:
        box->setText(QString::number(row.number.get(r, n)));
        break;
    case Kind::DirectMvv:
        box->setText(Latin1(DirectMvvText(row.number.get(r, n))));
        break;
    case Kind::QuotedText:
        // Goes through ShowQuotedText so that characters the box's validator refuses when typed
        // stay in a text that came with them.
        EditorParts::ShowQuotedText(box, Latin1(row.text.get(r, n)));
        break;
    default:
        box->setText(Latin1(row.text.get(r, n)));
        break;
    }
}

// Writes straight into FRecord. A number is checked before it is set, so a ConversionError leaves
// that field as it was.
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
            // A box that is not found still adds an empty part, which keeps the four positions in
            // place for JoinAddress.
            parts.append(box ? EditorParts::Bytes(box->text()) : QByteArray());
        }
        row.text.ref(r, n) = TdataM90::JoinAddress(parts);
        return;
    }
    case Kind::Header:
        if (MemoHeader) {
            for (int line = 0; line < HeaderLineCount; ++line)
                row.text.ref(r, line).clear();
            // The blocks' own texts: the memo's plain text would turn no-break spaces into spaces.
            QTextBlock block = MemoHeader->document()->firstBlock();
            for (int line = 0; line < HeaderLineCount && block.isValid(); ++line, block = block.next())
                row.text.ref(r, line) = EditorParts::Bytes(block.text());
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
        row.number.set(r, n, TextToCounts(EditorParts::Bytes(text)));
        break;
    case Kind::Whole: {
        bool ok = false;
        // toInt reports failure for an empty box, for stray characters and for a number beyond the
        // range of int.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            ConversionError(text, "integer");
        row.number.set(r, n, value);
        break;
    }
    case Kind::DirectMvv: {
        bool ok = false;
        // Read by the system locale, so the decimal sign is the one the user's system is set to.
        const double mvv = QLocale::system().toDouble(text.trimmed(), &ok);
        // The record holds the value in steps of 0.0001: 1.23456 scales to 12345.6 and is stored
        // as 12346.
        const double scaled = std::round(mvv * 10000.0);
        // Must come before the cast, since converting a double outside the range of qint32 is
        // undefined. The largest number accepted is 214748.3647, with either sign.
        if (!ok || !std::isfinite(scaled) || std::abs(scaled) > std::numeric_limits<qint32>::max())
            ConversionError(text, "floating point");
        row.number.set(r, n, static_cast<qint32>(scaled));
        break;
    }
    default:
        row.text.ref(r, n) = EditorParts::Bytes(text);
        break;
    }
}
