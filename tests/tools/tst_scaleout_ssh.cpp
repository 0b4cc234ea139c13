// The documented GNU parallel example over real SSH: three nodes, each a network namespace of
// the test's own with an sshd of its own, joined by a bridge in a fourth namespace from which
// parallel logs in. Nothing crosses into the machine's own network. The nodes share the
// library and the destination under the same paths, as an NFS mount would give them.
#include "tst_scaleout.h"

#include "TestDaemons.h"
#include "TestFiles.h"
#include "TestNetwork.h"

#include <QTest>

#include <unistd.h>

namespace {

constexpr int nodeCount = 3;

QString nodeAddress(int node)
{
    return str("10.79.0.%1").arg(node + 1);
}

// A key pair made for this test, without passphrase; returns false when ssh-keygen failed.
bool makeKey(const QString &path)
{
    return run({executable(str("ssh-keygen")), str("-q"), str("-t"), str("ed25519"), str("-N"), QString(), str("-C"),
                str("pelorin-test"), str("-f"), path},
               QProcessEnvironment::systemEnvironment(), QFileInfo(path).path())
               .exitCode
        == 0;
}

// Only keys from the test's own file let in, root by key only; each node's shell finds the built
// pelorin-cli and keeps its data folder (and sanitizer settings, in CI) of its own.
QByteArray sshdConfiguration(const QString &base, int node, const QProcessEnvironment &cli)
{
    QStringList settings{str("PATH=") + cli.value(str("PATH")), str("XDG_DATA_HOME=%1/node%2/data").arg(base).arg(node),
                         str("XDG_CONFIG_HOME=%1/node%2/config").arg(base).arg(node)};
    for (const QString &name : cli.keys())
        if (name.endsWith(QLatin1String("SAN_OPTIONS")))
            settings << name + QLatin1Char('=') + cli.value(name);
    QString setEnv = str("SetEnv");
    for (const QString &setting : settings)
        setEnv += str(" \"%1\"").arg(setting);
    return str("ListenAddress %1\n"
               "HostKey %2/hostkey\n"
               "AuthorizedKeysFile %2/authorized_keys\n"
               "PidFile none\n"
               "UsePAM no\n"
               "StrictModes no\n"
               "PasswordAuthentication no\n"
               "KbdInteractiveAuthentication no\n"
               "PermitRootLogin prohibit-password\n"
               "%3\n")
        .arg(nodeAddress(node), base, setEnv)
        .toUtf8();
}

} // namespace

