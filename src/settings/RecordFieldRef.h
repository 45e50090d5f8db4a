#pragma once
// A record member named by an expression of r (the record) and n (the line's or the row's
// number); one expression serves both reading and writing the member. Used to build the
// tables that describe the settings record: undefine the macros after the table.
#include "SettingsCommandTable.h"
#include "SettingsRecord.h"

#include <type_traits>

#define KX_NUM(member)                                                                                       \
    SettingsCommandTable::NumberRef                                                                          \
    {                                                                                                        \
        [](const TdataM90& r, [[maybe_unused]] int n) -> qint32 { return (member); },                        \
            [](TdataM90& r, [[maybe_unused]] int n, qint32 v) {                                              \
                (member) = static_cast<std::remove_cvref_t<decltype((member))>>(v);                          \
            }                                                                                                \
    }
#define KX_TXT(member)                                                                                       \
    SettingsCommandTable::TextRef                                                                            \
    {                                                                                                        \
        [](const TdataM90& r, [[maybe_unused]] int n) -> const QByteArray& { return (member); },             \
            [](TdataM90& r, [[maybe_unused]] int n) -> QByteArray& { return (member); }                      \
    }
