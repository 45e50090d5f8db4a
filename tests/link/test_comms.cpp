// The reply parser against the replies the indicator sends and the odd ones it may send.
#include "comms.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace
{

struct Field {
    // What GetText must return: without the enclosing quotes, but with spaces and signs kept.
    QByteArray text;
    std::optional<qint32> value; // empty: not numeric
    // The number of digits after the point; the value holds the digits without it, so "-12.50" is
    // -1250 with 2 decimals.
    qint32 decimals = 0;
};

struct ParseCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    QByteArray reply;
    bool hex;
    // Drops the first three characters before the fields are split: "IDN123,4" gives "123" and
    // "4", and "ID" gives one empty field.
    bool skip;
    // The expected return of Parse. An unclosed quote makes it false, yet the fields completed
    // before it stay readable.
    bool result;
    std::vector<Field> fields;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter when a
// case fails.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name << ": \"" << c.reply.toStdString() << '"' << (c.hex ? " hex" : "");
}

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, GivesTheFields)
{
    const ParseCase& c = GetParam();
    Tcommsobj p;
    EXPECT_EQ(p.Parse(c.reply, c.hex, c.skip), c.result);
    // Has to stop the test on a mismatch, because the loop below indexes c.fields with the
    // parser's count.
    ASSERT_EQ(p.FieldCount(), static_cast<int>(c.fields.size()));
    for (int i = 0; i < p.FieldCount(); ++i) {
        SCOPED_TRACE(i);
        const Field& f = c.fields[i];
        // A start value no case expects, so an empty field shows that GetText really wrote an
        // empty text.
        QByteArray text = "unchanged";
        EXPECT_TRUE(p.GetText(i, text, 0, 1000));
        EXPECT_EQ(text, f.text);
        qint32 value = -7, decimals = -7;
        // The widest possible range, so a refusal can only mean that the field is not numeric.
        const bool numeric = p.GetInteger(i, value, std::numeric_limits<qint32>::min(),
                                          std::numeric_limits<qint32>::max(), decimals);
        EXPECT_EQ(numeric, f.value.has_value());
        // For a field that is not numeric nothing is said about value and decimals.
        if (f.value) {
            EXPECT_EQ(value, *f.value);
            EXPECT_EQ(decimals, f.decimals);
        }
    }
}

// As a signed number this is 2500000000 - 4294967296 = -1794967296; the negative case expects
// 1794967296.
const qint32 wrapped = static_cast<qint32>(0x9502F900u); // 2500000000 mod 2^32

