#include "MediaScanner.h"

#include "media/RawPath.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Entries must be lower case and without a dot, because lowerExtension supplies that form. The
// file name patterns are built from the same set, so an addition here changes both.
const QSet<QString> &audioExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("mp3"), QStringLiteral("m4a"),  QStringLiteral("m4b"),  QStringLiteral("m4r"),
        QStringLiteral("aac"), QStringLiteral("flac"), QStringLiteral("wav"),  QStringLiteral("wave"),
        QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("aifc"), QStringLiteral("caf"),
        QStringLiteral("ogg"), QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("wma"),
        QStringLiteral("ac3"), QStringLiteral("eac3"), QStringLiteral("dts"),  QStringLiteral("ape"),
        QStringLiteral("wv"),  QStringLiteral("mka"),  QStringLiteral("mpc"),  QStringLiteral("amr"),
        QStringLiteral("au"),  QStringLiteral("snd"),  QStringLiteral("tta"),  QStringLiteral("dsf"),
        QStringLiteral("dff"), QStringLiteral("mp2"),  QStringLiteral("spx"),  QStringLiteral("3ga"),
        QStringLiteral("w64")};
    return extensions;
}

const QSet<QString> &videoExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("mp4"),  QStringLiteral("m4v"),  QStringLiteral("mov"),  QStringLiteral("qt"),
        QStringLiteral("mkv"),  QStringLiteral("avi"),  QStringLiteral("wmv"),  QStringLiteral("asf"),
        QStringLiteral("flv"),  QStringLiteral("f4v"),  QStringLiteral("webm"), QStringLiteral("mpg"),
        QStringLiteral("mpeg"), QStringLiteral("m2v"),  QStringLiteral("m2ts"), QStringLiteral("mts"),
        QStringLiteral("ts"),   QStringLiteral("vob"),  QStringLiteral("3gp"),  QStringLiteral("3g2"),
        QStringLiteral("ogv"),  QStringLiteral("divx"), QStringLiteral("rm"),   QStringLiteral("rmvb"),
        QStringLiteral("mxf"),  QStringLiteral("dv")};
    return extensions;
}

// Playlists name media without being media: the registry files several of them under audio.
const QSet<QString> &playlistExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("m3u"), QStringLiteral("m3u8"), QStringLiteral("pls"),
                                          QStringLiteral("asx"), QStringLiteral("wax"),  QStringLiteral("wvx"),
                                          QStringLiteral("mpls")};
    return extensions;
}

// The extension after the last dot of the last path component, lower-cased; empty when none.
QString lowerExtension(QStringView name)
{
    // Cutting at the last slash keeps a dot in a folder name from counting: "/a.b/track" has no
    // extension. Without any slash the position is -1 and the whole name is used.
    const QStringView base = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return base.mid(dot + 1).toString().toLower();
}

