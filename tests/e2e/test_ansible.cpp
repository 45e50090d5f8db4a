// The Ansible example of docs/fleet against two "sites" on this machine: Ansible's local
// connection in place of SSH, each site with simulators of its own and one indicator that is
// not there; the playbook gathers both summaries into one table. Skipped without Ansible.
#include "Simulator.h"
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

std::unique_ptr<kxsim::Simulator> StartSim(const QByteArray& serial)
{
    kxsim::SimOptions o;
    o.tcpPort = 0;
    o.udpPort = -1;
    o.loadScript = "0:0";
    o.serial = serial;
    auto sim = std::make_unique<kxsim::Simulator>(o);
    QString error;
    EXPECT_TRUE(sim->start(&error)) << error.toStdString();
    return sim;
}

QString Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return path;
}

TEST(AnsibleExample, TwoSitesGatherIntoOneTable)
{
    const QString playbook = QStandardPaths::findExecutable(QStringLiteral("ansible-playbook"));
    if (playbook.isEmpty())
        GTEST_SKIP() << "ansible-playbook is not installed (Debian's ansible-core)";
    // A folder without spaces: the inventory's values are plain words.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kx-ansible-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path();
    std::vector<std::unique_ptr<kxsim::Simulator>> sims;
    for (const QByteArray serial : {"N1", "N2", "S1"})
        sims.push_back(StartSim(serial));
    const auto target = [&](std::size_t i) {
        return "tcp:127.0.0.1:" + QByteArray::number(sims[i]->tcpPort()) + '\n';
    };
    Write(dir + "/north.txt", "# north\n" + target(0) + target(1));
    Write(dir + "/south.txt", target(2) + "tcp:127.0.0.1:1\n"); // nobody there
    const QByteArray viewer = KX_BIN_DIR "/vKX7300";
    // Values on the host lines: Ansible reads those as values, a group's as plain text.
    const QByteArray common =
        " kx_viewer=" + viewer + " kx_extra='[\"--config\",\"" + dir.toUtf8() + "/none.ini\"]'";
    const QString inventory = Write(
        dir + "/inventory.ini", "[sites]\nnorth kx_targets=" + dir.toUtf8() + "/north.txt" + common +
                                    "\nsouth kx_targets=" + dir.toUtf8() + "/south.txt kx_jobs=2" + common +
                                    "\n[sites:vars]\nansible_connection=local\n"
                                    "ansible_python_interpreter=/usr/bin/python3\n");

    QProcess ansible;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ANSIBLE_LOCAL_TEMP", dir + "/ansible-local");
    env.insert("ANSIBLE_HOME", dir + "/ansible-home");
    env.insert("ANSIBLE_NOCOLOR", "1");
    env.remove("DISPLAY");
    ansible.setProcessEnvironment(env);
    ansible.setProcessChannelMode(QProcess::MergedChannels);
    ansible.start(playbook, {"-i", inventory, QStringLiteral(KX_SOURCE_DIR "/docs/fleet/playbook.yml"), "-e",
                             QStringLiteral("{\"kx_table\": \"%1/table.tsv\"}").arg(dir)});
    ASSERT_TRUE(ansible.waitForStarted());
    // The simulators answer from this test's event loop while the playbook runs.
    ASSERT_TRUE(kxtest::waitUntil([&] { return ansible.state() == QProcess::NotRunning; }, 240000));
    const QString log = QString::fromUtf8(ansible.readAll());
    // One indicator failed: the play says so at its end, after writing the table.
    EXPECT_NE(ansible.exitCode(), 0) << log.toStdString();
    EXPECT_TRUE(log.contains("1 indicator(s) failed")) << log.toStdString();

    QFile table(dir + "/table.tsv");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << log.toStdString();
    const QList<QByteArray> rows = table.readAll().trimmed().split('\n');
    ASSERT_EQ(rows.size(), 5) << log.toStdString();
    EXPECT_EQ(rows[0], "site\ttarget\tserial\tname\tresult\tmessage");
    EXPECT_EQ(rows[1], "north\t" + target(0).trimmed() + "\tN1\tKX7300\tok\t\"KX7300\",\"N1\",\"R60u\"");
    EXPECT_EQ(rows[2], "north\t" + target(1).trimmed() + "\tN2\tKX7300\tok\t\"KX7300\",\"N2\",\"R60u\"");
    EXPECT_EQ(rows[3], "south\t" + target(2).trimmed() + "\tS1\tKX7300\tok\t\"KX7300\",\"S1\",\"R60u\"");
    EXPECT_TRUE(rows[4].startsWith("south\ttcp:127.0.0.1:1\t-\t-\tfailed\t")) << rows[4].constData();
}

} // namespace
