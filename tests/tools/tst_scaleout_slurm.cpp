// The documented Slurm array job on a one-node cluster of the test's own: munged with its own
// key and socket, slurmctld and slurmd with their own configuration, spool, state and logs, in a
// network namespace of their own (so their ports can never meet a Slurm this machine runs).
#include "tst_scaleout.h"

#include "TestDaemons.h"
#include "TestFiles.h"
#include "TestNetwork.h"

#include <QRandomGenerator>
#include <QSysInfo>
#include <QTest>

#include <unistd.h>

namespace {

// One node with more CPUs than the machine has (`config_overrides`), so that all eight tasks of
// four CPUs run at once; no cgroups, accounting or mail.
QByteArray slurmConfiguration(const QString &base, const QString &socket)
{
    const QString host = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    return str("ClusterName=pelorintest\n"
               "SlurmctldHost=%1(10.78.0.1)\n"
               "SlurmUser=root\n"
               "SlurmdUser=root\n"
               "AuthType=auth/munge\n"
               "CredType=cred/munge\n"
               "AuthInfo=socket=%2\n"
               "StateSaveLocation=%3/state\n"
               "SlurmdSpoolDir=%3/spool\n"
               "SlurmctldPidFile=%3/run/slurmctld.pid\n"
               "SlurmdPidFile=%3/run/slurmd.pid\n"
               "SlurmctldLogFile=%3/log/slurmctld.log\n"
               "SlurmdLogFile=%3/log/slurmd.log\n"
               "MailProg=/bin/true\n"
               "ProctrackType=proctrack/linuxproc\n"
               "TaskPlugin=task/none\n"
               "JobAcctGatherType=jobacct_gather/none\n"
               "AccountingStorageType=accounting_storage/none\n"
               "SchedulerType=sched/builtin\n"
               "SelectType=select/cons_tres\n"
               "SelectTypeParameters=CR_CPU\n"
               "SlurmdParameters=config_overrides\n"
               "ReturnToService=2\n"
               "NodeName=pelorin-node NodeAddr=10.78.0.1 CPUs=32 State=UNKNOWN\n"
               "PartitionName=pelorin Nodes=pelorin-node Default=YES MaxTime=INFINITE State=UP\n")
        .arg(host, socket, base)
        .toUtf8();
}

} // namespace

