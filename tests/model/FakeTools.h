#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

// A tool folder whose ffprobe is the real one and whose ffmpeg is a script that writes a
// few bytes to its output, reports progress every 50 ms for `seconds`, then exits with
// `exitCode`. With `ignoreTerm` it survives SIGTERM.
inline QString makeFakeTools(const QString &folder, double seconds, int exitCode = 0, bool ignoreTerm = false)
{
    QDir().mkpath(folder);
    QFile::remove(folder + QStringLiteral("/ffprobe"));
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("ffprobe")), folder + QStringLiteral("/ffprobe"));
    QFile script(folder + QStringLiteral("/ffmpeg"));
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    script.write(QStringLiteral(R"(#!/bin/bash
case "$*" in
  *-version*) echo "ffmpeg version 9.9-fake"; exit 0 ;;
  *-encoders*) echo " V....D libx264 fake"; exit 0 ;;
esac
for out; do :; done
%3
printf 'partial output' > "$out"
steps=$(awk 'BEGIN { print int(%1 / 0.05) }')
for ((i = 0; i < steps; i++)); do
  printf 'out_time_us=%d\nspeed=2.5x\nprogress=continue\n' $((i * 50000))
  sleep 0.05
done
printf 'progress=end\n'
exit %2
)")
                     .arg(seconds)
                     .arg(exitCode)
                     .arg(ignoreTerm ? QStringLiteral("trap '' TERM") : QString())
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}
