/*
 * Turns the stored kind of a cue sheet failure into a translated sentence, filling in the line or
 * track number where the kind carries one.
 */
#include "media/CueSheetError.h"

#include <QCoreApplication>

QString CueSheetError::errorDescription() const
{
    switch (m_kind) {
    case Kind::notText: return QCoreApplication::translate("CueSheetError", "The cue sheet is not a text file");
    case Kind::malformedLine:
        return QCoreApplication::translate("CueSheetError", "Line %1 of the cue sheet cannot be read").arg(m_where);
    case Kind::outOfOrder:
        return QCoreApplication::translate("CueSheetError", "Line %1 of the cue sheet is out of order").arg(m_where);
    case Kind::missingStart:
        return QCoreApplication::translate("CueSheetError", "Track %1 of the cue sheet has no start (INDEX 01)")
            .arg(m_where);
    case Kind::noTracks: return QCoreApplication::translate("CueSheetError", "The cue sheet lists no tracks");
    }
    // The switch names each kind and has no default, so this empty text serves only a value
    // outside the enumeration.
    return {};
}
