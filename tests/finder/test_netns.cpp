// A real broadcast, from the window and from the command line: two simulator hosts and the finder's host on
// one bridge, each in a network namespace the test makes for itself, so nothing reaches the machine's own
// networks. The test then runs itself again inside the finder's namespace, where 10.77.0.1/24 is the only
// interface besides loopback.
#include "DeviceDiscovery.h"
#include "NetDevices.h"
#include "QuorvikNMUDP.h"
#include "ScriptedDialogs.h"
#include "TestUtil.h"
#include "ViewerProcess.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

const char* const InsideNamespace = "KXFINDER_TEST_IN_NETNS";
const QString FinderItem = QStringLiteral("10.77.0.1 / 10.77.0.255");

bool Ip(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("ip"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The finder's namespace holds the bridge; each simulator host hangs on it by a veth pair.
class Network
{
public:
    Network() : finder(Name("f")), hosts{Name("a"), Name("b")}
    {
        made = Ip({"netns", "add", finder});
        for (const QString& h : hosts)
            made = made && Ip({"netns", "add", h});
        made = made && Ip({"-n", finder, "link", "set", "lo", "up"}) &&
               Ip({"-n", finder, "link", "add", "br0", "type", "bridge"}) &&
               Ip({"-n", finder, "addr", "add", "10.77.0.1/24", "dev", "br0"}) &&
               Ip({"-n", finder, "link", "set", "br0", "up"});
        for (int i = 0; i < 2 && made; ++i) {
            const QString port = QStringLiteral("v%1").arg(i);
            made = Ip({"-n", finder, "link", "add", port, "type", "veth", "peer", "name", "eth0", "netns",
                       hosts[i]}) &&
                   Ip({"-n", finder, "link", "set", port, "master", "br0", "up"}) &&
                   Ip({"-n", hosts[i], "addr", "add", QStringLiteral("10.77.0.%1/24").arg(i + 2), "dev",
                       "eth0"}) &&
                   Ip({"-n", hosts[i], "link", "set", "eth0", "up"}) &&
                   Ip({"-n", hosts[i], "link", "set", "lo", "up"});
        }
    }
    ~Network()
    {
        for (auto& sim : sims) {
            sim->kill();
            sim->waitForFinished(5000);
        }
        for (const QString& ns : QStringList{finder, hosts[0], hosts[1]})
            Ip({"netns", "del", ns});
    }

    // A simulator answering discovery on port 2244 in host i.
    void StartSimulator(int i, const QString& serial)
    {
        auto& sim = sims.emplace_back(std::make_unique<QProcess>());
        sim->start(QStringLiteral("ip"), {"netns", "exec", hosts[i], KX_BIN_DIR "/kx7300-sim", "--bind",
                                          "0.0.0.0", "--serial", serial, "--load", "0:0"});
    }

    // Runs a program inside the finder's namespace; its exit code and output.
    std::pair<int, QByteArray> RunInFinder(const QStringList& program, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("ip"), QStringList{"netns", "exec", finder} + program);
        const bool finished = p.waitForFinished(60000);
        return {finished ? p.exitCode() : -1, p.readAll()};
    }

    bool made = false;

private:
    static QString Name(const char* role) { return QStringLiteral("kxfind%1%2").arg(role).arg(::getpid()); }

    QString finder;
    QString hosts[2];
    std::vector<std::unique_ptr<QProcess>> sims;
};

// The serial numbers that vKX7300 --discover prints, after its line of titles.
QSet<QString> DiscoverSerials(const QStringList& args)
{
    const kxtest::ViewerRun run = kxtest::runViewer(QStringList{"--discover"} + args);
    EXPECT_EQ(run.code, 0) << qPrintable(run.err);
    QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(!lines.isEmpty() && lines.takeFirst().startsWith("IP Address\t"));
    QSet<QString> serials;
    for (const QString& line : lines)
        serials.insert(line.section('\t', 3, 3));
    return serials;
}

// Inside the finder's namespace: the one interface is listed, and Find Devices on it lists
// both simulators (asking again while they are still starting); so does --discover.
void FindBothInsideTheNamespace()
{
    kxtest::ScriptedDialogs dialogs;
    TfrmNetworkDevices window;
    window.show();
    ASSERT_EQ(window.CBInterfaces->count(), 1);
    EXPECT_EQ(window.CBInterfaces->itemText(0), FinderItem);
    window.CBInterfaces->setCurrentIndex(0);
    QTableWidget& grid = *window.StringGridNetDevices;
    for (int attempt = 0; attempt < 20 && grid.rowCount() < 2; ++attempt) {
        window.BtnFind->click();
        kxtest::waitUntil([&] { return grid.rowCount() == 2; }, 500);
    }
    ASSERT_EQ(grid.rowCount(), 2);
    QSet<QString> found;
    for (int row = 0; row < 2; ++row)
        found.insert(grid.item(row, 0)->text() + ' ' + grid.item(row, 3)->text());
    EXPECT_EQ(found, (QSet<QString>{"10.77.0.2 NS-A", "10.77.0.3 NS-B"}));
    EXPECT_EQ(window.Discovery().NMUDPSock().LocalHost(), "10.77.0.1");
    EXPECT_TRUE(dialogs.texts().isEmpty());

    EXPECT_EQ(DiscoverSerials({}), (QSet<QString>{"NS-A", "NS-B"})) << "every listed interface";
    EXPECT_EQ(DiscoverSerials({FinderItem.section(' ', -1), "--wait", "800"}),
              (QSet<QString>{"NS-A", "NS-B"}));
    EXPECT_EQ(DiscoverSerials({"10.77.0.3", "--wait", "800"}), QSet<QString>{"NS-B"});
}

TEST(FinderBroadcast, FindDevicesAndDiscoverListEverySimulatorOnTheNetwork)
{
    if (qEnvironmentVariableIsSet(InsideNamespace)) {
        FindBothInsideTheNamespace();
        return;
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root";
    Network net;
    if (!net.made)
        GTEST_SKIP() << "cannot make network namespaces, a bridge and veth pairs here";
    net.StartSimulator(0, "NS-A");
    net.StartSimulator(1, "NS-B");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(InsideNamespace, "1");
    const auto [code, output] = net.RunInFinder(
        {QCoreApplication::applicationFilePath(), "--gtest_filter=FinderBroadcast.FindDevices*"}, env);
    EXPECT_EQ(code, 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

} // namespace
