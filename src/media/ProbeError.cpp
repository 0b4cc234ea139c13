/*
 * Turns a probe failure into text for the user, with a generic sentence when ffprobe left no
 * message.
 */
#include "media/ProbeError.h"

#include <QCoreApplication>

QString ProbeError::errorDescription() const
{
    switch (m_kind) {
    case Kind::unreadable:
        return m_message.isEmpty() ? QCoreApplication::translate("ProbeError", "Unrecognized file") : m_message;
    case Kind::noMediaStreams: return QCoreApplication::translate("ProbeError", "The file has no audio or video");
    }
    return {};
}
