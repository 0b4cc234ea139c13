#pragma once

#include "TestProcesses.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

// A tool folder whose ffmpeg is the real one reading its input at `rate` times real time, so a
// batch keeps one pace however busy the machine is, and a fault can meet a conversion that is
// still reading; ffprobe is the real one. The folder, or an empty string when the script cannot
// be written.
inline QString throttledTools(const QString &folder, double rate)
{
    QDir().mkpath(folder);
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("ffprobe")), folder + QStringLiteral("/ffprobe"));
    // An input option before the arguments applies to the first input; `exec` keeps the process.
    const QString script =
        QStringLiteral("#!/bin/sh\n"
                       "case \"$*\" in *-version*|*-encoders*|*-f\\ lavfi*) exec '%1' \"$@\" ;; esac\n"
                       "exec '%1' -readrate %2 \"$@\"\n")
            .arg(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")))
            .arg(rate);
    return writeExecutable(folder + QStringLiteral("/ffmpeg"), script.toUtf8()) ? folder : QString();
}
