#pragma once
// Building blocks of the settings pages: named controls made from their row of the binding
// table, the lists' entries with the value each entry stands for, and the grid rows the
// pages are laid out in.
#include <QByteArray>
#include <QString>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QValidator;
class QWidget;

namespace EditorParts
{

// A combo box named control, filled with the entries of its binding row.
QComboBox* List(const char* control, int minimumChars = 0);
// A line edit named control, with the row's maximum length.
QLineEdit* Edit(const char* control, int widthChars = 0);
QLabel* UnitsLabel(const char* control);

// Selects the entry standing for value. A value beyond the list's first baseCount entries
// gets an entry "(value N)" of its own, so it is shown and taken back unchanged.
void SelectValue(QComboBox* list, int baseCount, qint32 value);
// The value the selected entry stands for; -1 when none is selected.
qint32 SelectedValue(const QComboBox* list);
// The entries the list starts with (without a "(value N)" entry).
int BaseCount(const QComboBox* list);
// Replaces the entries; entry i stands for the value i.
void Fill(QComboBox* list, const QList<QByteArray>& entries);

// A page of the settings tabs, named control.
QWidget* Page(const char* control);
// A grid added to into, inside a group box with the title when one is given. Its columns
// are label, control and units; a last column takes the spare width.
QGridLayout* Section(QBoxLayout* into, const QString& title = {}, const char* groupName = nullptr);
// label in column 0, control in column 1 followed by its units (may be nullptr).
void AddRow(QGridLayout* grid, const QString& label, QWidget* control, QWidget* units = nullptr);
// label in column 0, control over the rest of the row.
void AddWideRow(QGridLayout* grid, const QString& label, QWidget* control);

QString Latin1(const QByteArray& text);
// The 8-bit text of a control.
QByteArray Bytes(const QString& text);

// The validator of a box whose text travels between double quotes: '"', ';', control
// characters and characters beyond 8 bits cannot be typed, but those of a text shown with
// ShowQuotedText stay.
QValidator* QuotedTextValidator(QObject* parent);
void ShowQuotedText(QLineEdit* box, const QString& text);
// The characters of text a quoted text cannot travel with.
int UnsendableCount(const QString& text);
inline constexpr char ReadUnsendableProperty[] = "kxReadUnsendable";

} // namespace EditorParts
