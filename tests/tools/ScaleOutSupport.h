#pragma once

#include "CliRun.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

// What the many-machines tests share: running programs, the documented blocks, and the shards
// they watch and kill.

struct Outcome
{
    int exitCode = -1; // -1 when the program crashed or outlasted its time
    QByteArray out;
    QByteArray err;
};

// Waits for a started process (killed after `milliseconds`).
Outcome collect(QProcess &process, int milliseconds = 180000);
// `command` (program first) set up to run in `folder` with `environment`, no standard input.
void prepare(QProcess &process, const QStringList &command, const QProcessEnvironment &environment,
             const QString &folder);
Outcome run(const QStringList &command, const QProcessEnvironment &environment, const QString &folder);
// The block of docs/scale-out.md marked `<!-- marker -->`, empty when there is none.
QString documentedBlock(const QString &marker);
// The full path of an installed program (system programs included), or empty.
QString executable(const QString &name);
// The first of `programs` that is not installed, or empty.
QString missingProgram(const QStringList &programs);
// The files under `folder` but hidden part files, relative to it.
QStringList finishedFiles(const QString &folder);
// Kills, with SIGKILL as a dying node would, the first pelorin-cli writing into `destination`
// that is caught with a part file of its own on disk (an ffmpeg child writing it). Returns the
// shard it ran, 0 when none was caught in `milliseconds`.
int killShardMidConversion(const QString &destination, int milliseconds);
bool writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions = {});

// Polls `done` until it holds or `milliseconds` pass: waits for something that must happen.
template<typename Condition>
bool waitFor(Condition done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
