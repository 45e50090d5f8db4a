#pragma once
// The traffic log: an optional text file of every byte sent to and received from the
// indicator and of a few connection events, one time-stamped line each, for diagnosing
// a link. One for the whole program, owned by the main window.
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QFile;
class TCommandLink;

class TTrafficLog
{
public:
    TTrafficLog();
    ~TTrafficLog(); // stops the log
    TTrafficLog(const TTrafficLog&) = delete;
    TTrafficLog& operator=(const TTrafficLog&) = delete;

    // Opens (appends to) or creates the file; nothing when a log is open already.
    // A file that cannot be opened is reported in a message box and leaves the log closed.
    void StartTrafficLog(const QString& fileName);
    void StopTrafficLog();
    bool IsOpen() const { return FFile != nullptr; }

    // One time-stamped line; skipped while no log is open.
    void WriteLogLine(const QByteArray& message);
    // One traffic line: source (the program passes it empty), "in" or "out", the data escaped.
    void LogTraffic(const QByteArray& source, const QByteArray& direction, const QByteArray& data);

    // Bytes below 32 or above 126 as \xHH, every other byte as it is.
    static QByteArray EscapeTraffic(const QByteArray& data);
    // "yyyy-mm-dd hh:mm:ss.zzz: message" with CR LF.
    static QByteArray FormatLine(const QDateTime& time, const QByteArray& message);

    // Makes this log the receiver of the link's traffic and log lines, for as long as both live.
    void Attach(TCommandLink& link);

private:
    void ListenToTraffic();

    std::unique_ptr<QFile> FFile;
    QPointer<TCommandLink> FLink;
    QMetaObject::Connection FTraffic;
    QObject FSubscriptions; // the context of the link's connections: they end with the log
};
