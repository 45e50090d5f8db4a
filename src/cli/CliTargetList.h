#pragma once
// What a run across many indicators starts from: the list of connect targets (a file of
// targets, or what --discover printed, piped in) and the output names that take each unit's
// own values ({serial}, {name}, {target}, {date}).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace CliTargetList
{

// The targets of a targets file, in order and each once: one --connect target a line
// (tcp:HOST:PORT, tcp:[IPV6]:PORT, serial:PORT[:BAUD]), "#" to the end of a line a comment,
// blank lines skipped. The lines --discover prints are taken as they are: its title line is
// skipped and each device line (a table line or a --json object) is the device's address and
// TCP port. Throws TCliUsageError naming the line (name:line) of anything else.
QStringList Parse(const QByteArray& text, const QString& name);

// The values a name template is filled with; a template without its value stays as it is.
struct TNames {
    std::optional<QString> serial;
    std::optional<QString> name;
    std::optional<QString> target;
    std::optional<QString> date;
};

// Whether text holds any of the templates, or one of {serial} and {name}, which only the
// indicator can tell.
bool HasTemplate(const QString& text);
bool NeedsIdentity(const QString& text);
// text with every template that names has a value for replaced; the others stay.
QString Fill(QString text, const TNames& names);
// A value made safe as one part of a file name: letters, digits, ".", "-" and "_" stay,
// every other character becomes "_", and a value of none but dots (".", "..") or an empty one
// becomes "unknown"; an indicator's texts can never reach outside the folder meant.
QString FileNamePart(const QString& value);
// The date and time of now as {date} gives it: 20261230-151230.
QString DateNow();

} // namespace CliTargetList
