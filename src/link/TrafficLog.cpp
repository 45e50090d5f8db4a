/*
 * Writes time-stamped lines to an optional log file, fed by two signals of the link. Attach
 * connects the link's messages for the life of the log, while its traffic is connected only once
 * both a link and an open file exist. Attach and StartTrafficLog may therefore come in either
 * order, since each ends by trying that connection. Both kinds of line pass through WriteLogLine,
 * which drops them while no file is open.
 */
#include "TrafficLog.h"

#include "Clock.h"
#include "CommandLink.h"
#include "DialogService.h"

#include <QFile>

namespace
{

// ExistingOnly makes the open fail for a missing file, which is how StartTrafficLog learns that it
// may have to create one.
constexpr QIODevice::OpenMode ExistingForAppend =
    QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly | QIODevice::Unbuffered;

} // namespace

TTrafficLog::TTrafficLog() = default;

TTrafficLog::~TTrafficLog()
{
    StopTrafficLog();
}

void TTrafficLog::StartTrafficLog(const QString& fileName)
{
    if (FFile)
        return;
    auto file = std::make_unique<QFile>(fileName);
    bool created = false;
    if (!file->open(ExistingForAppend)) {
        // Creating never truncates: a file that exists but would not open keeps its lines.
        const bool existed = QFile::exists(fileName);
        // Existence had to be read before this point, because a successful open here creates the
        // file and the answer would then be yes in either case.
        QFile creator(fileName);
        const bool made = creator.open(QIODevice::WriteOnly | QIODevice::Append);
        creator.close();
        if (!made || !file->open(ExistingForAppend)) {
            // If the creator could open the file, the failure came from the second attempt, so the
            // reason is taken from the object that failed last.
            const QString reason = made ? file->errorString() : creator.errorString();
            kx::dialogs().showMessage(
                QStringLiteral("Log file %1 cannot be opened (%2)").arg(fileName, reason));
            return;
        }
        created = !existed;
    }
    FFile = std::move(file);
    // FFile must be set by now: ListenToTraffic returns without connecting while no file is open.
    ListenToTraffic();
    if (created)
        WriteLogLine("CommsLoggingInit: Log file created");
    WriteLogLine("CommsLoggingInit: Logging started");
}

void TTrafficLog::StopTrafficLog()
{
    if (!FFile)
        return;
    // The closing line has to go out before the file is released, as WriteLogLine skips everything
    // after that.
    WriteLogLine("CommsLoggingDestroy: Logging stopped");
    QObject::disconnect(FTraffic);
    FTraffic = {};
    FFile->close();
    FFile.reset();
}

// One write call per line, unbuffered, so a reader (or a crash) sees whole lines at once.
void TTrafficLog::WriteLogLine(const QByteArray& message)
{
    if (FFile)
        FFile->write(FormatLine(kx::clock().now(), message));
}

void TTrafficLog::LogTraffic(const QByteArray& source, const QByteArray& direction, const QByteArray& data)
{
    if (FFile)
        WriteLogLine(source + ' ' + direction + ": " + EscapeTraffic(data));
}

QByteArray TTrafficLog::EscapeTraffic(const QByteArray& data)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(data.size());
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126) {
            escaped += c;
        } else {
            // The high half of the byte gives the first digit and the low half the second: STX,
            // byte 2, becomes \x02, and byte 171 becomes \xAB.
            const char code[] = {'\\', 'x', hex[byte >> 4], hex[byte & 0x0F]};
            // The array has no terminating zero, so its size of four is passed along.
            escaped.append(code, sizeof code);
        }
    }
    return escaped;
}

QByteArray TTrafficLog::FormatLine(const QDateTime& time, const QByteArray& message)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1() + ": " + message + "\r\n";
}

void TTrafficLog::Attach(TCommandLink& link)
{
    FLink = &link;
    QObject::connect(&link, &TCommandLink::LogMessage, &FSubscriptions,
                     [this](const QByteArray& message) { WriteLogLine(message); });
    ListenToTraffic();
}

// The link's traffic is taken only while a log is open: the link makes no copy of the bytes
// for a log when nobody takes them.
void TTrafficLog::ListenToTraffic()
{
    // The check of FTraffic keeps a second call from connecting again, which would log each piece
    // of traffic twice.
    if (!FLink || !FFile || FTraffic)
        return;
    FTraffic = QObject::connect(
        FLink, &TCommandLink::Traffic, &FSubscriptions,
        [this](const QByteArray& direction, const QByteArray& data) { LogTraffic({}, direction, data); });
}
