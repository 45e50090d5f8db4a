// The list entries shared by the settings pages and the report: each list names every
// value its record field takes, with the texts exactly as the pages show them.
#include "Printers.h"
#include "SettingsLists.h"
#include "SettingsRecord.h"

#include <gtest/gtest.h>

namespace
{

using namespace SettingsLists;

TEST(SettingsLists, SizesMatchTheValuesOfTheirFields)
{
    // KeyModes and KeyFunctions depend on the key, so one call is not enough to cover them:
    // KeyModes(4) has 2 entries where KeyModes(0) to KeyModes(3) have 3.
    const std::pair<const Entries*, int> lists[] = {
        {&WeighMode(), 4},         {&OperatingMode(), 2},  {&Units(), 5},        {&Average(), 15},
        {&AntiJitter(), 3},        {&SyncFilter(), 9},     {&Motion(), 13},      {&ZeroTracking(), 13},
        {&ZeroRange(), 4},         {&AutoZero(), 2},       {&Buzzer(), 2},       {&KeyModes(0), 3},
        {&KeyModes(1), 3},         {&KeyModes(2), 3},      {&KeyModes(3), 3},    {&KeyModes(4), 2},
        {&KeyFunctions(0), 11},    {&KeyFunctions(8), 18}, {&SetpointType(), 6}, {&SetpointSource(), 2},
        {&SetpointDirection(), 2}, {&SetpointLogic(), 2},  {&SetpointLock(), 2}, {&SetpointAlarm(), 5},
        {&EthDhcp(), 2},           {&PortUse(), 6},        {&Baud(), 10},        {&Parity(), 3},
        {&DataBits(), 2},          {&StopBits(), 2},       {&Termination(), 2},  {&Dtr(), 2},
        {&Hardware(), 2},          {&PrintMode(), 8},      {&AutoType(), 5},     {&AutoSource(), 4},
        {&Resolution(), 7},
    };
    // The pointer does not say which list failed, so the message prints its first entry; value(0)
    // gives an empty text on an empty list, where an index would be out of range.
    for (const auto& [list, size] : lists)
        EXPECT_EQ(list->size(), size) << list->value(0).toStdString();
    // Entry i of one list belongs to entry i of the other, so their lengths must agree.
    EXPECT_EQ(SyncFilterValues().size(), SyncFilter().size());
}

TEST(SettingsLists, EntriesThatAreEasyToGetWrong)
{
    // The trailing space is part of the text.
    EXPECT_EQ(Baud()[0], "300 baud ");
    EXPECT_EQ(Baud()[5], "9600 baud");
    EXPECT_EQ(KeyModes(2)[2], "");
    EXPECT_EQ(Units()[TdataM90().Units], "kg");
    EXPECT_EQ(ZeroRange()[TdataM90().ZeroRange], "-1% to 3%");
    EXPECT_EQ(KeyFunctions(0)[3], "Memory - (Undo)");
    EXPECT_EQ(KeyFunctions(1)[15], "Thumbwheel");
    // Text and number differ here: entry 1 shows 12.5 but its value is the whole number 12.
    EXPECT_EQ(SyncFilter()[1], "12.5");
    EXPECT_EQ(SyncFilterValues()[1], 12);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Resolution()[i], QByteArray::number(CountByTable[i]));
    // The index is the number of digits after the separator: entry 2 is "1234 , 56".
    EXPECT_EQ(DecimalPoint(','),
              (Entries{"123456", "12345 , 6", "1234 , 56", "123 , 456", "12 , 3456", "1 , 23456"}));
    // The entries run from 0 to 5, so 7 and -1 both fall outside and give an empty text.
    EXPECT_EQ(Entry(SetpointType(), 7), "");
    EXPECT_EQ(Entry(SetpointType(), -1), "");
    EXPECT_EQ(Entry(SetpointType(), 5), "Net");
}

} // namespace
