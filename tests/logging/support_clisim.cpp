/*
 * Runs a simulator inside the test process and turns its traffic reports into lists that tests can
 * compare. The constructor starts the simulator and the clock, then listens to the traffic signal;
 * received commands go to one list, and sent samples go to another with their times, kept index
 * for index. SentBy searches those times.
 */
#include "support_clisim.h"

#include <QFile>
#include <QObject>
#include <algorithm>
#include <gtest/gtest.h>

namespace kxtest
{

CliSim::CliSim(kxsim::SimOptions options)
{
    // Port 0 lets the system pick a free port; Target() asks the running simulator which one it
    // got.
    options.tcpPort = 0;
    options.udpPort = -1;
    options.verbose = true; // every streamed sample is told as traffic too
    sim = std::make_unique<kxsim::Simulator>(options);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    clock.start();
    QObject::connect(sim.get(), &kxsim::Simulator::traffic, sim.get(), [this](const QByteArray& line) {
        if (line.startsWith("<< ")) {
            commands << line.mid(3);
        } else if (line.startsWith(">> ") && line.count(',') >= 2 && commands.contains("MSV?,0")) {
            samples << line.mid(3);
            sentAtMs << clock.elapsed();
        }
    });
}

QString CliSim::Target() const
{
    return QStringLiteral("tcp:127.0.0.1:%1").arg(sim->tcpPort());
}

qsizetype CliSim::SentBy(qint64 ms) const
{
    // Needs ascending times, which the monotonic clock provides. A sample sent exactly at ms is
    // counted: times 10, 20, 20, 30 with ms = 20 give 3.
    return std::upper_bound(sentAtMs.begin(), sentAtMs.end(), ms) - sentAtMs.begin();
}

kxsim::SimOptions Faults(std::initializer_list<kxsim::CommandFault> faults, bool cof12)
{
    kxsim::SimOptions o;
    o.commandFaults = faults;
    o.cof12 = cof12;
    return o;
}

QList<QByteArray> Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString LastLine(const QString& text)
{
    return text.trimmed().split(QLatin1Char('\n')).last();
}

} // namespace kxtest
