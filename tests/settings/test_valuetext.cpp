// The value text helpers of the numeric boxes and the line difference of the write.
#include "Printers.h"
#include "SettingsRecord.h"
#include "ValueText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

// The digits are joined whatever stands between them, so 12.50 gives 1250, and a minus counts even
// behind them. The result is cut to 32 bits: 4294967297 is 2^32 + 1 and gives 1.
TEST(ValueText, TextToCountsDropsEverySeparator)
{
    const std::pair<const char*, qint32> cases[] = {
        {"12.50", 1250},
        {"12,50", 1250},
        {"1 000", 1000},
        {"-0.5", -5},
        {"+7", 7},
        {"5-", -5},
        {"", 0},
        {"kg", 0},
        {"4294967297", 1}, // wraps at 32 bits
        {"2147483648", std::numeric_limits<qint32>::min()},
    };
    for (const auto& [text, counts] : cases)
        EXPECT_EQ(TextToCounts(text), counts) << text;
}

// Small values are filled with zeros up to one digit before the separator: -5 with 3 places is
// -0.005. Places of -1 and 6 give an empty text. The smallest qint32 is included because its
// positive counterpart does not fit the type.
TEST(ValueText, CountsToTextWithPlacesAndSeparator)
{
    struct Case {
        qint32 value;
        int places;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {1234, 0, '.', "1234"},
        {-42, 0, ',', "-42"},
        {1234, 2, ',', "12,34"},
        {-5, 3, '.', "-0.005"},
        {0, 1, '.', "0.0"},
        {100000, 3, '.', "100.000"},
        {999999, 5, ',', "9,99999"},
        {-99999, 5, '.', "-0.99999"},
        {std::numeric_limits<qint32>::min(), 5, '.', "-21474.83648"},
        {CountByTable[2], 3, '.', "0.005"},
        {1234, 6, '.', ""},
        {1234, -1, '.', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountsToText(c.value, c.places, c.separator), c.text) << c.value << " " << c.places;
}

// Extra decimals are cut, not rounded, and either separator is accepted and rewritten as the one
// asked for. In 1,2.5 both become points, and the two characters kept after the first are 2 and
// the second point.
TEST(ValueText, NormaliseDecimalsCutsOrPads)
{
    struct Case {
        const char* text;
        int places;
        char separator;
        const char* normalised;
    };
    const Case cases[] = {
        {"12.3456", 2, '.', "12.34"}, {"7", 3, '.', "7.000"},   {"", 1, '.', "0.0"},
        {",5", 2, '.', "0.50"},       {"12.3", 0, '.', "12"},   {"12.3", 2, ',', "12,30"},
        {"1,2.5", 2, '.', "1.2."},    {"-3.1", 1, ',', "-3,1"}, {"1 0", 0, '.', "1 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseDecimals(c.text, c.places, c.separator), c.normalised) << c.text;
    // Normalised text read back gives the counts of the display.
    EXPECT_EQ(TextToCounts(NormaliseDecimals("12.3", 3, ',')), 12300);
}

// A second point is skipped and its digits are kept, so 1.2.3 reads as 1.23; an empty text is 0.
TEST(ValueText, TextToReal)
{
    const std::pair<const char*, double> cases[] = {
        {"-3.25", -3.25}, {"12", 12}, {"0.0001", 0.0001}, {"2.", 2}, {".5", 0.5}, {"", 0}, {"1.2.3", 1.23},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(TextToReal(text), value) << text;
}

TEST(ValueText, RemoveCommonIgnoresCaseAndSparesASingleLine)
{
    QList<QByteArray> list{"ADR1", "ENU2", "ICR50"};
    RemoveCommon(list, {"enu2", "ADR1"});
    EXPECT_EQ(list, (QList<QByteArray>{"ICR50"}));

    QList<QByteArray> single{"ENU2"};
    // A list of one line stays as it is even when the other list has the same line.
    RemoveCommon(single, {"ENU2"});
    EXPECT_EQ(single, (QList<QByteArray>{"ENU2"}));

    QList<QByteArray> neighbours{"BUZ1", "BUZ1", "ENU3", "buz1"};
    // Two matches stand side by side, so a loop that steps on after removing one would leave the
    // second.
    RemoveCommon(neighbours, {"BUZ1"});
    EXPECT_EQ(neighbours, (QList<QByteArray>{"ENU3"}));

    QList<QByteArray> untouched{"A", "B"};
    RemoveCommon(untouched, {});
    EXPECT_EQ(untouched, (QList<QByteArray>{"A", "B"}));
}

} // namespace
