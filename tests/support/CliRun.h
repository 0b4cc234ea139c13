#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The built pelorin-cli, found through PELORIN_BUILD_DIR.
inline QString cliProgram()
{
    return qEnvironmentVariable("PELORIN_BUILD_DIR") + QStringLiteral("/tools/pelorin-cli/pelorin-cli");
}

// What one run of pelorin-cli gave.
struct CliOutcome
{
    bool finished = false; // ended by itself in time, not by a signal
    int exitCode = -1; // only when finished
    QByteArray out;
    QByteArray err;

    QStringList lines() const { return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList errorLines() const { return QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // The lines that start with `status`, each split at its tabs.
    QList<QStringList> withStatus(const QString &status) const
    {
        QList<QStringList> found;
        for (const QString &line : lines())
            if (line.startsWith(status + QLatin1Char('\t')))
                found << line.split(QLatin1Char('\t'));
        return found;
    }
};

// The environment of a run whose data, configuration and cache homes are under `home`, so no run
// ever touches the user's folders.
inline QProcessEnvironment cliEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return env;
}

// cliEnvironment with a private temporary folder under `home` too (made here), for what a killed
// run cannot clean up.
inline QProcessEnvironment cliEnvironmentWithTemporaryFolder(const QString &home)
{
    QDir().mkpath(home + QStringLiteral("/tmp"));
    QProcessEnvironment env = cliEnvironment(home);
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    return env;
}

// `process` set to run pelorin-cli with `arguments` in the homes under `home`; its standard input
// is left to the caller.
inline void prepareCli(QProcess &process, const QStringList &arguments, const QString &home)
{
    process.setProgram(cliProgram());
    process.setArguments(arguments);
    process.setProcessEnvironment(cliEnvironment(home));
}

// Waits up to `timeoutMs` for the started `process` to end and takes what it wrote.
inline CliOutcome collectCli(QProcess &process, int timeoutMs = 180000)
{
    CliOutcome outcome;
    outcome.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (outcome.finished)
        outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    return outcome;
}

// One whole run of pelorin-cli in the homes under `home`, given `input` on its standard input
// (nothing to read when it is null).
inline CliOutcome runCli(const QStringList &arguments, const QString &home, const QByteArray &input = {})
{
    QProcess process;
    prepareCli(process, arguments, home);
    if (input.isNull())
        process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    return collectCli(process);
}
