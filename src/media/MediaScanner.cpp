#include "MediaScanner.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <string>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

const QSet<QString> &audioExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("mp3"),  QStringLiteral("m4a"),  QStringLiteral("m4b"),  QStringLiteral("m4r"),
        QStringLiteral("aac"),  QStringLiteral("flac"), QStringLiteral("wav"),  QStringLiteral("wave"),
        QStringLiteral("aif"),  QStringLiteral("aiff"), QStringLiteral("aifc"), QStringLiteral("caf"),
        QStringLiteral("ogg"),  QStringLiteral("oga"),  QStringLiteral("opus"), QStringLiteral("wma"),
        QStringLiteral("ac3"),  QStringLiteral("eac3"), QStringLiteral("dts"),  QStringLiteral("ape"),
        QStringLiteral("wv"),   QStringLiteral("mka"),  QStringLiteral("mpc"),  QStringLiteral("amr"),
        QStringLiteral("au"),   QStringLiteral("snd"),  QStringLiteral("tta"),  QStringLiteral("dsf"),
        QStringLiteral("dff"),  QStringLiteral("mp2"),  QStringLiteral("spx"),  QStringLiteral("3ga"),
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

// The extension after the last dot of the last path component, lower-cased; empty when none.
QString lowerExtension(QStringView name)
{
    const QStringView base = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return base.mid(dot + 1).toString().toLower();
}

bool mimeSaysAudiovisual(const QString &extension)
{
    static const QMimeDatabase database;
    const QList<QMimeType> types = database.mimeTypesForFileName(QStringLiteral("file.") + extension);
    for (const QMimeType &type : types) {
        const QStringList names = QStringList{type.name()} + type.allAncestors();
        for (const QString &name : names)
            if (name.startsWith(QLatin1String("audio/")) || name.startsWith(QLatin1String("video/")))
                return true;
    }
    return false;
}

// Per-walk memo of the registry's answers, so a tree of text files asks once per extension.
class MediaTest
{
public:
    bool operator()(const QString &name)
    {
        const QString extension = lowerExtension(name);
        if (extension.isEmpty())
            return false;
        if (audioExtensions().contains(extension) || videoExtensions().contains(extension))
            return true;
        const auto known = m_registry.constFind(extension);
        if (known != m_registry.cend())
            return *known;
        const bool media = mimeSaysAudiovisual(extension);
        m_registry.insert(extension, media);
        return media;
    }

private:
    QHash<QString, bool> m_registry;
};

bool isPackageFolder(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    if (!dot || dot == name)
        return false;
    static constexpr const char *packages[] = {".app", ".bundle", ".framework", ".plugin", ".kext"};
    return std::any_of(std::begin(packages), std::end(packages),
                       [dot](const char *package) { return strcasecmp(dot, package) == 0; });
}

// Names whose bytes are not valid in the file-name encoding cannot be carried by a
// QString path and reopened; they are left out rather than listed under a wrong name.
bool survivesDecoding(const QByteArray &bytes, const QString &decoded)
{
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return (unsigned char)c < 0x80; });
    return ascii || QFile::encodeName(decoded) == bytes;
}

void walk(const std::string &folder, MediaTest &isMedia, QStringList &found)
{
    DIR *directory = opendir(folder.c_str());
    if (!directory)
        return; // unreadable or gone: passed over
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
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_LNK;
        }
        if (type == DT_DIR) {
            if (!isPackageFolder(name))
                walk(path, isMedia, found);
            continue;
        }
        if (type != DT_REG)
            continue; // links, fifos, sockets, devices

        const QByteArray bytes = QByteArray::fromRawData(path.data(), qsizetype(path.size()));
        const QString decoded = QFile::decodeName(bytes);
        if (isMedia(decoded) && survivesDecoding(bytes, decoded))
            found.append(decoded);
    }
    closedir(directory);
}

QCollator naturalCollator()
{
    QLocale locale;
    // Under the C locale the collator silently drops numeric mode.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

namespace MediaScanner {

bool isMediaFile(const QString &fileName)
{
    MediaTest test;
    return test(fileName);
}

void sortNaturally(QStringList &paths)
{
    const QCollator collator = naturalCollator();
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        keys.emplace_back(collator.sortKey(paths.at(i)), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QStringList sorted;
    sorted.reserve(paths.size());
    for (const auto &key : keys)
        sorted.append(paths.at(key.second));
    paths = std::move(sorted);
}

QStringList filesInFolder(const QString &folder)
{
    QStringList found;
    MediaTest isMedia;
    QByteArray root = QFile::encodeName(folder);
    while (root.size() > 1 && root.endsWith('/'))
        root.chop(1);
    walk(root.toStdString(), isMedia, found);
    sortNaturally(found);
    return found;
}

QList<ScannedFile> collect(const QList<QUrl> &urls)
{
    QList<ScannedFile> result;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        struct stat info;
        if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            for (const QString &file : filesInFolder(path))
                result.append({QUrl::fromLocalFile(file), url});
        } else if (isMediaFile(path)) {
            result.append({url, std::nullopt});
        }
    }
    return result;
}

} // namespace MediaScanner
