// Discovery by broadcast, as the device finder does it, with several simulators on one port.
// Sockets that hear broadcasts must be bound to 0.0.0.0, so the test runs itself again inside a
// network namespace of its own (loopback only) and never touches the machine's interfaces.
#include "SimClient.h"
#include "TestUtil.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSet>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

const char* const InsideNamespace = "KXSIM_TEST_IN_NETNS";

bool run(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("ip"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Inside the namespace: two simulators share the discovery port and both answer one broadcast.
void answersInsideTheNamespace()
{
    std::vector<std::unique_ptr<kxsim::Simulator>> sims;
    for (const char* serial : {"NS-1", "NS-2"}) {
        kxsim::SimOptions o = simtest::testOptions();
        o.bindAddress = QStringLiteral("0.0.0.0");
        o.udpPort = 2244;
        o.serial = serial;
        sims.push_back(simtest::startSimulator(o));
    }
    QUdpSocket finder;
    ASSERT_TRUE(finder.bind(QHostAddress::AnyIPv4, 0));
    ASSERT_GT(finder.writeDatagram("BlahBlah", QHostAddress(QStringLiteral("127.255.255.255")), 2244), 0);
    QSet<QByteArray> serials;
    kxtest::waitUntil(
        [&] {
            while (finder.hasPendingDatagrams()) {
                const QByteArray xml = finder.receiveDatagram().data();
                const int from = xml.indexOf("<serialnumber>") + 14;
                serials.insert(xml.mid(from, xml.indexOf("</serialnumber>") - from));
            }
            return serials.size() == 2;
        },
        3000);
    EXPECT_EQ(serials, (QSet<QByteArray>{"NS-1", "NS-2"}));
}

TEST(DiscoveryBroadcast, EverySimulatorOnThePortAnswers)
{
    if (qEnvironmentVariableIsSet(InsideNamespace)) {
        answersInsideTheNamespace();
        return;
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "network namespaces need root";
    const QString ns = QStringLiteral("kxsimtest%1").arg(::getpid());
    if (!run({"netns", "add", ns}))
        GTEST_SKIP() << "cannot create a network namespace here";
    run({"-n", ns, "link", "set", "lo", "up"});
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(InsideNamespace, "1");
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QStringLiteral("ip"), {"netns", "exec", ns, QCoreApplication::applicationFilePath(),
                                       "--gtest_filter=DiscoveryBroadcast.*"});
    const bool finished = inner.waitForFinished(30000);
    const QByteArray output = inner.readAll();
    run({"netns", "del", ns});
    ASSERT_TRUE(finished);
    EXPECT_EQ(inner.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

} // namespace
