#pragma once

#include <QCoreApplication>
#include <QString>

// Raised by the command builder when a file lacks the stream the chosen format needs, or when
// the output could not hold the whole file.
struct ConversionError
{
    enum Kind { noAudio, noVideo, tooLargeForAiff };

    ConversionError(Kind kind, qint64 estimatedBytes = 0)
        : kind(kind)
        , estimatedBytes(estimatedBytes)
    {}

    Kind kind;
    // tooLargeForAiff: about how large the output would be.
    qint64 estimatedBytes = 0;

    friend bool operator==(const ConversionError &, const ConversionError &) = default;
};

inline QString errorDescription(const ConversionError &error)
{
    switch (error.kind) {
    case ConversionError::noAudio:
        return QCoreApplication::translate("ConversionError", "The file has no audio tracks");
    case ConversionError::noVideo: return QCoreApplication::translate("ConversionError", "The file has no video");
    case ConversionError::tooLargeForAiff:
        return QCoreApplication::translate(
                   "ConversionError",
                   "AIFF files cannot hold more than 4 GB; this one would be about %1 GB: choose WAV or FLAC")
            .arg(QString::number(double(error.estimatedBytes) / 1e9, 'f', 1));
    }
    return {};
}
