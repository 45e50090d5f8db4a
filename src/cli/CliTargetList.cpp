/*
 * Turns the text of a target list into checked connect targets, and fills a unit's own values into
 * argument text. Parse splits the text into lines, TargetOfLine reduces each to one candidate, and
 * TCommandLine::ParseConnect accepts or refuses it, so a list follows the same syntax as
 * --connect. Fill passes each value through FileNamePart before it goes in, so a serial number or
 * name brings no path separator into the result.
 */
#include "CliTargetList.h"

#include "CliVerbs.h"
#include "CommandLine.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace CliTargetList
{
namespace
{

// --discover's table: the device's address first, its TCP port eighth.
constexpr int kAddressColumn = 0;
constexpr int kPortColumn = 7;
constexpr int kDiscoverColumns = 9;

QString TcpTarget(const QString& address, const QString& port)
{
    // The brackets keep an IPv6 address's own colons apart from the one before the port: ::1 with
    // port 4000 gives tcp:[::1]:4000.
    const QString host = address.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(address) : address;
    return QStringLiteral("tcp:%1:%2").arg(host, port.trimmed());
}

// The target a line names; empty for a line that names none (a comment, --discover's titles).
QString TargetOfLine(const QString& line)
{
    if (line.trimmed().startsWith(QLatin1Char('{'))) {
        const QJsonObject device = QJsonDocument::fromJson(line.trimmed().toUtf8()).object();
        if (device.contains(QLatin1String("ip")) && device.contains(QLatin1String("tcpport")))
            return TcpTarget(device.value(QLatin1String("ip")).toString(),
                             device.value(QLatin1String("tcpport")).toString());
        // An object without both keys, or text that is no valid JSON, goes back whole: it is not
        // empty, so Parse hands it to ParseConnect instead of skipping the line.
        return line.trimmed();
    }
    // Split untrimmed, since an empty cell at either end still counts towards the nine columns.
    const QStringList columns = line.split(QLatin1Char('\t'));
    if (columns.size() == kDiscoverColumns && columns[kAddressColumn] == QLatin1String("IP Address"))
        return {};
    if (columns.size() == kDiscoverColumns)
        return TcpTarget(columns[kAddressColumn], columns[kPortColumn]);
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    return (hash < 0 ? line : line.left(hash)).trimmed();
}

} // namespace

QStringList Parse(const QByteArray& text, const QString& name)
{
    QStringList targets;
    // "\r\n" stands first in the pattern so that a Windows line end counts as one break; as two it
    // would put the line numbers in the error out of step with the file.
    const QStringList lines =
        QString::fromLatin1(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString target = TargetOfLine(lines[i]);
        if (target.isEmpty())
            continue;
        QString error;
        if (!TCommandLine::ParseConnect(target, &error))
            throw TCliUsageError(QStringLiteral("%1:%2: expected a target (tcp:HOST:PORT, tcp:[IPV6]:PORT or "
                                                "serial:PORT[:BAUD]) or a line of --discover, not \"%3\"")
                                     .arg(name)
                                     .arg(i + 1)
                                     .arg(target.left(200)));
        // Compared as exact text: two spellings of the same unit stay two targets.
        if (!targets.contains(target))
            targets << target;
    }
    return targets;
}

bool HasTemplate(const QString& text)
{
    for (const char* name : {"{serial}", "{name}", "{target}", "{date}"})
        if (text.contains(QLatin1String(name)))
            return true;
    return false;
}

bool NeedsIdentity(const QString& text)
{
    return text.contains(QLatin1String("{serial}")) || text.contains(QLatin1String("{name}"));
}

QString Fill(QString text, const TNames& names)
{
    const std::pair<const char*, const std::optional<QString>*> values[] = {{"{serial}", &names.serial},
                                                                            {"{name}", &names.name},
                                                                            {"{target}", &names.target},
                                                                            {"{date}", &names.date}};
    // The keys are replaced one after another. A value cannot bring in a key for a later pass, as
    // FileNamePart turns braces into "_": a serial of "{name}" goes in as "_name_".
    for (const auto& [key, value] : values)
        if (value->has_value())
            text.replace(QLatin1String(key), FileNamePart(**value));
    return text;
}

QString FileNamePart(const QString& value)
{
    QString part;
    for (const QChar c : value) {
        // isLetterOrNumber() also accepts letters beyond ASCII, hence the limit of 128: "Wäge 1"
        // becomes "W_ge_1".
        const bool plain = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.') ||
                                                 c == QLatin1Char('-') || c == QLatin1Char('_'));
        part += plain ? c : QLatin1Char('_');
    }
    static const QRegularExpression dotsOnly(QStringLiteral("^\\.*$"));
    if (dotsOnly.match(part).hasMatch())
        return QStringLiteral("unknown");
    return part;
}

QString DateNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace CliTargetList
