#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

// Network namespaces of a test's own, named after its process id, with the links it makes
// between them: hosts that reach one another and nothing else. Deleting a namespace deletes
// the links inside it. The namespaces go when the object does, and those that a run killed
// before its end left behind go when the next run starts.
class TestNetwork
{
public:
    TestNetwork()
    {
        for (const QString &name : namespaces()) {
            const QString owner = name.section(QLatin1Char('-'), 1, 1);
            if (name.startsWith(prefixWord()) && !owner.isEmpty() && !isOurTest(owner.toLongLong()))
                ip({QStringLiteral("netns"), QStringLiteral("delete"), name});
        }
    }
    TestNetwork(const TestNetwork &) = delete;
    TestNetwork &operator=(const TestNetwork &) = delete;
    ~TestNetwork()
    {
        for (const QString &name : m_namespaces)
            ip({QStringLiteral("netns"), QStringLiteral("delete"), name});
    }

    // A new namespace with its loopback up; returns its full name, or empty on failure.
    QString add(const QString &host)
    {
        const QString name = prefix() + host;
        if (!ip({QStringLiteral("netns"), QStringLiteral("add"), name}))
            return {};
        m_namespaces << name;
        return ipIn(name, {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")})
            ? name
            : QString();
    }

    // Runs `command` in namespace `name`; true when it exits 0.
    static bool in(const QString &name, const QStringList &command)
    {
        QStringList arguments = enter(name);
        const QString program = arguments.takeFirst();
        return run(program, arguments + command);
    }

    // Runs iproute2's ip with `arguments` in namespace `name`.
    static bool ipIn(const QString &name, const QStringList &arguments)
    {
        return in(name, QStringList{ipProgram()} + arguments);
    }

    // The command line that runs a program in namespace `name`: nsenter enters only the network
    // namespace and then runs the program in its own place, under its own process id, so a
    // daemon started so is stopped by that id. (`ip netns exec` also remounts /sys, which
    // hides the cgroup folders slurmd reads.)
    static QStringList enter(const QString &name)
    {
        return {QStandardPaths::findExecutable(QStringLiteral("nsenter"),
                                               {QStringLiteral("/usr/bin"), QStringLiteral("/bin")}),
                QStringLiteral("--net=/run/netns/") + name, QStringLiteral("--")};
    }

    // An interface name unique to this test, within the 15 bytes Linux allows.
    static QString interfaceName(const QString &suffix)
    {
        return QStringLiteral("pl%1%2").arg(::getpid()).arg(suffix).left(15);
    }

    static bool ip(const QStringList &arguments) { return run(ipProgram(), arguments); }
    // iproute2's ip, which may not be on a user's PATH.
    static QString ipProgram()
    {
        return QStandardPaths::findExecutable(
            QStringLiteral("ip"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"), QStringLiteral("/bin")});
    }

private:
    static QString prefixWord() { return QStringLiteral("pelorintest-"); }
    static QString prefix() { return prefixWord() + QString::number(::getpid()) + QLatin1Char('-'); }

    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    static QStringList namespaces()
    {
        QStringList names;
        for (const QString &entry : QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System))
            names << entry;
        return names;
    }

    // A process of this name still runs under that id: its namespaces are its own.
    static bool isOurTest(qint64 pid)
    {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "tst_scaleout";
    }

    QStringList m_namespaces;
};