void TestScaleOut::slurmArrayJob()
{
    if (::geteuid() != 0)
        QSKIP("needs root: starts munged, slurmctld and slurmd of its own");
    const QString missing =
        missingProgram(strings({"munged", "slurmctld", "slurmd", "sbatch", "squeue", "sinfo", "ip", "nsenter"}));
    if (!missing.isEmpty())
        QSKIP(qPrintable(str("%1 is not installed (scripts/bootstrap installs slurm-wlm and munge)").arg(missing)));
    QString script = documentedBlock(str("slurm-example"));
    QVERIFY(script.startsWith(str("#!/bin/bash\n")));

    const QString base = caseFolder(str("slurm"));
    for (const char *folder : {"munge", "run", "state", "spool", "log"})
        QVERIFY(QDir().mkpath(base + QLatin1Char('/') + str(folder)));
    QVERIFY(QFile::setPermissions(base + str("/munge"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    TestNetwork network;
    TestDaemons daemons; // stopped before the network goes
    const QString cluster = network.add(str("slurm"));
    QVERIFY(!cluster.isEmpty());
    // An address other than loopback: Slurm resolves addresses only where one is configured.
    QVERIFY(
        TestNetwork::ipIn(cluster, strings({"link", "add", "pelorin0", "type", "veth", "peer", "name", "pelorin1"})));
    QVERIFY(TestNetwork::ipIn(cluster, strings({"address", "add", "10.78.0.1/24", "dev", "pelorin0"})));
    QVERIFY(TestNetwork::ipIn(cluster, strings({"link", "set", "pelorin0", "up"})));
    QVERIFY(TestNetwork::ipIn(cluster, strings({"link", "set", "pelorin1", "up"})));

    QByteArray key(1024, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), key.size() / 4);
    QVERIFY(writeFile(base + str("/munge/munge.key"), key, QFile::ReadOwner));
    const QString socket = base + str("/run/munge.socket");
    QVERIFY(daemons.start(executable(str("munged")),
                          {str("--foreground"), str("--key-file=") + base + str("/munge/munge.key"),
                           str("--socket=") + socket, str("--pid-file=") + base + str("/run/munged.pid"),
                           str("--log-file=") + base + str("/log/munged.log"),
                           str("--seed-file=") + base + str("/munge/munged.seed")},
                          base + str("/log/munged.out")));
    QVERIFY2(waitFor([&] { return QFileInfo::exists(socket) || !daemons.allRunning(); }, 10000) && daemons.allRunning(),
             contents(base + str("/log/munged.out")).constData());

    const QString configuration = base + str("/slurm.conf");
    QVERIFY(writeFile(configuration, slurmConfiguration(base, socket)));
    QProcessEnvironment env = cliEnvironment(base + str("/data"));
    env.insert(str("SLURM_CONF"), configuration);
    const QStringList inCluster = TestNetwork::enter(cluster);
    QVERIFY(daemons.start(inCluster.first(), inCluster.mid(1) + QStringList{executable(str("slurmctld")), str("-D")},
                          base + str("/log/slurmctld.out"), env));
    QVERIFY(daemons.start(inCluster.first(),
                          inCluster.mid(1)
                              + QStringList{executable(str("slurmd")), str("-D"), str("-N"), str("pelorin-node")},
                          base + str("/log/slurmd.out"), env));
    const auto slurm = [&](const QStringList &command) { return run(inCluster + command, env, base); };
    QVERIFY2(
        waitFor(
            [&] {
                return slurm(strings({"sinfo", "-h", "-o", "%T"})).out.trimmed() == "idle" || !daemons.allRunning();
            },
            30000)
            && daemons.allRunning(),
        (contents(base + str("/log/slurmctld.out")) + contents(base + str("/log/slurmd.out"))).constData());

    // The documented script, only its paths this machine's.
    const QString shared = base + str("/shared");
    QVERIFY(script.contains(str("-o /mnt/media/converted /mnt/media/library")));
    script.replace(str("-o /mnt/media/converted /mnt/media/library"), str("-o '%1' '%2'").arg(shared, m_library));
    QVERIFY(writeFile(base + str("/pelorin.sbatch"), script.toUtf8()));
    const auto submit = [&](const QStringList &options) {
        const Outcome submitted =
            slurm(QStringList{str("sbatch"), str("--parsable")} + options + QStringList{str("pelorin.sbatch")});
        return submitted.exitCode == 0 ? QString::fromUtf8(submitted.out).trimmed().section(QLatin1Char(';'), 0, 0)
                                       : QString();
    };
    // squeue lists a job while any of its tasks waits or runs.
    const auto ended = [&](const QString &job) {
        return waitFor(
            [&] {
                const Outcome queue = slurm({str("squeue"), str("-h"), str("-j"), job});
                return queue.exitCode == 0 && queue.out.trimmed().isEmpty();
            },
            120000);
    };

    const QString job = submit({});
    QVERIFY(!job.isEmpty());
    const int killed = killShardMidConversion(shared, 60000);
    QVERIFY(ended(job));
    QVERIFY2(killed > 0, "no task was caught converting");
    // What the killed task was writing is missing. (Its part file may be gone already: a task
    // that started after the kill, with the same data folder, deletes it.)
    QVERIFY(finishedFiles(shared).size() < m_oneRun.size());
    for (int task = 1; task <= 8; ++task)
        if (task != killed)
            QVERIFY2(!contents(base + str("/pelorin-%1.log").arg(task)).contains("\"failed\""),
                     qPrintable(str("task %1").arg(task)));

    const QString rerun = submit({str("--array=%1").arg(killed)});
    QVERIFY(!rerun.isEmpty());
    QVERIFY(ended(rerun));
    const QByteArray log = contents(base + str("/pelorin-%1.log").arg(killed));
    QVERIFY2(log.contains("\"status\":\"done\"") && !log.contains("\"failed\""), log.constData());
    QCOMPARE(filesUnder(shared), m_oneRun);
}
