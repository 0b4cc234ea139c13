#pragma once

#include <QCoreApplication>
#include <QString>

// Raised by the command builder when a file lacks the stream the chosen format needs.
enum class ConversionError { noAudio, noVideo };

inline QString errorDescription(ConversionError error)
{
    switch (error) {
    case ConversionError::noAudio:
        return QCoreApplication::translate("ConversionError", "The file has no audio tracks");
    case ConversionError::noVideo: return QCoreApplication::translate("ConversionError", "The file has no video");
    }
    return {};
}
