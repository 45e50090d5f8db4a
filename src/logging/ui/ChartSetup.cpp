/*
 * Edits a chart's axis ranges and title as text and lets the dialog close with Ok only when the
 * numbers make valid ranges. Fill comes first, because it stores the chart, the decimals and the
 * separator that all later formatting and parsing use. An event filter tidies and range-checks a
 * number field when it loses focus, and limits which characters can be typed. BtnOkClick parses
 * the texts once more, and Apply then relies on that check when it writes the values to the chart.
 */
#include "ChartSetup.h"

#include "DialogService.h"
#include "LogChart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace
{

constexpr int MaxTime = 1000;
// Weight limit in counts, meaning the digits with the separator left out, so the limit in units
// moves with the decimals: 9999.99 with two places, 999999 with none.
constexpr qint64 MaxCounts = 999999;
constexpr int CommentLength = 60;

QString OutOfRange(const QString& low, const QString& high)
{
    return QStringLiteral("Out of Range: (%1 to %2)").arg(low, high);
}

// counts written with places decimals and the separator.
QString CountsText(qint64 counts, int places, char separator)
{
    // Padding to places + 1 digits guarantees a digit before the separator: -5 with two places
    // becomes "005", then "0.05", then "-0.05". The sign is added last so that it does not count
    // as a digit.
    QString digits = QString::number(std::abs(counts)).rightJustified(places + 1, QLatin1Char('0'));
    if (places > 0)
        digits.insert(digits.size() - places, QLatin1Char(separator));
    return counts < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

TFrmChartSetup::TFrmChartSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChartSetup"));
    setWindowTitle(QStringLiteral("Chart Setup"));
    // Naming the hints one by one leaves a title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
        return e;
    };
    EdtTstart = edit("EdtTstart");
    EdtTend = edit("EdtTend");
    Edtminwgt = edit("Edtminwgt");
    EdtMaxWgt = edit("EdtMaxWgt");
    EdtComment = edit("EdtComment");
    EdtComment->setMaxLength(CommentLength);
    LblMinUnits = new QLabel(QStringLiteral("kg"), this);
    LblMinUnits->setObjectName(QStringLiteral("LblMinUnits"));
    LblMaxUnits = new QLabel(QStringLiteral("kg"), this);
    LblMaxUnits->setObjectName(QStringLiteral("LblMaxUnits"));

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* unit) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(field, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Start Time"), EdtTstart, new QLabel(QStringLiteral("Secs"), this));
    addRow(QStringLiteral("End Time"), EdtTend, new QLabel(QStringLiteral("Secs"), this));
    addRow(QStringLiteral("Min Weight"), Edtminwgt, LblMinUnits);
    addRow(QStringLiteral("Max Weight"), EdtMaxWgt, LblMaxUnits);
    addRow(QStringLiteral("Comment"), EdtComment, nullptr);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default unless told otherwise, and a focused Auto or Cancel
        // would then take Enter away from Ok.
        b->setAutoDefault(false);
        return b;
    };
    BtnAuto = button("BtnAuto", QStringLiteral("Auto"));
    BtnOk = button("BtnOk", QStringLiteral("Ok"));
    BtnOk->setDefault(true);
    BtnCancel = button("BtnCancel", QStringLiteral("Cancel"));
    connect(BtnAuto, &QPushButton::clicked, this, &TFrmChartSetup::BtnAutoClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmChartSetup::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnAuto);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// Cuts at the first point or comma, whichever separator is configured: "12.75" gives "12", and
// ".5" or an empty text gives "0".
QString TFrmChartSetup::WholePart(const QString& text)
{
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    const QString whole = cut < 0 ? text : text.left(cut);
    return whole.isEmpty() ? QStringLiteral("0") : whole;
}

// Extra decimals are cut, not rounded, and missing ones are filled with zeros. Either separator is
// understood and the configured one written: with two places and a point, "12,3" becomes "12.30"
// and "12.349" becomes "12.34".
QString TFrmChartSetup::ReformatWeight(const QString& text, int places, char separator)
{
    QString result = WholePart(text);
    if (places > 0) {
        const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[.,]")));
        const QString fraction = cut < 0 ? QString() : text.mid(cut + 1);
        result += QLatin1Char(separator) + fraction.left(places).leftJustified(places, QLatin1Char('0'));
    }
    return result;
}

