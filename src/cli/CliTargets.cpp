/*
 * Runs one command line against many targets by starting this same program once for each, and
 * holds what such a child process does. RunTargets gathers the targets, RunAll keeps a limited
 * number of TTargetProcess objects going under one event loop, and Summary and WriteInventoryCsv
 * present the results. Parent and child share the environment variable ReportVariable, which names
 * a file: RunVerb in the child writes the unit's identity there, and the parent reads it once the
 * child has ended. The parent fills {target} and {date}; the child fills {serial} and {name}, for
 * which it must connect first.
 */
#include "CliTargets.h"

#include "CEVersionInfo.h"
#include "CliRunner.h"
#include "CliTargetList.h"
#include "CliVerbs.h"
#include "CommandLine.h"
#include "CommandLink.h"
#include "CommandTable.h"
#include "DiscoverRun.h"
#include "Instrument.h"
#include "NetInterfaces.h"
#include "QuitSignals.h"
#include "SaveFile.h"
#include "comms.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <deque>
#include <memory>

namespace CliTargets
{
namespace
{

// The options that belong to the run across targets, not to each target's process.
const QStringList kRunnerOptions = {QStringLiteral("targets"), QStringLiteral("jobs"),
                                    QStringLiteral("json")};
// The options whose value may follow as an argument of its own, which TargetArguments must then
// drop too. "json" is a bare switch, so the argument after it stays.
const QStringList kRunnerValueOptions = {QStringLiteral("targets"), QStringLiteral("jobs")};

// Neither a targets file nor a settings file piped in is anywhere near this.
constexpr qint64 kMaxInput = 16 * 1024 * 1024;

QByteArray ReadStandardInput()
{
    return CliReadStandardInput(kMaxInput,
                                QStringLiteral("Standard input is larger than %1 bytes").arg(kMaxInput));
}

QByteArray ReadTargetsFile(const QString& path)
{
    if (path == QLatin1String("-"))
        return ReadStandardInput();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kx::ViewerError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // Checked before readAll(), so a file over the limit is refused without being loaded.
    if (file.size() > kMaxInput)
        throw kx::ViewerError(QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxInput));
    return file.readAll();
}

// The arguments every target's process gets: this run's, less its own options.
QStringList TargetArguments(const QStringList& arguments)
{
    QStringList kept;
    // Starts at 1, as the program's path is given to QProcess::start separately.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) { // the rest are values, never options
            kept << arguments.mid(i);
            break;
        }
        // The name is what stands between "--" and a "=", so "--jobs=4" and "--jobs 4" both give
        // "jobs". An argument without the dashes gives an empty name and is kept.
        const QString name =
            a.startsWith(QLatin1String("--")) ? a.mid(2).section(QLatin1Char('='), 0, 0) : QString();
        if (!kRunnerOptions.contains(name)) {
            kept << a;
            continue;
        }
        // For "--jobs 4 --yes" this steps on to "4", and the loop's own step then goes to "--yes".
        // In the form "--jobs=4" the value went with the argument, and another step would lose the
        // one after it.
        if (kRunnerValueOptions.contains(name) && !a.contains(QLatin1Char('=')))
            ++i; // its value
    }
    return kept;
}

// The units --discover finds, as targets.
QStringList DiscoveredTargets(QTextStream& progress)
{
    TDiscoverOptions options;
    options.OnSend = [&progress](const TDeviceDiscovery::TTarget& target) {
        progress << "Asking " << target.Remote << " from " << target.Local << Qt::endl;
    };
    QByteArray lines;
    for (const TQuorvikDevice& device : DiscoverDevices(options, NetInterfaces::System()))
        lines += "tcp:" + device.IPAddress + ':' + device.TCPPort + '\n';
    // Parse gives discovered units the same check as a targets file, and drops a unit that was
    // listed twice with the same address and port.
    return CliTargetList::Parse(lines, QStringLiteral("discovery"));
}

