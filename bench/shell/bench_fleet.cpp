// Reading the settings of many indicators at once: the program run with --targets against 50
// simulators (each its own process), against the time of reading one. Also with a target
// among them that answers nothing, whose own time-out is all it may cost, and with every
// target at once. A timing program of real processes; prints the figures and whether the
// summary was right for every target.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

const QString Program = QStringLiteral(KX_BIN_DIR "/vKX7300");
const QString Sim = QStringLiteral(KX_BIN_DIR "/kx7300-sim");

// Owns one simulator for its lifetime. A port still 0 after construction means that no usable
// address line came, and main tests for that before using Target().
struct SimProcess {
    QProcess process;
    int port = 0;
    explicit SimProcess(const QStringList& extra)
    {
        process.start(Sim, QStringList{"--tcp", "0", "--udp", "off"} + extra);
        if (process.waitForReadyRead(5000)) {
            const QByteArray line = process.readLine().trimmed(); // "tcp 127.0.0.1:<port>"
            port = line.mid(line.lastIndexOf(':') + 1).toInt();
        }
    }
    ~SimProcess()
    {
        process.terminate();
        // A simulator still running after these 3 s is killed by QProcess's own destructor.
        process.waitForFinished(3000);
    }
    QString Target() const { return QStringLiteral("tcp:127.0.0.1:%1").arg(port); }
};

struct Run {
    double seconds = 0;
    int code = -1;
    QByteArray out, err;
};

// Runs the program once and blocks until it ends, so successive runs never overlap. The time
// covers process start and exit as well as the reading.
Run Viewer(const QStringList& arguments)
{
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY the program cannot open a window on the X display of the caller.
    env.remove(QStringLiteral("DISPLAY"));
    viewer.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    viewer.start(Program, arguments);
    // Closing its standard input gives the program end-of-file there, so a read from it cannot
    // hang the run.
    viewer.closeWriteChannel();
    viewer.waitForFinished(600000);
    Run run;
    run.seconds = t.nsecsElapsed() / 1e9;
    // exitCode() means something only after a normal exit; a crash is reported as -1.
    run.code = viewer.exitStatus() == QProcess::NormalExit ? viewer.exitCode() : -1;
    run.out = viewer.readAllStandardOutput();
    run.err = viewer.readAllStandardError();
    return run;
}

// Takes a copy, so the caller's order stays. The list must not be empty; 1.3, 1.2, 1.5 sorts to
// 1.2, 1.3, 1.5 and index 1 gives 1.3.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Whether every target's line of the JSON summary is right: each simulator ok with its own
// serial number and its file, the dead one failed.
bool SummaryRight(const Run& run, const std::vector<std::unique_ptr<SimProcess>>& sims, const QString& dead,
                  const QString& folder)
{
    int ok = 0, failed = 0;
    // Lines are matched by target, not by position, so the order in which the targets finish does
    // not matter.
    for (const QByteArray& line : run.out.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString target = o.value("target").toString();
        if (target == dead) {
            failed += o.value("result").toString() == "failed" ? 1 : 0;
            continue;
        }
        // The index ties three things together: simulator i was started with serial S<i>, must
        // report it, and must have left S<i>.qis in the folder.
        for (std::size_t i = 0; i < sims.size(); ++i)
            if (sims[i]->Target() == target && o.value("result").toString() == "ok" &&
                o.value("serial").toString() == QStringLiteral("S%1").arg(i) &&
                QFile::exists(QStringLiteral("%1/S%2.qis").arg(folder).arg(i)))
                ++ok;
    }
    // An empty dead means that no failed target is expected.
    return ok == int(sims.size()) && failed == (dead.isEmpty() ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 50;
    QTemporaryDir dir;
    const QString config = dir.filePath("none.ini"); // the defaults
    // Held by pointer because a QProcess can be neither copied nor moved when the vector grows.
    std::vector<std::unique_ptr<SimProcess>> sims;
    for (int i = 0; i < count; ++i)
        sims.push_back(std::make_unique<SimProcess>(QStringList{"--serial", QStringLiteral("S%1").arg(i)}));
    SimProcess silent(QStringList{"--silent"});
    QStringList targets;
    for (const auto& sim : sims) {
        if (sim->port == 0) {
            std::fprintf(stderr, "a simulator did not start\n");
            return 1;
        }
        targets << sim->Target();
    }
    // The file is flushed and closed when f goes out of scope, before any run reads it.
    const auto writeTargets = [&](const QString& name, const QStringList& list) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(list.join('\n').toLatin1() + '\n');
        return f.fileName();
    };
    const QString all = writeTargets("all.txt", targets);
    const QString withDead = writeTargets("dead.txt", targets + QStringList{silent.Target()});

    std::vector<double> one, deadAlone;
    // The two kinds of run alternate, so a slow spell of the machine tends to touch both medians.
    for (int i = 0; i < 3; ++i) {
        one.push_back(
            Viewer({"--config", config, "--connect", targets[0], "--read-settings", dir.filePath("one.qis")})
                .seconds);
        deadAlone.push_back(Viewer({"--config", config, "--connect", silent.Target(), "--read-settings",
                                    dir.filePath("x.qis")})
                                .seconds);
    }
    // Each fleet run gets its own folder; with a shared one, files left by an earlier run would
    // satisfy the existence check in SummaryRight.
    const auto fleet = [&](const QString& file, int jobs, const QString& folder) {
        QDir(dir.path()).mkpath(folder);
        return Viewer({"--config", config, "--targets", file, "--jobs", QString::number(jobs), "--json",
                       "--read-settings", dir.filePath(folder + "/{serial}.qis")});
    };
    const Run sixteen = fleet(all, 16, "j16");
    const Run sixteenDead = fleet(withDead, 16, "j16dead");
    const Run everyOne = fleet(all, count, "jall");
    const double base = Median(one);
    std::printf("read of one indicator (median of 3): %.2f s\n", base);
    std::printf("one target that answers nothing, alone (median of 3): %.2f s\n", Median(deadAlone));
    // If 16 run at a time, 50 targets need four rounds (16 + 16 + 16 + 2), so about 4 x one read
    // is the figure to compare with.
    std::printf("%d indicators, --jobs 16: %.2f s = %.2f x one read; exit %d; summary %s\n", count,
                sixteen.seconds, sixteen.seconds / base, sixteen.code,
                SummaryRight(sixteen, sims, QString(), dir.filePath("j16")) ? "right" : "WRONG");
    // The extra seconds are measured against the same run without the silent target, to be set
    // beside its time alone.
    std::printf(
        "%d indicators + 1 that answers nothing, --jobs 16: %.2f s = %.2f x one read (+%.2f s); exit %d; "
        "summary %s\n",
        count, sixteenDead.seconds, sixteenDead.seconds / base, sixteenDead.seconds - sixteen.seconds,
        sixteenDead.code,
        SummaryRight(sixteenDead, sims, silent.Target(), dir.filePath("j16dead")) ? "right" : "WRONG");
    std::printf("%d indicators, --jobs %d: %.2f s = %.2f x one read; exit %d; summary %s\n", count, count,
                everyOne.seconds, everyOne.seconds / base, everyOne.code,
                SummaryRight(everyOne, sims, QString(), dir.filePath("jall")) ? "right" : "WRONG");
    // A wrong summary shows only in the printed text; the exit code stays 0.
    return 0;
}