// Reads the digits as one whole number and skips everything else, so "12.34" gives 1234; a minus
// anywhere makes it negative. Once the value reaches 10^12 further digits are ignored, which keeps
// it from overflowing while it stays far above every limit it is compared with.
qint64 TFrmChartSetup::DigitsValue(const QString& text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c.isDigit() && value < 1'000'000'000'000LL)
            value = value * 10 + c.digitValue();
    }
    return text.contains(QLatin1Char('-')) ? -value : value;
}

// Strict, unlike DigitsValue: the whole trimmed text must be used up and hold at least one digit.
// So ".5" and "5." are numbers, while an empty text, "-" or "1.2.3" give nullopt. The other
// separator is refused too: "1,5" fails when a point is configured.
std::optional<double> TFrmChartSetup::ToReal(const QString& text, char separator)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == QLatin1Char('-');
    if (negative)
        ++i;
    double value = 0;
    bool digits = false;
    for (; i < t.size() && t[i].isDigit(); ++i, digits = true)
        value = value * 10 + t[i].digitValue();
    if (i < t.size() && t[i] == QLatin1Char(separator)) {
        double scale = 0.1;
        for (++i; i < t.size() && t[i].isDigit(); ++i, scale /= 10, digits = true)
            value += t[i].digitValue() * scale;
    }
    if (!digits || i != t.size())
        return std::nullopt;
    return negative ? -value : value;
}

QString TFrmChartSetup::Fixed2(double value, char separator)
{
    // QString::number writes a point whatever the system's locale, so replacing that one character
    // is enough. The two decimals are fixed and do not follow Places.
    QString text = QString::number(value, 'f', 2);
    if (separator != '.')
        text.replace(QLatin1Char('.'), QLatin1Char(separator));
    return text;
}

void TFrmChartSetup::Fill(const TLogChart& chart, int places, char separator)
{
    // Only the address is kept, for BtnAutoClick, so the chart must outlive the dialog's use of
    // it.
    Chart = &chart;
    Places = qBound(0, places, 5);
    Separator = separator;
    EdtTstart->setText(Fixed2(chart.TimeAxis.Min, separator));
    EdtTend->setText(Fixed2(chart.TimeAxis.Max, separator));
    Edtminwgt->setText(Fixed2(chart.WeightAxis.Min, separator));
    EdtMaxWgt->setText(Fixed2(chart.WeightAxis.Max, separator));
    LblMinUnits->setText(QString::fromLatin1(chart.UnitsName));
    LblMaxUnits->setText(QString::fromLatin1(chart.UnitsName));
    EdtComment->setText(QString::fromLatin1(chart.Title));
}

void TFrmChartSetup::Apply(TLogChart& chart) const
{
    chart.Title = EdtComment->text().toLatin1();
    // The parsed values are dereferenced unchecked: call this only after the dialog was accepted,
    // when BtnOkClick has found all four texts to be numbers.
    chart.SetAxisRange(caTime, *ToReal(EdtTstart->text(), Separator), *ToReal(EdtTend->text(), Separator));
    chart.SetAxisRange(caWeight, *ToReal(Edtminwgt->text(), Separator),
                       *ToReal(EdtMaxWgt->text(), Separator));
}

// The fraction is dropped before the check, so a time typed as "12.75" stays in the field as "12".
// A value out of range is left there for correction, and the focus returns to it.
void TFrmChartSetup::EdtXaxisExit(QLineEdit* edit)
{
    edit->setText(WholePart(edit->text()));
    const qint64 value = DigitsValue(edit->text());
    if (value < 0 || value > MaxTime) {
        // The message box takes the focus, which can send this field another FocusOut; the flag
        // makes eventFilter ignore it, or the check would start again from within itself.
        const QScopedValueRollback guard(FShowingBox, true);
        kx::dialogs().showError(OutOfRange(QStringLiteral("0"), QString::number(MaxTime)));
        edit->setFocus();
    }
}