bool mimeSaysAudiovisual(const QString &extension)
{
    static const QMimeDatabase database;
    // The registry is asked about an invented name, so the answer depends on the extension only
    // and no file is read.
    const QList<QMimeType> types = database.mimeTypesForFileName(QStringLiteral("file.") + extension);
    for (const QMimeType &type : types) {
        // The ancestors are looked at as well, so a type outside audio/ and video/ still counts
        // when it derives from one inside.
        const QStringList names = QStringList{type.name()} + type.allAncestors();
        for (const QString &name : names)
            if (name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/")))
                return true;
    }
    return false;
}

// Playlists are kept apart from other names because the walk reports them, while it drops the
// others silently.
enum class NameKind { other, media, playlist };

// Per-walk memo of the registry's answers, so a tree of text files asks once per extension.
class MediaTest
{
public:
    NameKind operator()(const QString &name)
    {
        const QString extension = lowerExtension(name);
        if (extension.isEmpty())
            return NameKind::other;
        // The built-in sets come before the registry, so these extensions are accepted whatever
        // MIME data the system has.
        if (audioExtensions().contains(extension) || videoExtensions().contains(extension))
            return NameKind::media;
        // This has to precede the registry, which would call some playlists audio.
        if (playlistExtensions().contains(extension))
            return NameKind::playlist;
        const auto known = m_registry.constFind(extension);
        if (known != m_registry.cend())
            return *known;
        const NameKind kind = mimeSaysAudiovisual(extension) ? NameKind::media : NameKind::other;
        // Refusals are remembered too.
        m_registry.insert(extension, kind);
        return kind;
    }

private:
    QHash<QString, NameKind> m_registry;
};

bool isPackageFolder(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    // A dot in first place marks a hidden name, not an extension: ".app" is not a package,
    // "Player.APP" is.
    if (!dot || dot == name)
        return false;
    static constexpr const char *packages[] = {".app", ".bundle", ".framework", ".plugin", ".kext"};
    return std::any_of(std::begin(packages), std::end(packages),
                       [dot](const char *package) { return strcasecmp(dot, package) == 0; });
}

// One file kept by a walk: its path as text (with replacement characters where the bytes
// are not UTF-8), for such a path the bytes themselves, and why it cannot be converted. A folder
// the walk could not or would not enter is kept the same way, to be named.
struct Found
{
    QString path;
    QByteArray unreadableBytes;
    std::optional<ScanProblem> problem;
    int systemError = 0;
};

bool isSpecialFile(unsigned char type)
{
    return type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

unsigned char typeOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return DT_DIR;
    if (S_ISREG(mode))
        return DT_REG;
    if (S_ISFIFO(mode))
        return DT_FIFO;
    if (S_ISSOCK(mode))
        return DT_SOCK;
    if (S_ISCHR(mode))
        return DT_CHR;
    if (S_ISBLK(mode))
        return DT_BLK;
    // Links and anything unrecognised end here, and the walk passes over both.
    return DT_LNK;
}

// Folders a walk never enters, by path and, for those that exist, by identity (another path to
// the same folder through a link or a bind mount is still the same folder).
class Exclusions
{
public:
    explicit Exclusions(const QList<QUrl> &folders)
    {
        for (const QUrl &folder : folders) {
            QByteArray path = RawPath::of(folder);
            while (path.size() > 1 && path.endsWith('/'))
                path.chop(1);
            if (path.isEmpty())
                continue;
            m_paths.insert(path);
            struct stat info;
            if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
                m_identities.insert({quint64(info.st_dev), quint64(info.st_ino)});
        }
    }

    bool contains(const std::string &folder) const
    {
        if (m_paths.isEmpty())
            return false;
        if (m_paths.contains(QByteArray(folder.data(), qsizetype(folder.size()))))
            return true;
        struct stat info;
        return ::stat(folder.c_str(), &info) == 0
            && m_identities.contains({quint64(info.st_dev), quint64(info.st_ino)});
    }

private:
    QSet<QByteArray> m_paths;
    QSet<std::pair<quint64, quint64>> m_identities;
};

void keep(const std::string &path, std::optional<ScanProblem> problem, QList<Found> &found, int systemError = 0)
{
    const QByteArray bytes = QByteArray::fromRawData(path.data(), qsizetype(path.size()));
    // A name that is not valid UTF-8 cannot be reopened through its text: it is kept by its
    // bytes, to be reported rather than lost.
    QByteArray unreadable;
    if (!RawPath::isReadable(bytes))
        unreadable = QByteArray(path.data(), qsizetype(path.size()));
    found.append({QFile::decodeName(bytes), std::move(unreadable), problem, systemError});
}

void walk(const std::string &folder, MediaTest &isMedia, const Exclusions &excluded, QList<Found> &found)
{
    DIR *directory = opendir(folder.c_str());
    if (!directory) {
        // No permission, or a path longer than the system takes: named, not passed over in silence.
        if (errno != ENOENT)
            keep(folder, ScanProblem::unreadableFolder, found, errno);
        return;
    }
    while (const dirent *entry = readdir(directory)) {
        const char *name = entry->d_name;
        if (name[0] == '.')
            continue; // hidden, and the . and .. entries
        std::string path = folder;
        path += '/';
        path += name;

        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (lstat(path.c_str(), &info) != 0)
                continue;
            type = typeOf(info.st_mode);
        }
        if (type == DT_DIR) {
            // The outputs of a destination inside the given folder are no sources: converting
            // them again would nest a copy of the tree in itself on every run.
            if (!isPackageFolder(name) && !excluded.contains(path))
                walk(path, isMedia, excluded, found);
            continue;
        }
        if (type != DT_REG && !isSpecialFile(type))
            continue; // links are not followed

        const QByteArray bytes = QByteArray::fromRawData(path.data(), qsizetype(path.size()));
        const NameKind kind = isMedia(QFile::decodeName(bytes));
        if (kind == NameKind::other)
            continue;
        // A pipe, socket or device named like media, and a playlist, are kept to be reported
        // as passed over: whoever gave the folder learns why nothing came of them. So is a file
        // that cannot be read, which would otherwise look like a damaged one.
        std::optional<ScanProblem> problem;
        int systemError = 0;
        if (kind == NameKind::playlist)
            problem = ScanProblem::playlist;
        else if (type != DT_REG)
            problem = ScanProblem::notRegularFile;
        else if (::access(path.c_str(), R_OK) != 0 && errno != ENOENT) {
            problem = ScanProblem::unreadableFile;
            systemError = errno;
        }
        keep(path, problem, found, systemError);
    }
    closedir(directory);
}

