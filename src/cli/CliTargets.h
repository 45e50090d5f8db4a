#pragma once
// A verb run against many indicators (--targets FILE, and --inventory): each target in a
// process of its own, this program again with --connect TARGET and the other options, so one
// unit's fault cannot touch another's; at most --jobs at once; a summary at the end.
#include <QByteArray>
#include <QString>
#include <vector>

class TCliContext;
class TCommandLine;

namespace CliTargets
{

// How one target's run ended.
struct TTargetResult {
    QString target;
    QString serial, name, version;    // as the unit told them; empty when it did not
    static constexpr int NotRun = -2; // the run was stopped before this target's turn
    static constexpr int Usage = 2;   // the exit code of a usage error
    int code = -1;                    // the process's exit code; -1: it crashed or could not start
    QString message;                  // its result line, or its one-line failure
    QByteArray output;                // its standard output, whole
    QString Result() const;           // "ok", "failed", "usage", "crashed" or "not run"
};

// The whole run across the targets, from the command line's options; returns the exit code:
// 0 only when every target succeeded, 1 otherwise, 2 for a usage error (of the run, or of the
// verb's options as the first target's process found it: no target is started after that).
int Run(int& argc, char** argv, const TCommandLine& line);

// The summary: a title line and one tab-separated line per target (target, serial, result,
// message), or with json one JSON object a line (target, serial, name, version, result, exit,
// message, output).
QByteArray Summary(const std::vector<TTargetResult>& results, bool json);

// DIR/inventory.csv of --inventory: one line per target (target, serial, name, version, result,
// message, folder); throws kx::ViewerError when it cannot be written.
void WriteInventoryCsv(const QString& folder, const std::vector<TTargetResult>& results);

// One target's verb, as its process runs it. When the arguments take the unit's serial number
// or name ({serial}, {name}), or a run across targets started this process, the indicator is
// connected and asked who it is first, and the templates are filled before the verb runs.
int RunVerb(TCliContext& context, const TCommandLine& line);

// Through this environment variable a run across targets hears who each unit is: the file it
// names gets the unit's serial number, name and version, one a line.
inline constexpr char ReportVariable[] = "KX7300_TARGET_REPORT";

} // namespace CliTargets