// A letter breaks a run of digits and the last run counts: "12X34" gives 34, while "12AB" ends in
// letters and has no value. In hex, A to F are digits, so "1A" is 26. Numbers too long for 32 bits
// keep their low 32 bits: of the twenty hex digits in DisplayData the last eight remain, all zero.
INSTANTIATE_TEST_SUITE_P(
    Replies, ParseTable,
    ::testing::Values(
        ParseCase{"Mixed", "12,-3,ABC", false, false, true, {{"12", 12}, {"-3", -3}, {"ABC", {}}}},
        ParseCase{"HexLettersInDecimal", "1A", false, false, true, {{"1A", {}}}},
        ParseCase{"HexLettersInHex", "1A", true, false, true, {{"1A", 26}}},
        ParseCase{"LowerHex", "ff", true, false, true, {{"ff", 255}}},
        ParseCase{"LastRunOfDigits", "AB12", false, false, true, {{"AB12", 12}}},
        ParseCase{"EndsInLetters", "12AB", false, false, true, {{"12AB", {}}}},
        ParseCase{"BrokenRun", "12X34", false, false, true, {{"12X34", 34}}},
        ParseCase{"QuotedComma", "\"a,b\",5", false, false, true, {{"a,b", {}}, {"5", 5}}},
        ParseCase{"TextBeforeQuoteDropped", "xy\"ab\"", false, false, true, {{"ab", {}}}},
        ParseCase{"OpenQuote", "1,\"ab,c", false, false, false, {{"1", 1}}},
        ParseCase{"PointLast", "-12.50", false, false, true, {{"-12.50", -1250, 2}}},
        ParseCase{"PointBeforeComma", "-12.50,7", false, false, true, {{"-12.50", -1250, 2}, {"7", 7}}},
        ParseCase{"PointOnlyInItsField", "1.5,22", false, false, true, {{"1.5", 15, 1}, {"22", 22, 0}}},
        ParseCase{"SignAnywhere", "12-", false, false, true, {{"12-", -12}}},
        ParseCase{"SpaceAndPlusSkipped", " +1 2", false, false, true, {{" +1 2", 12}}},
        ParseCase{"Empty", "", false, false, true, {{"", {}}}},
        ParseCase{"Rejected", "?", false, false, true, {{"?", {}}}},
        ParseCase{"Accepted", "0", false, false, true, {{"0", 0}}},
        ParseCase{"EmptyFields", ",,", false, false, true, {{"", {}}, {"", {}}, {"", {}}}},
        ParseCase{"SkipMnemonic", "IDN123,4", false, true, true, {{"123", 123}, {"4", 4}}},
        ParseCase{"OnlyMnemonic", "IDN", false, true, true, {{"", {}}}},
        ParseCase{"ShorterThanMnemonic", "ID", false, true, true, {{"", {}}}},
        ParseCase{"Wraps", "2500000000", false, false, true, {{"2500000000", wrapped}}},
        ParseCase{"WrapsNegative", "-2500000000", false, false, true, {{"-2500000000", -wrapped}}},
        ParseCase{"MinInt",
                  "-2147483648",
                  false,
                  false,
                  true,
                  {{"-2147483648", std::numeric_limits<qint32>::min()}}},
        ParseCase{"DisplayData",
                  "02020202020200000000",
                  true,
                  false,
                  true,
                  {{"02020202020200000000", static_cast<qint32>(0x00000000u)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Comms, FieldsBeyondTheTwentiethAreKeptButNotServed)
{
    QByteArray reply;
    // Builds "100,101,...,124", so the field at index i holds i + 100.
    for (int i = 0; i < 25; ++i)
        reply += (i ? "," : "") + QByteArray::number(i + 100);
    Tcommsobj p;
    ASSERT_TRUE(p.Parse(reply));
    // The count covers all 25 fields, so an index below FieldCount() is not always one that can be
    // read: 20 to 24 are refused.
    EXPECT_EQ(p.FieldCount(), 25);
    qint32 v = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(p.GetInteger(i, v, 0, 1000));
        EXPECT_EQ(v, i + 100);
    }
    QByteArray text = "keep";
    EXPECT_FALSE(p.GetInteger(20, v, 0, 1000));
    EXPECT_FALSE(p.GetText(20, text, 0, 100));
    EXPECT_EQ(text, "keep");
}

TEST(Comms, RangeChecksLeaveTheArgumentsAlone)
{
    Tcommsobj p;
    // The second field does not fit in 32 bits; it is read as text here, never as a number.
    ASSERT_TRUE(p.Parse("1000000,12345678901"));
    qint32 v = 5, d = 6;
    // 1000000 is one above the upper limit.
    EXPECT_FALSE(p.GetInteger(0, v, -99999, 999999, d));
    // Neither an index past the last field nor a negative one may touch v or d.
    EXPECT_FALSE(p.GetInteger(20, v, 0, 1, d));
    EXPECT_FALSE(p.GetInteger(-1, v, 0, 1, d));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(d, 6);
    // Both limits are inclusive, so a range of a single value accepts that value.
    EXPECT_TRUE(p.GetInteger(0, v, 1000000, 1000000));
    EXPECT_EQ(v, 1000000);

    QByteArray text = "old";
    EXPECT_FALSE(p.GetText(0, text, 12, 100)); // 7 characters
    EXPECT_FALSE(p.GetText(1, text, 0, 10));   // 11 characters
    EXPECT_FALSE(p.GetText(2, text, 0, 10));   // no such field
    EXPECT_EQ(text, "old");
    // The length limits are inclusive too: exactly 11 characters pass.
    EXPECT_TRUE(p.GetText(1, text, 11, 11));
    EXPECT_EQ(text, "12345678901");
}

TEST(Comms, ParseReplacesThePreviousContent)
{
    Tcommsobj p;
    ASSERT_TRUE(p.Parse("1,2,3,4"));
    ASSERT_TRUE(p.Parse("x"));
    // The shorter reply must leave nothing of the four earlier fields, neither in the count nor
    // behind index 1.
    EXPECT_EQ(p.FieldCount(), 1);
    qint32 v = 0;
    EXPECT_FALSE(p.GetInteger(1, v, 0, 10));
}

} // namespace