// Which part of an unreadable path is to blame: a folder on the way, or the name itself.
ScanProblem unreadablePathProblem(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // The folder is blamed when both parts are unreadable. For a file directly under "/" the slash
    // is at 0 and only the name is left to blame.
    return slash > 0 && !RawPath::isReadable(path.left(slash)) ? ScanProblem::unreadableFolderName
                                                               : ScanProblem::unreadableName;
}

QCollator naturalCollator()
{
    QLocale locale;
    // Under the C locale the collator silently drops numeric mode.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    // Compares runs of digits as numbers, so "Track 2" comes before "Track 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// `entries` in natural ascending order of the text `key` gives each; the sort is stable.
template<typename T, typename Key>
QList<T> sortedNaturally(const QList<T> &entries, Key key)
{
    const QCollator collator = naturalCollator();
    // Each sort key is computed once and paired with its entry's index, which spares a full text
    // comparison at every step of the sort and avoids moving the entries themselves.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        keys.emplace_back(collator.sortKey(key(entries.at(i))), i);
    // Case is ignored, so "a.mp3" and "A.mp3" can compare equal; they then keep the order they
    // came in.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<T> sorted;
    sorted.reserve(entries.size());
    for (const auto &sortKey : keys)
        sorted.append(entries.at(sortKey.second));
    return sorted;
}

} // namespace

namespace MediaScanner {

namespace {

QStringList namePatterns(const QSet<QString> &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // A QSet has no fixed order, so without sorting the patterns could change places between runs.
    patterns.sort();
    return patterns;
}

} // namespace

QStringList audioNamePatterns()
{
    return namePatterns(audioExtensions());
}

QStringList videoNamePatterns()
{
    return namePatterns(videoExtensions());
}

bool isMediaFile(const QString &fileName)
{
    // The memo lives for this call only. The name need not exist on disk, and a playlist gives
    // false.
    MediaTest test;
    return test(fileName) == NameKind::media;
}

bool isPlaylist(const QString &fileName)
{
    return playlistExtensions().contains(lowerExtension(fileName));
}

void sortNaturally(QStringList &paths)
{
    paths = sortedNaturally(paths, [](const QString &path) -> const QString & { return path; });
}

QList<ScannedFile> filesInFolder(const QUrl &folder, const QList<QUrl> &excludedFolders)
{
    QList<Found> found;
    MediaTest isMedia;
    QByteArray root = RawPath::of(folder);
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    const Exclusions excluded(excludedFolders);
    const std::string start = root.toStdString();
    // Given as a folder to convert while it is where the outputs go: named, and left alone.
    if (excluded.contains(start))
        keep(start, ScanProblem::destinationFolder, found);
    else
        walk(start, isMedia, excluded, found);

    QList<ScannedFile> files;
    files.reserve(found.size());
    for (const Found &file : sortedNaturally(found, [](const Found &entry) -> const QString & { return entry.path; })) {
        if (file.unreadableBytes.isEmpty())
            files.append({QUrl::fromLocalFile(file.path), folder, file.problem, file.systemError});
        else
            files.append({RawPath::toUrl(file.unreadableBytes), folder,
                          file.problem ? file.problem : unreadablePathProblem(file.unreadableBytes), file.systemError});
    }
    return files;
}

QList<ScannedFile> collect(const QList<QUrl> &urls, const QList<QUrl> &excludedFolders)
{
    QList<ScannedFile> result;
    MediaTest isMedia;
    for (const QUrl &given : urls) {
        const QUrl url = RawPath::onThisMachine(given);
        if (url.isEmpty()) {
            // Nothing here to read (sftp://, another machine's file), but whoever gave it hears why.
            if (given.isValid() && !given.isEmpty())
                result.append({given, std::nullopt, ScanProblem::notLocalFile});
            continue;
        }
        const QByteArray path = RawPath::of(url);
        struct stat info;
        if (path.isEmpty() || stat(path.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            result.append(filesInFolder(url, excludedFolders));
            continue;
        }
        const NameKind kind = isMedia(QFile::decodeName(path));
        if (kind == NameKind::playlist) {
            result.append({url, std::nullopt, ScanProblem::playlist});
            continue;
        }
        if (kind != NameKind::media)
            continue;
        std::optional<ScanProblem> problem;
        if (!RawPath::isReadable(path))
            problem = unreadablePathProblem(path);
        else if (!S_ISREG(info.st_mode))
            problem = ScanProblem::notRegularFile; // reading a pipe could wait forever
        result.append({url, std::nullopt, problem});
    }
    return result;
}

} // namespace MediaScanner
