#include "media/MediaTags.h"

#include <QStringList>

namespace {

// The first of `keys` that `tags` hold with a text that is not blank.
QString firstOf(const QMap<QString, QString> &tags, const QStringList &keys)
{
    for (const QString &key : keys)
        for (auto entry = tags.cbegin(); entry != tags.cend(); ++entry)
            if (entry.key().compare(key, Qt::CaseInsensitive) == 0 && !entry.value().trimmed().isEmpty())
                return entry.value().trimmed();
    return {};
}

QString field(const QMap<QString, QString> &container, const QMap<QString, QString> &stream, const QStringList &keys)
{
    const QString value = firstOf(container, keys);
    return value.isEmpty() ? firstOf(stream, keys) : value;
}

} // namespace

MediaTags MediaTags::from(const QMap<QString, QString> &container, const QMap<QString, QString> &stream)
{
    // ffmpeg gives every format's tags its own names (album_artist, track, disc, date); the
    // others are the names some writers use as they are.
    MediaTags tags;
    tags.artist = field(container, stream, {QStringLiteral("artist")});
    tags.albumArtist =
        field(container, stream,
              {QStringLiteral("album_artist"), QStringLiteral("albumartist"), QStringLiteral("album artist")});
    tags.album = field(container, stream, {QStringLiteral("album")});
    tags.title = field(container, stream, {QStringLiteral("title")});
    tags.track = field(container, stream, {QStringLiteral("track"), QStringLiteral("tracknumber")});
    tags.disc = field(container, stream, {QStringLiteral("disc"), QStringLiteral("discnumber")});
    tags.date = field(container, stream, {QStringLiteral("date"), QStringLiteral("year")});
    tags.genre = field(container, stream, {QStringLiteral("genre")});
    return tags;
}
