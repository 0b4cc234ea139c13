#pragma once

#include <QMap>
#include <QString>

// The tags of a file that output names can be made of, as the analysis found them: the
// container's own, else those of its first audio stream (Ogg keeps its comments there). Texts
// as stored, trimmed; empty when the file has none.
struct MediaTags
{
    QString artist;
    QString albumArtist;
    QString album;
    QString title;
    QString track; // as stored: "3", "03" or "3/12"
    QString disc; // as stored: "1" or "1/2"
    QString date; // as stored: "2004", "2004-05-01"
    QString genre;

    // From the report's tags (keys in any case); `container` wins over `stream` field by field.
    static MediaTags from(const QMap<QString, QString> &container, const QMap<QString, QString> &stream);

    friend bool operator==(const MediaTags &, const MediaTags &) = default;
};
