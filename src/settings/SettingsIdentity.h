#pragma once
// The settings that make a unit itself (its name, address and network identity, marked in the
// settings command table), so that a file written to another unit can leave that unit's
// identity as it is.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class TdataM90;

namespace SettingsIdentity
{

// Puts the identity settings of unit into record: a write of record then leaves them as the
// unit has them.
void Keep(TdataM90& record, const TdataM90& unit);
// Whether the identity settings of the two records differ.
bool Differs(const TdataM90& a, const TdataM90& b);
// "unit name, address, DHCP, IP address, mask, gateway, host name": for questions and help.
QString Names();

} // namespace SettingsIdentity
