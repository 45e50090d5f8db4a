#pragma once
// Tcommsobj splits one reply of the indicator into at most twenty fields and offers each
// as a number or as text, with the range check the caller names. It never fails on odd
// characters: a field it cannot read as a number is marked not numeric.
#include <QByteArray>
#include <QList>
#include <array>

class Tcommsobj
{
public:
    static constexpr int MaxFields = 20;

    // Replaces the previous content with the fields of reply. hexDigits allows A-F/a-f;
    // skipMnemonic starts the scan at the fourth character. False only when the reply
    // ends inside a quoted string.
    bool Parse(const QByteArray& reply, bool hexDigits = false, bool skipMnemonic = false);

    // True, with value and decimals filled, when the field exists among the first twenty,
    // is numeric and lies in [min, max].
    bool GetInteger(int index, qint32& value, qint32 min, qint32 max, qint32& decimals) const;
    bool GetInteger(int index, qint32& value, qint32 min, qint32 max) const;

    // True, with text filled, when the field exists among the first twenty and its length
    // lies in [minLength, maxLength]; otherwise text is left as it was.
    bool GetText(int index, QByteArray& text, int minLength, int maxLength) const;

    // Number of fields the last Parse produced (may exceed twenty).
    int FieldCount() const { return static_cast<int>(Texts.size()); }

private:
    std::array<qint32, MaxFields> Values{};
    std::array<qint32, MaxFields> Decimals{};
    std::array<bool, MaxFields> Numeric{};
    QList<QByteArray> Texts;
};
