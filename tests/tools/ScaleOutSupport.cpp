/*
 * Runs programs to their end and gathers what they wrote, and kills a running shard at a moment
 * when its conversion is under way. `prepare` sets a process up without starting it; `run` then
 * starts it and hands it to `collect`, which turns it into an Outcome. The shard search works on
 * snapshots of /proc from `runningProcesses`. The lookups answer with an empty value when nothing
 * matches, so callers must check for that.
 */
#include "ScaleOutSupport.h"

#include "ProcessTable.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <signal.h>

Outcome collect(QProcess &process, int milliseconds)
{
    Outcome outcome;
    const bool ended = process.waitForFinished(milliseconds);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    // `ended` keeps the answer of the first wait, so a process killed for outlasting its time
    // still reports -1, even though the second wait saw it finish.
    if (ended && process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    return outcome;
}

void prepare(QProcess &process, const QStringList &command, const QProcessEnvironment &environment,
             const QString &folder)
{
    process.setProgram(command.first());
    process.setArguments(command.mid(1));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
}

Outcome run(const QStringList &command, const QProcessEnvironment &environment, const QString &folder)
{
    QProcess process;
    prepare(process, command, environment, folder);
    process.start();
    return collect(process);
}

QString documentedBlock(const QString &marker)
{
    // The lazy capture stops at the first closing fence, and the dot must match newlines because a
    // block spans lines. The marker enters the pattern unescaped, so it must hold no special
    // characters.
    const QRegularExpression block(QStringLiteral("<!-- %1 -->\\s*```[a-z]*\\n(.*?)```").arg(marker),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match =
        block.match(QString::fromUtf8(contents(QStringLiteral(PELORIN_SOURCE_DIR "/docs/scale-out.md"))));
    return match.hasMatch() ? match.captured(1) : QString();
}

QString executable(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty()
        ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
        : found;
}

QString missingProgram(const QStringList &programs)
{
    for (const QString &name : programs)
        if (executable(name).isEmpty())
            return name;
    return {};
}

QStringList finishedFiles(const QString &folder)
{
    QStringList found = filesUnder(folder);
    found.removeIf([](const QString &file) { return file.contains(QLatin1String(".pelorin-part-")); });
    return found;
}

int killShardMidConversion(const QString &destination, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        const QList<RunningProcess> processes = runningProcesses();
        for (const RunningProcess &shard : processes) {
            // The argument after `--shard` has the form `3/8`; the part before the slash, here 3,
            // is what gets returned.
            const qsizetype at = shard.arguments.indexOf("--shard");
            if (at < 0 || at + 1 >= shard.arguments.size() || !shard.arguments.first().endsWith("pelorin-cli")
                || !shard.arguments.contains(QFile::encodeName(destination)))
                continue;
            for (const RunningProcess &child : processes) {
                if (child.parent != shard.pid)
                    continue;
                // A name on the child's command line is not enough: the file must exist too, so
                // the kill lands after writing has begun.
                for (const QByteArray &argument : child.arguments)
                    if (argument.contains(".pelorin-part-") && QFileInfo::exists(QFile::decodeName(argument))) {
                        ::kill(pid_t(shard.pid), SIGKILL);
                        return shard.arguments.at(at + 1).split('/').first().toInt();
                    }
            }
        }
        QThread::msleep(2);
    }
    return 0;
}

bool writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return false;
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}