// One target's process.
class TTargetProcess
{
public:
    TTargetProcess(const QString& target, const QString& reportPath) : FReportPath(reportPath)
    {
        result.target = target;
    }
    // A process still running when the run goes (an error on the way) is ended without telling
    // a run that is no more.
    ~TTargetProcess() { QObject::disconnect(&FProcess, nullptr, nullptr, nullptr); }
    // The slots connected in Start hold this, so the object must stay at one address; RunAll
    // therefore keeps each behind a unique_ptr.
    TTargetProcess(const TTargetProcess&) = delete;
    TTargetProcess& operator=(const TTargetProcess&) = delete;

    // Its standard error goes on to err, line by line, after the target.
    void Start(const QStringList& arguments, const QByteArray& input, QTextStream& err,
               const std::function<void()>& finished)
    {
        // The child inherits the whole environment and the path of its report. The variable also
        // tells RunTargets in the child to refuse a run of its own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(ReportVariable), FReportPath);
        FProcess.setProcessEnvironment(env);
        // All slots are connected before start(), which may report a failed start before it
        // returns.
        QObject::connect(&FProcess, &QProcess::readyReadStandardOutput, &FProcess,
                         [this] { result.output += FProcess.readAllStandardOutput(); });
        QObject::connect(&FProcess, &QProcess::readyReadStandardError, &FProcess,
                         [this, &err] { PassOnProgress(err, false); });
        // finished is copied into the lambda because the caller's function object may be gone by
        // the time the process ends. err is held by reference and must outlive the process.
        QObject::connect(&FProcess, &QProcess::finished, &FProcess, [this, &err, finished] {
            Ended(err);
            finished();
        });
        QObject::connect(&FProcess, &QProcess::errorOccurred, &FProcess,
                         [this, &err, finished](QProcess::ProcessError e) {
                             // Qt emits no finished() for a process that failed to start, so that
                             // end is handled here. A crash raises both signals, and acting on it
                             // here as well would count the process twice in RunAll.
                             if (e != QProcess::FailedToStart)
                                 return;
                             FLastLine = QStringLiteral("could not start: %1").arg(FProcess.errorString());
                             Ended(err);
                             finished();
                         });
        // --connect goes in front of the other arguments, because after a "--" among them it would
        // be taken for a value.
        FProcess.start(QCoreApplication::applicationFilePath(),
                       QStringList{QStringLiteral("--connect"), result.target} + arguments);
        // Closing the channel takes effect once the input is written. A child that reads standard
        // input then sees its end instead of waiting for more; with no input it sees the end at
        // once.
        FProcess.write(input);
        FProcess.closeWriteChannel();
    }

    // The run was stopped: a process still running is ended, and said to be.
    void Kill()
    {
        // Tells an end caused by this call from a crash, which Ended words differently. A process
        // that is no longer running keeps the result it has.
        FKilled = FProcess.state() != QProcess::NotRunning;
        FProcess.kill();
    }

    // Filled in stages: the target when constructed, the output while the process runs, and the
    // rest in Ended. For a process that was never started, RunAll sets the code and message.
    TTargetResult result;

private:
    // Every line the process writes on standard error goes on, after the target.
    void PassOnProgress(QTextStream& err, bool all)
    {
        // Data comes in pieces that need not end at a line break, so FErr keeps the unfinished
        // rest: "Conn" passes on nothing, and "ected\n" after it passes on "Connected". Decoding
        // whole lines also keeps a multibyte character from being cut in two.
        FErr += FProcess.readAllStandardError();
        qsizetype end;
        // With all set, at the process's end, a last line without a line break is passed on too;
        // indexOf() then gives -1 and the whole buffer is taken.
        while ((end = FErr.indexOf('\n')) >= 0 || (all && !FErr.isEmpty())) {
            const QString line = QString::fromLocal8Bit(end >= 0 ? FErr.left(end) : FErr).trimmed();
            FErr.remove(0, end >= 0 ? end + 1 : FErr.size());
            if (line.isEmpty())
                continue;
            FLastLine = line;
            err << result.target << ": " << line << Qt::endl;
        }
    }

