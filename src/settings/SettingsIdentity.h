#pragma once
// The settings that make a unit itself (its name, address and network identity, marked in the
// settings command table), and the serial number a settings file was saved from, so that a
// file written to another unit can leave that unit's identity as it is.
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

// The lines a settings file is saved with: the record's setting commands and, when the
// record knows its unit's serial number, a last line naming it, which reading skips.
QList<QByteArray> FileLines(const TdataM90& record);
// The serial number a file was saved from; none when its lines do not say.
std::optional<QByteArray> FileSerial(const QList<QByteArray>& lines);
// Whether a file of that serial number, written to the unit of serial unitSerial, comes from
// another unit: a file that does not say counts as another unit's.
bool FromAnotherUnit(const std::optional<QByteArray>& fileSerial, const QByteArray& unitSerial);

} // namespace SettingsIdentity