void TFrmChartSetup::EdtYaxisExit(QLineEdit* edit)
{
    // Reformatting must come first: it gives the text exactly Places decimals, so that its digits
    // are counts comparable with MaxCounts. With two places "12.5" becomes "12.50", which is 1250
    // counts.
    edit->setText(ReformatWeight(edit->text(), Places, Separator));
    const qint64 counts = DigitsValue(edit->text());
    if (counts < -MaxCounts || counts > MaxCounts) {
        const QScopedValueRollback guard(FShowingBox, true);
        kx::dialogs().showError(
            OutOfRange(CountsText(-MaxCounts, Places, Separator), CountsText(MaxCounts, Places, Separator)));
        edit->setFocus();
    }
}

void TFrmChartSetup::BtnAutoClick()
{
    // Null until Fill has been called.
    if (!Chart)
        return;
    // An exception must not leave a slot and pass through Qt's event loop, so it is shown here
    // instead.
    try {
        EdtTstart->setText(QStringLiteral("0"));
        const TSampleStore& s = Chart->Store;
        EdtTend->setText(Fixed2(s.Empty() ? 0 : s.Time(s.Count() - 1), Separator));
        const double high = Chart->LargestY(), low = Chart->SmallestY();
        // A tenth of the span is added at both ends: weights from 100 to 200 propose 90.00 to
        // 210.00.
        const double margin = (high - low) / 10;
        EdtMaxWgt->setText(Fixed2(high + margin, Separator));
        Edtminwgt->setText(Fixed2(low - margin, Separator));
    } catch (const std::exception& e) {
        kx::dialogs().showError(QString::fromLocal8Bit(e.what()));
    }
}

// Stops at the first problem and leaves the dialog open with the texts untouched. The parse
// results are tested before they are compared, as an empty optional must not be dereferenced.
// Equal bounds are refused as well, since an axis needs some extent.
void TFrmChartSetup::BtnOkClick()
{
    const auto start = ToReal(EdtTstart->text(), Separator), end = ToReal(EdtTend->text(), Separator);
    const auto min = ToReal(Edtminwgt->text(), Separator), max = ToReal(EdtMaxWgt->text(), Separator);
    if (!start || !end) {
        kx::dialogs().showWarning(QStringLiteral("Invalid Number"));
        return;
    }
    if (!(*end > *start)) {
        kx::dialogs().showWarning(QStringLiteral("Start time MUST be less than End time!"));
        return;
    }
    if (!min || !max) {
        kx::dialogs().showWarning(QStringLiteral("Invalid Number"));
        return;
    }
    if (!(*max > *min)) {
        kx::dialogs().showWarning(QStringLiteral("Min weight MUST be less than Max weight!"));
        return;
    }
    accept();
}

bool TFrmChartSetup::IsTimeField(const QObject* o) const
{
    return o == EdtTstart || o == EdtTend;
}

bool TFrmChartSetup::IsWeightField(const QObject* o) const
{
    return o == Edtminwgt || o == EdtMaxWgt;
}

// Returning true swallows an event. A FocusOut is handled and still passed on, because the line
// edit needs it for its own state. The comment field has the filter installed too, but its events
// go straight through.
bool TFrmChartSetup::eventFilter(QObject* watched, QEvent* event)
{
    const bool time = IsTimeField(watched), weight = IsWeightField(watched);
    if (!time && !weight)
        return QDialog::eventFilter(watched, event);
    auto* edit = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusOut && !FShowingBox) {
        if (time)
            EdtXaxisExit(edit);
        else
            EdtYaxisExit(edit);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter only tidies the field; swallowing it keeps it from reaching the default button and
        // closing the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            edit->setText(time ? WholePart(edit->text()) : ReformatWeight(edit->text(), Places, Separator));
            return true;
        }
        const QString text = key->text();
        // Arrow keys carry no text, and Backspace, Delete and control shortcuts carry control
        // characters, so editing keys pass. Both separators may be typed, because reformatting
        // accepts either.
        if (!text.isEmpty() && text[0] >= QLatin1Char(' ') && text[0] != QChar(0x7f)) {
            const QChar c = text[0];
            const bool passes = c.isDigit() || QStringLiteral(" +,-.").contains(c);
            if (!passes)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
