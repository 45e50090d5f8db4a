#include "SettingsIdentity.h"

#include "SettingsCommandTable.h"
#include "SettingsRecord.h"

#include <functional>

namespace SettingsIdentity
{
namespace
{

using namespace SettingsCommandTable;

// Every identity field with the number of its line.
void ForEachIdentityField(const std::function<void(const Field&, int)>& visit)
{
    for (const Command& command : Commands()) {
        const int first = command.selected ? command.firstN : 0;
        const int last = command.selected ? command.lastN : 0;
        for (const Field& field : command.fields) {
            if (!field.identity)
                continue;
            for (int n = first; n <= last; ++n)
                visit(field, n);
        }
    }
}

bool SameValue(const Field& field, int n, const TdataM90& a, const TdataM90& b)
{
    return field.isText() ? field.text.get(a, n) == field.text.get(b, n)
                          : field.number.get(a, n) == field.number.get(b, n);
}

} // namespace

void Keep(TdataM90& record, const TdataM90& unit)
{
    ForEachIdentityField([&](const Field& field, int n) {
        if (field.isText())
            field.text.ref(record, n) = field.text.get(unit, n);
        else
            field.number.set(record, n, field.number.get(unit, n));
    });
}

bool Differs(const TdataM90& a, const TdataM90& b)
{
    bool differs = false;
    ForEachIdentityField([&](const Field& field, int n) { differs = differs || !SameValue(field, n, a, b); });
    return differs;
}

QString Names()
{
    return QStringLiteral("unit name, address, DHCP, IP address, mask, gateway, host name");
}

} // namespace SettingsIdentity
