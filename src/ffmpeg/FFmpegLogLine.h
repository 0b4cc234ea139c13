#pragma once

#include <QString>
#include <QStringView>

// One line of ffmpeg's error output under "-loglevel level+…", which tags every line with its
// level after the component that speaks: "[mp4 @ 0x55d0c8a1e2c0] [error] text". A line without
// a tag continues the message before it (a value that holds line breaks).
struct FFmpegLogLine
{
    enum class Level { untagged, panic, fatal, error, warning, info, verbose, debug, trace };

    Level level = Level::untagged;
    bool hasContext = false; // "[component @ 0x…]" came first
    QString text; // the line without its level tag

    static FFmpegLogLine parse(QStringView line);

    // What "-loglevel error" alone would print: errors and worse.
    static bool isError(Level level) { return level == Level::panic || level == Level::fatal || level == Level::error; }
    // What ffmpeg keeps to itself at its default level ("info").
    static bool isBelowInfo(Level level)
    {
        return level == Level::verbose || level == Level::debug || level == Level::trace;
    }
};