void TestScaleOut::parallelOverSsh()
{
    if (::geteuid() != 0)
        QSKIP("needs root: makes network namespaces and starts sshd in each");
    const QString missing = missingProgram(strings({"sshd", "ssh", "ssh-keygen", "parallel", "ip", "nsenter"}));
    if (!missing.isEmpty())
        QSKIP(qPrintable(str("%1 is not installed (scripts/bootstrap installs openssh-server)").arg(missing)));

    const QString base = caseFolder(str("ssh"));
    QVERIFY(makeKey(base + str("/hostkey")) && makeKey(base + str("/clientkey")));
    QVERIFY(QFile::copy(base + str("/clientkey.pub"), base + str("/authorized_keys")));
    const QByteArray hostKey = contents(base + str("/hostkey.pub")).split(' ').mid(0, 2).join(' ');
    // sshd needs its privilege separation folder, which only its service would make.
    QVERIFY(QDir().mkpath(str("/run/sshd")));

    TestNetwork network;
    TestDaemons daemons; // stopped before the network goes
    const QString head = network.add(str("head"));
    QVERIFY(!head.isEmpty());
    QVERIFY(TestNetwork::ipIn(head, strings({"link", "add", "pelorin", "type", "bridge"})));
    QVERIFY(TestNetwork::ipIn(head, strings({"address", "add", "10.79.0.1/24", "dev", "pelorin"})));
    QVERIFY(TestNetwork::ipIn(head, strings({"link", "set", "pelorin", "up"})));
    const QProcessEnvironment cli = cliEnvironment(base + str("/unused"));
    QByteArray sshConfig;
    QByteArray knownHosts;
    for (int node = 1; node <= nodeCount; ++node) {
        const QString name = network.add(str("node%1").arg(node));
        QVERIFY(!name.isEmpty());
        // A veth pair made in the head namespace: one end stays on its bridge, one goes to the node.
        const QString inHead = TestNetwork::interfaceName(str("h%1").arg(node));
        QVERIFY(TestNetwork::ipIn(head,
                                  {str("link"), str("add"), inHead, str("type"), str("veth"), str("peer"), str("name"),
                                   str("eth0"), str("netns"), name}));
        QVERIFY(TestNetwork::ipIn(head, {str("link"), str("set"), inHead, str("master"), str("pelorin"), str("up")}));
        QVERIFY(TestNetwork::ipIn(
            name, {str("address"), str("add"), nodeAddress(node) + str("/24"), str("dev"), str("eth0")}));
        QVERIFY(TestNetwork::ipIn(name, strings({"link", "set", "eth0", "up"})));

        const QString configuration = base + str("/sshd%1.conf").arg(node);
        QVERIFY(writeFile(configuration, sshdConfiguration(base, node, cli)));
        QVERIFY(
            daemons.start(TestNetwork::enter(name).first(),
                          TestNetwork::enter(name).mid(1)
                              + QStringList{executable(str("sshd")), str("-D"), str("-e"), str("-f"), configuration},
                          base + str("/sshd%1.log").arg(node)));
        sshConfig += str("Host node%1\n  HostName %2\n").arg(node).arg(nodeAddress(node)).toUtf8();
        knownHosts += nodeAddress(node).toUtf8() + ' ' + hostKey + '\n';
    }
    sshConfig += str("Host *\n  User root\n  IdentityFile %1/clientkey\n  IdentitiesOnly yes\n"
                     "  UserKnownHostsFile %1/known_hosts\n  GlobalKnownHostsFile /dev/null\n"
                     "  StrictHostKeyChecking yes\n  BatchMode yes\n")
                     .arg(base)
                     .toUtf8();
    QVERIFY(writeFile(base + str("/ssh_config"), sshConfig));
    QVERIFY(writeFile(base + str("/known_hosts"), knownHosts));
    for (int node = 1; node <= nodeCount; ++node) {
        const QString log = base + str("/sshd%1.log").arg(node);
        QVERIFY2(waitFor([&] { return contents(log).contains("Server listening") || !daemons.allRunning(); }, 10000)
                     && daemons.allRunning(),
                 contents(log).constData());
    }

    // The example as documented, logins and all: the names are the nodes of the ssh
    // configuration GNU parallel is given.
    const QString shared = base + str("/shared");
    const QString script = parallelExample(shared);
    QVERIFY2(script.contains(str("LOGINS=node1,node2,node3")) && script.contains(shared), qPrintable(script));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(str("HOME"), base + str("/home")); // parallel keeps its notes there
    env.insert(str("PARALLEL_SSH"), str("%1 -F %2/ssh_config").arg(executable(str("ssh")), base));
    QVERIFY(QDir().mkpath(base + str("/home/.parallel")));
    QVERIFY(writeFile(base + str("/home/.parallel/will-cite"), {}));
    const Outcome sharded =
        run(TestNetwork::enter(head) + QStringList{str("/bin/bash"), str("-euo"), str("pipefail"), str("-c"), script},
            env, base);
    QVERIFY2(sharded.exitCode == 0, sharded.err.constData());
    QCOMPARE(filesUnder(shared), m_oneRun);
    // Every shard ran on a node of its own, with that node's data folder.
    for (int node = 1; node <= nodeCount; ++node) {
        QVERIFY2(contents(base + str("/sshd%1.log").arg(node)).contains("Accepted publickey for root"),
                 qPrintable(str("node%1").arg(node)));
        QVERIFY(QFileInfo::exists(base + str("/node%1/data/Pelorin").arg(node)));
    }
}
