#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>

// Servers a test starts for itself (munged, slurmctld, sshd), each stopped by its own process id
// when the test ends, however it ends: at the end of scope, and, should the test itself be
// killed, by the kernel (each dies with its parent).
class TestDaemons
{
public:
    TestDaemons() = default;
    TestDaemons(const TestDaemons &) = delete;
    TestDaemons &operator=(const TestDaemons &) = delete;
    ~TestDaemons() { stopAll(); }

    // Starts `program` in the foreground with its output in `log`; false when it could not start.
    bool start(const QString &program, const QStringList &arguments, const QString &log,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments(arguments);
        process->setProcessEnvironment(environment);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(log, QIODevice::Append);
        process->setStandardErrorFile(log, QIODevice::Append);
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process->start();
        if (!process->waitForStarted(10000))
            return false;
        m_processes.push_back(std::move(process));
        return true;
    }

    // True while every daemon started is still running.
    bool allRunning() const
    {
        for (const auto &process : m_processes)
            if (process->state() != QProcess::Running)
                return false;
        return true;
    }

    // SIGTERM to each, in the reverse order of their start; SIGKILL to one that outlasts 10 s.
    void stopAll()
    {
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            QProcess &process = **it;
            if (process.state() == QProcess::NotRunning)
                continue;
            process.terminate();
            if (!process.waitForFinished(10000)) {
                process.kill();
                process.waitForFinished(5000);
            }
        }
        m_processes.clear();
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