    // Collects what is left in both pipes before judging the outcome. Standard error has to be
    // emptied before the message is chosen, as its last line may become the message.
    void Ended(QTextStream& err)
    {
        PassOnProgress(err, true);
        result.output += FProcess.readAllStandardOutput();
        // exitStatus() alone is not enough: it says NormalExit for a process that never started.
        const bool normal =
            FProcess.exitStatus() == QProcess::NormalExit && FProcess.error() != QProcess::FailedToStart;
        // A crash, a kill and a failed start all become -1, which Result() shows as "crashed"; the
        // message tells them apart.
        result.code = normal ? FProcess.exitCode() : -1;
        ReadReport();
        // A success is described by the last line of its output. A failed start reaches the last
        // branch, where FLastLine holds the text set by the errorOccurred slot.
        if (result.code == 0)
            result.message = LastLine(result.output);
        else if (!normal && FKilled)
            result.message = QStringLiteral("ended: the run was stopped");
        else if (!normal && FProcess.error() != QProcess::FailedToStart)
            result.message = QStringLiteral("the process ended abnormally: %1").arg(FProcess.errorString());
        else
            result.message = FLastLine; // its one-line failure
    }

    // The lines are serial, name and version, in the order WriteReport writes them. Without a file
    // the three fields stay empty, as when the child could not connect; value() does the same for
    // a line that is not there.
    void ReadReport()
    {
        QFile report(FReportPath);
        if (!report.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> lines = report.readAll().split('\n');
        result.serial = QString::fromLatin1(lines.value(0));
        result.name = QString::fromLatin1(lines.value(1));
        result.version = QString::fromLatin1(lines.value(2));
    }

    static QString LastLine(const QByteArray& output)
    {
        // Trimmed before the split, as otherwise the line break at the end of the output would
        // leave an empty last line.
        const QList<QByteArray> lines = output.trimmed().split('\n');
        return QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.last().trimmed());
    }

    QString FReportPath;
    QProcess FProcess;
    QByteArray FErr;
    QString FLastLine; // the last line on standard error: the one-line failure
    bool FKilled = false;
};

// Runs the processes, at most jobs at once, until every one has ended.
std::vector<TTargetResult> RunAll(const QStringList& targets, const QStringList& arguments,
                                  const QByteArray& input, int jobs, const QString& reportFolder,
                                  QTextStream& err, QTextStream& progress)
{
    const QString date = CliTargetList::DateNow(); // one for the whole run
    std::vector<std::unique_ptr<TTargetProcess>> processes;
    for (qsizetype i = 0; i < targets.size(); ++i)
        processes.push_back(
            std::make_unique<TTargetProcess>(targets[i], QStringLiteral("%1/%2").arg(reportFolder).arg(i)));
    QEventLoop loop;
    // next - ended is the number running now: with jobs at 4, next at 6 and ended at 2, no other
    // starts until one ends.
    std::size_t next = 0, ended = 0; // started, and ended of those
    bool stopped = false;
    // No target after those started runs; the results say why.
    const auto startNoMore = [&](const QString& why) {
        // Only the entries from next on are marked, so processes already started keep the result
        // they end with.
        stopped = true;
        for (std::size_t i = next; i < processes.size(); ++i) {
            processes[i]->result.code = TTargetResult::NotRun;
            processes[i]->result.message = why;
        }
    };
    // Fills the free places. It is called once directly, then through the event loop after an end,
    // as long as the run is not stopped.
    std::function<void()> startNext = [&] {
        while (!stopped && next < processes.size() && next - ended < std::size_t(jobs)) {
            TTargetProcess& process = *processes[next++];
            CliTargetList::TNames names;
            names.target = process.result.target;
            names.date = date;
            QStringList filled;
            for (const QString& a : arguments)
                filled << CliTargetList::Fill(a, names);
            // Runs once for each started process, whether it ended or failed to start. The
            // counters and startNext are held by reference, which holds because the loop runs
            // within RunAll.
            process.Start(filled, input, err, [&, p = &process] {
                ++ended;
                progress << p->result.target << ": " << p->result.Result()
                         << QStringLiteral(" (%1 of %2 done)").arg(ended).arg(processes.size()) << Qt::endl;
                // The options are every target's: refused for one, they are refused for all,
                // and no more indicators are connected to for nothing.
                if (p->result.code == TTargetResult::Usage && !stopped)
                    startNoMore(
                        QStringLiteral("not run: the options were refused (%1)").arg(p->result.message));
                // The loop is left only when nothing runs any more: with 5 targets and a stop
                // after 3 starts, that is at the third end. Otherwise the next start is queued, so
                // that it does not happen inside the signal of the process that ended, and
                // immediate start failures do not nest one call in another.
                if (ended == next && (stopped || next == processes.size()))
                    loop.quit();
                else if (!stopped)
                    QMetaObject::invokeMethod(&loop, startNext, Qt::QueuedConnection);
            });
        }
    };
    // A Ctrl+C or a kill ends every process still running and starts no other; the results
    // say so.
    const TQuitSignals quit([&] {
        // Only the first next processes were started. Kill does not wait for the end, so each one
        // still reports through its finished slot, and the last of these leaves the loop.
        for (std::size_t i = 0; i < next; ++i)
            processes[i]->Kill();
        startNoMore(QStringLiteral("not run: the run was stopped"));
        // With nothing running, no finished slot is left to leave the loop, so it is done here.
        if (ended == next)
            loop.quit();
    });
    startNext();
    // If every start failed at once, all ends are already counted, and a quit() made before exec()
    // would not end it.
    if (ended < processes.size())
        loop.exec();
    // Results follow the order of the targets, not the order in which the processes ended.
    std::vector<TTargetResult> results;
    for (const auto& process : processes)
        results.push_back(process->result);
    return results;
}

