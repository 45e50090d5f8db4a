#include "EditorParts.h"

#include "SettingsBindings.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace EditorParts
{
namespace
{

constexpr const char* kBaseCount = "kxBaseCount";

const SettingsBindings::Binding& RowOf(const char* control)
{
    const SettingsBindings::Binding* row = SettingsBindings::Find(control);
    Q_ASSERT_X(row, "EditorParts", control);
    return *row;
}

// Refuses typing a character a quoted text cannot travel with; a text read with such
// characters (the indicator or a file may hold them) keeps them and stays editable.
class TQuotedTextValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        const QObject* box = parent();
        const int kept = box ? box->property(ReadUnsendableProperty).toInt() : 0;
        return UnsendableCount(input) > kept ? Invalid : Acceptable;
    }
};

} // namespace

int UnsendableCount(const QString& text)
{
    int count = 0;
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c == QLatin1Char(';') || c.unicode() < 32 || c.unicode() == 0x7f ||
            c.unicode() > 0xff)
            ++count;
    return count;
}

void ShowQuotedText(QLineEdit* box, const QString& text)
{
    box->setProperty(ReadUnsendableProperty, UnsendableCount(text));
    box->setText(text);
}

QValidator* QuotedTextValidator(QObject* parent)
{
    return new TQuotedTextValidator(parent);
}

QString Latin1(const QByteArray& text)
{
    return QString::fromLatin1(text);
}

QByteArray Bytes(const QString& text)
{
    return text.toLatin1();
}

void Fill(QComboBox* list, const QList<QByteArray>& entries)
{
    list->clear();
    for (qsizetype i = 0; i < entries.size(); ++i)
        list->addItem(Latin1(entries[i]), static_cast<int>(i));
    list->setProperty(kBaseCount, static_cast<int>(entries.size()));
}

QComboBox* List(const char* control, int minimumChars)
{
    const SettingsBindings::Binding& row = RowOf(control);
    auto* list = new QComboBox;
    list->setObjectName(QLatin1String(control));
    const SettingsLists::Entries& entries = row.entries(row.element);
    Fill(list, entries);
    if (row.kind == SettingsBindings::Kind::SyncFilter) {
        const QList<qint32>& values = SettingsLists::SyncFilterValues();
        for (int i = 0; i < list->count(); ++i)
            list->setItemData(i, values.value(i));
    }
    if (minimumChars > 0)
        list->setMinimumContentsLength(minimumChars);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

QLineEdit* Edit(const char* control, int widthChars)
{
    const SettingsBindings::Binding& row = RowOf(control);
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(control));
    if (row.maxLength > 0)
        edit->setMaxLength(row.maxLength);
    if (widthChars > 0) {
        const QFontMetrics metrics(edit->font());
        edit->setFixedWidth(metrics.horizontalAdvance(QLatin1Char('0')) * widthChars + 12);
    }
    return edit;
}

QLabel* UnitsLabel(const char* control)
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(control));
    label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("(none)")));
    return label;
}

int BaseCount(const QComboBox* list)
{
    const QVariant base = list->property(kBaseCount);
    return base.isValid() ? base.toInt() : list->count();
}

void SelectValue(QComboBox* list, int baseCount, qint32 value)
{
    while (list->count() > baseCount)
        list->removeItem(list->count() - 1);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).toInt() == value) {
            list->setCurrentIndex(i);
            return;
        }
    }
    list->addItem(Latin1(SettingsLists::EntryName({}, value)), value);
    list->setCurrentIndex(list->count() - 1);
}

qint32 SelectedValue(const QComboBox* list)
{
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}

QWidget* Page(const char* control)
{
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(control));
    return page;
}

QGridLayout* Section(QBoxLayout* into, const QString& title, const char* groupName)
{
    auto* grid = new QGridLayout;
    if (title.isEmpty()) {
        into->addLayout(grid);
    } else {
        auto* group = new QGroupBox(title);
        if (groupName)
            group->setObjectName(QLatin1String(groupName));
        into->addWidget(group);
        group->setLayout(grid);
    }
    grid->setColumnStretch(3, 1);
    return grid;
}

void AddRow(QGridLayout* grid, const QString& label, QWidget* control, QWidget* units)
{
    const int row = grid->rowCount();
    auto* caption = new QLabel(label);
    caption->setBuddy(control);
    grid->addWidget(caption, row, 0);
    if (!units) {
        grid->addWidget(control, row, 1, Qt::AlignLeft);
        return;
    }
    // The units stand right beside their box, however wide the column is.
    auto* cell = new QHBoxLayout;
    grid->addLayout(cell, row, 1, 1, 2);
    cell->addWidget(control);
    cell->addWidget(units);
    cell->addStretch(1);
}

void AddWideRow(QGridLayout* grid, const QString& label, QWidget* control)
{
    const int row = grid->rowCount();
    auto* caption = new QLabel(label);
    caption->setBuddy(control);
    grid->addWidget(caption, row, 0);
    grid->addWidget(control, row, 1, 1, 3);
}

} // namespace EditorParts
