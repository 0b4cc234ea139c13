#pragma once

#include <QString>

#include <QtGlobal>

// One stream of a finished output as the program that wrote it counts it: its kind ("audio",
// "video", "subtitle", "data", "attachment") and the bytes of the packets it holds.
struct WrittenStream
{
    QString type;
    qint64 bytes = 0;

    friend bool operator==(const WrittenStream &, const WrittenStream &) = default;
};