// Each field is quoted, so commas and line breaks in it do not split the row, and quotes inside
// are doubled: a "b" becomes "a ""b""". A leading "=" gets an apostrophe before it, so =1+1
// becomes "'=1+1".
QString CsvField(const QString& value)
{
    QString text = value;
    // A spreadsheet would run a text that starts like a formula (a unit named "=cmd|...").
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

void WriteInventoryCsv(const QString& folder, const std::vector<TTargetResult>& results)
{
    QStringList lines{QStringLiteral("target,serial,name,version,result,message,folder")};
    for (const TTargetResult& r : results) {
        // FileNamePart is also what Fill applies to {serial}, so this column matches a folder
        // named by that template. A unit that did not succeed gets an empty field, while a success
        // without a serial gets "unknown".
        const QString unitFolder = r.code == 0 ? CliTargetList::FileNamePart(r.serial) : QString();
        lines << QStringList{CsvField(r.target),  CsvField(r.serial),   CsvField(r.name),
                             CsvField(r.version), CsvField(r.Result()), CsvField(r.message),
                             CsvField(unitFolder)}
                     .join(QLatin1Char(','));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("inventory.csv"));
    QString error;
    // join() puts line ends only between the rows, so the last row gets its own here.
    if (!kx::WriteFileReplacing(path, (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8(),
                                &error))
        throw kx::ViewerError(error);
}

namespace
{

int RunTargets(const TCommandLine& line, QTextStream& out, QTextStream& err, QTextStream& progress)
{
    // A target's own process never starts a run of its own: no target list could grow so.
    if (!qEnvironmentVariableIsEmpty(ReportVariable))
        throw TCliUsageError(QStringLiteral("A run across targets cannot start another one"));
    // Taken from the arguments as typed, so that {serial} and {name} reach the child unfilled and
    // "-" can be looked for below.
    const QStringList arguments = TargetArguments(QCoreApplication::arguments());
    const bool inventory = line.verb->name == QLatin1String("inventory");
    // Standard input can be read only once, so it cannot give both the targets and what the
    // children read.
    if (line.targetsFile == QLatin1String("-") && arguments.contains(QLatin1String("-")))
        throw TCliUsageError(QStringLiteral("--targets -: standard input already carries the targets"));
    const QStringList targets =
        line.targetsFile.isEmpty()
            ? DiscoveredTargets(progress)
            : CliTargetList::Parse(ReadTargetsFile(line.targetsFile), line.targetsFile == QLatin1String("-")
                                                                          ? QStringLiteral("standard input")
                                                                          : line.targetsFile);
    if (targets.isEmpty())
        throw kx::ViewerError(line.targetsFile.isEmpty()
                                  ? QStringLiteral("No indicator answered the discovery")
                                  : QStringLiteral("No targets in %1").arg(line.targetsFile));
    // What a target reads from standard input ("--write-settings -") every target reads.
    const QByteArray input = arguments.contains(QLatin1String("-")) ? ReadStandardInput() : QByteArray();
    // Made before any process starts, so a folder that cannot be made costs no connection.
    // mkpath() also succeeds when the folder is already there.
    if (inventory && !QDir().mkpath(line.Parser().value(QStringLiteral("inventory"))))
        throw kx::ViewerError(QStringLiteral("Cannot make the folder %1")
                                  .arg(line.Parser().value(QStringLiteral("inventory"))));
    // Holds one report file per target, named 0, 1, 2 and so on. The folder is removed when this
    // object goes, so it must outlive RunAll, where children write the files and the parent reads
    // them.
    QTemporaryDir reports;
    if (!reports.isValid())
        throw kx::ViewerError(
            QStringLiteral("Cannot make a temporary folder: %1").arg(reports.errorString()));
    progress << "Running --" << line.verb->name << " against " << targets.size() << " targets, " << line.jobs
             << " at once" << Qt::endl;
    const std::vector<TTargetResult> results =
        RunAll(targets, arguments, input, line.jobs, reports.path(), err, progress);
    // Written and flushed before the inventory, so the results are out even if writing the CSV
    // file throws.
    out << QString::fromUtf8(Summary(results, line.json));
    out.flush();
    if (inventory)
        WriteInventoryCsv(line.Parser().value(QStringLiteral("inventory")), results);
    bool usage = false, allOk = true;
    for (const TTargetResult& r : results) {
        allOk = allOk && r.code == 0;
        usage = usage || r.code == TTargetResult::Usage;
    }
    // One refused command line outweighs other failures: results of ok, crashed and usage give 2,
    // while ok and crashed give 1.
    return allOk ? 0 : usage ? 2 : 1;
}

// Asks the indicator who it is: its name, serial number and version from "IDN?".
struct TUnitIdentity {
    QByteArray name, serial, version;
};

TUnitIdentity AskIdentity(TCommandLink& link)
{
    QByteArray reply;
    // Keeps the reply for parsing after the transaction. A reply of "?" passes false to
    // EndTransaction, any other passes true.
    const auto acceptor = [&](const QByteArray& text) {
        reply = text;
        link.EndTransaction(text != "?");
    };
    // A failed transaction leaves by exception, so the caller never gets an identity that was not
    // answered.
    if (!link.Transact(kx::Query(kx::Cmd::IDN), false, acceptor))
        throw kx::ViewerError(TCliContext::FailureText(link));
    Tcommsobj fields;
    fields.Parse(reply);
    TUnitIdentity unit;
    // The reply carries name, serial and version in this order, while the report file starts with
    // the serial.
    fields.GetText(0, unit.name, 0, 64);
    fields.GetText(1, unit.serial, 1, 64);
    fields.GetText(2, unit.version, 1, 64);
    return unit;
}

// ReadReport relies on this line order. If the file cannot be opened the verb still runs, and the
// parent shows the unit without its identity.
void WriteReport(const QString& path, const TUnitIdentity& unit)
{
    QFile report(path);
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        report.write(unit.serial + '\n' + unit.name + '\n' + unit.version + '\n');
}

} // namespace

// -1 and NotRun are set by the parent itself; the other codes are what the child exited with, and
// those without a case of their own, such as 1, read "failed".
QString TTargetResult::Result() const
{
    switch (code) {
    case 0:
        return QStringLiteral("ok");
    case Usage:
        return QStringLiteral("usage");
    case -1:
        return QStringLiteral("crashed");
    case NotRun:
        return QStringLiteral("not run");
    default:
        return QStringLiteral("failed");
    }
}

// With json, gives one compact object per line rather than an array, so it can be read line by
// line; only this form carries a child's whole output. Otherwise it is a table with a title line.
QByteArray Summary(const std::vector<TTargetResult>& results, bool json)
{
    QByteArray text;
    if (!json)
        text = "target\tserial\tresult\tmessage\n";
    for (const TTargetResult& r : results) {
        if (json) {
            const QJsonObject object{{QStringLiteral("target"), r.target},
                                     {QStringLiteral("serial"), r.serial},
                                     {QStringLiteral("name"), r.name},
                                     {QStringLiteral("version"), r.version},
                                     {QStringLiteral("result"), r.Result()},
                                     {QStringLiteral("exit"), r.code},
                                     {QStringLiteral("message"), r.message},
                                     {QStringLiteral("output"), QString::fromLocal8Bit(r.output)}};
            text += QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
            continue;
        }
        QString message = r.message;
        // A tab in the message would add a column to the row.
        message.replace(QLatin1Char('\t'), QLatin1Char(' '));
        text +=
            QStringList{r.target, r.serial.isEmpty() ? QStringLiteral("-") : r.serial, r.Result(), message}
                .join(QLatin1Char('\t'))
                .toUtf8() +
            '\n';
    }
    return text;
}

int Run(int& argc, char** argv, const TCommandLine& line)
{
    // Comes first, as the arguments, the child processes and the event loop all need it. It keeps
    // a reference to argc, which is why Run takes argc by reference.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KX7300 Viewer"));
    QCoreApplication::setApplicationVersion(TCEVersionInfo().FileVersion());
    TCliOutput out;
    QTextStream err(stderr);
    // Under --quiet the progress goes into this string, which is never read, so the code that
    // reports needs no check of its own. Failures still go to err.
    QString nowhere;
    QTextStream silent(&nowhere);
    int code = 1;
    std::optional<TCliFailure> failure =
        CliFailureOf([&] { code = RunTargets(line, out.Stream(), err, line.quiet ? silent : err); });
    // Finish() is called after a failure too, but its own failure counts only when there was none
    // before, so the first cause is the one reported.
    if (const std::optional<TCliFailure> unwritten = out.Finish(); !failure && unwritten)
        failure = unwritten;
    if (failure) {
        err << failure->text << Qt::endl;
        return failure->code;
    }
    return code;
}

// Runs the verb for a single target. With no template and no report asked for, it runs at once on
// the context given; otherwise the arguments are filled and parsed again, because line was parsed
// with the templates still in it.
int RunVerb(TCliContext& context, const TCommandLine& line)
{
    const QStringList arguments = QCoreApplication::arguments();
    const QString reportPath = qEnvironmentVariable(ReportVariable);
    // A report path alone is enough to ask for the identity, so the parent learns which unit it
    // was even when no argument uses {serial} or {name}.
    bool identity = !reportPath.isEmpty(), templates = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        identity = identity || CliTargetList::NeedsIdentity(arguments[i]);
        templates = templates || CliTargetList::HasTemplate(arguments[i]);
    }
    if (!identity && !templates)
        return line.verb->run(context);
    CliTargetList::TNames names;
    // In a child of RunAll both templates were already replaced by the parent, with one date for
    // the whole run. These values serve a program started directly.
    names.target = line.Parser().value(QStringLiteral("connect"));
    names.date = CliTargetList::DateNow();
    if (identity) {
        // The identity can be asked only over an open connection. Without one, neither the report
        // is written nor the verb run.
        if (!context.Connect())
            return 1;
        const TUnitIdentity unit = AskIdentity(context.instrument.Link());
        // Written before the verb runs, so the parent can name the unit even if the verb then
        // fails.
        if (!reportPath.isEmpty())
            WriteReport(reportPath, unit);
        names.serial = QString::fromLatin1(unit.serial);
        names.name = QString::fromLatin1(unit.name);
    }
    // The program's path stays first and unfilled, so the new list has the same layout as the one
    // first parsed.
    QStringList filled{arguments.value(0)};
    for (qsizetype i = 1; i < arguments.size(); ++i)
        filled << CliTargetList::Fill(arguments[i], names);
    // Must live until the verb returns, as the new context gets a pointer to its connect target.
    TCommandLine resolved;
    QString error;
    if (!resolved.Parse(filled, &error) || !resolved.verb)
        throw TCliUsageError(error);
    // Takes over the same instrument, so the verb works with the one already connected for the
    // identity, along with the same configuration and output streams.
    TCliContext again(context.instrument, resolved.Parser(), context.config,
                      resolved.connect ? &*resolved.connect : nullptr, resolved.yes, context.out, context.err,
                      context.progress);
    return resolved.verb->run(again);
}

} // namespace CliTargets
