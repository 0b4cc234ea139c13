#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>

// A tool folder whose ffprobe is the real one and whose ffmpeg is a script that writes a
// few bytes to its output, reports progress every 50 ms for `seconds`, then exits with
// `exitCode`; a run that ends with 0 leaves a real tenth of a second of media, tagged with the
// comment "fake-output", made by the real ffmpeg, since finished outputs are checked. With
// `ignoreTerm` it survives SIGTERM.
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
if [ %2 -eq 0 ]; then
  case "$out" in
    *.mp3|*.m4a|*.flac|*.wav|*.aiff|*.ogg|*.opus|*.wma|*.ac3) inputs="-f lavfi -i sine=duration=0.1" ;;
    *) inputs="-f lavfi -i testsrc=size=64x48:duration=0.1 -f lavfi -i sine=duration=0.1" ;;
  esac
  '%4' -nostdin -loglevel error -y $inputs -metadata comment=fake-output "$out" || exit 1
fi
exit %2
)")
                     .arg(seconds)
                     .arg(exitCode)
                     .arg(ignoreTerm ? QStringLiteral("trap '' TERM") : QString())
                     .arg(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")))
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}
