#include "MediaTypes.h"

#include "media/MediaScanner.h"

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>

namespace {

bool isAudiovisual(const QMimeType &type)
{
    const QStringList names = QStringList{type.name()} + type.allAncestors();
    return std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
        return name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/"));
    });
}

// A glob that is one extension ("*.flac"), not a name or a wildcard pattern.
const QRegularExpression &simpleGlob()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\*\.[\w+-]+$)"));
    return pattern;
}

// The extensions of the scanner's own sets, and every other one the database files under a type
// the scanner then takes as media (".gsm", ".voc").
QSet<QString> acceptedExtensions(const QMimeDatabase &database)
{
    QSet<QString> extensions;
    for (const QString &pattern : MediaScanner::audioNamePatterns() + MediaScanner::videoNamePatterns())
        extensions.insert(pattern.mid(2));
    for (const QMimeType &type : database.allMimeTypes()) {
        for (const QString &glob : type.globPatterns()) {
            if (simpleGlob().match(glob).hasMatch() && MediaScanner::isMediaFile(QStringLiteral("file") + glob.mid(1)))
                extensions.insert(glob.mid(2).toLower());
        }
    }
    return extensions;
}

// Whether the scanner accepts the files `type` is about, those of its first extension: a playlist
// type is not claimed (audio/x-mpegurl is ".m3u", though the scanner takes its ".vlc"), or
// Pelorin would be offered for files it refuses.
bool isAbout(const QMimeType &type, const QSet<QString> &accepted)
{
    const QString first = type.globPatterns().value(0);
    return !simpleGlob().match(first).hasMatch() || accepted.contains(first.mid(2).toLower());
}

} // namespace

namespace MediaTypes {

QStringList ofScannedExtensions()
{
    const QMimeDatabase database;
    QSet<QString> names;
    const QSet<QString> accepted = acceptedExtensions(database);
    for (const QString &extension : accepted) {
        const QList<QMimeType> types = database.mimeTypesForFileName(QStringLiteral("file.") + extension);
        const bool someAudiovisual = std::any_of(types.cbegin(), types.cend(), isAudiovisual);
        for (const QMimeType &type : types)
            if ((!someAudiovisual || isAudiovisual(type)) && isAbout(type, accepted))
                names.insert(type.name());
    }
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted;
}

} // namespace MediaTypes
