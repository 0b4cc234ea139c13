/*
 * Picks the first folder that holds both tools, then runs the chosen ffmpeg to learn its version
 * and encoders. The search reads only the disk and the environment. The three coroutines start
 * child processes and pass their standard output to plain parsing functions, which need no process
 * themselves. A run that fails comes back as an absent or empty result, not as an error. No result
 * is kept between calls, so asking again runs ffmpeg again.
 */
#include "ffmpeg/FFmpegLocator.h"

#include "process/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace FFmpegLocator {

namespace {

const QStringList wantedSoftwareEncoders{QStringLiteral("libx264"), QStringLiteral("libx265")};
const QStringList wantedHardwareEncoders{QStringLiteral("h264_vaapi"), QStringLiteral("hevc_vaapi")};

// Works on the text alone: "/opt/app/../ff/" becomes "/opt/ff", but symbolic links are not
// followed, so a link and its target stay different.
QString standardisedPath(const QUrl &url)
{
    return QDir::cleanPath(url.toLocalFile());
}

// Directories usually carry the execute bit too, hence the isFile test. QFileInfo follows symbolic
// links, so a link to an executable counts.
bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString utf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes); // invalid sequences become replacement characters
}

// Built outside the coroutines: g++ 12 cannot compile string literals inside them.
QStringList versionArguments()
{
    return {QStringLiteral("-hide_banner"), QStringLiteral("-version")};
}

QStringList encodersArguments()
{
    return {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")};
}

// The exit status is the whole result: the source is generated, one frame is encoded and the null
// muxer discards it, so no file is read or written. The filter order matters, as the frame must be
// in nv12 before hwupload moves it to the device the VA-API encoder reads from.
QStringList testFrameArguments(const QString &node, const QString &encoder)
{
    return {QStringLiteral("-vaapi_device"),
            node,
            QStringLiteral("-f"),
            QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("color=black:s=256x144:d=0.1"),
            QStringLiteral("-vf"),
            QStringLiteral("format=nv12,hwupload"),
            QStringLiteral("-c:v"),
            encoder,
            QStringLiteral("-frames:v"),
            QStringLiteral("1"),
            QStringLiteral("-f"),
            QStringLiteral("null"),
            QStringLiteral("-")};
}

// QDir::System is what lets device nodes through; QDir::Files alone lists regular files. A missing
// folder gives an empty list.
QStringList renderNodes(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("renderD*")}, QDir::Files | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Runs of padding spaces yield no empty words, so callers can pick a word by its position.
QStringList words(const QString &line)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

std::optional<QUrl> bundledDirectory()
{
    // Qt can tell the application's folder only once the application object exists.
    if (!QCoreApplication::instance())
        return std::nullopt;
    const QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(folder);
}

bool isBundledFolder(const QUrl &folder, const std::optional<QUrl> &bundled)
{
    return bundled && standardisedPath(folder) == standardisedPath(*bundled);
}

QStringList standardDirectories()
{
#if defined(Q_OS_MACOS)
    const QStringList fixed{QStringLiteral("/opt/homebrew/bin"), QStringLiteral("/usr/local/bin"),
                            QStringLiteral("/opt/local/bin")};
#else
    const QStringList fixed{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"),
                            QDir::homePath() + QStringLiteral("/.local/bin")};
#endif
    // The folders of PATH first, where the person's own installs (~/bin, another prefix) are
    // found. Only absolute ones: an empty or relative entry would name whatever folder the
    // application was started in.
    QStringList folders;
    const QStringList path = QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The first mention keeps its place: with PATH "/usr/bin:/usr/local/bin" on Linux, the fixed
    // list adds only "~/.local/bin" at the end.
    for (const QString &entry : path + fixed) {
        if (!QDir::isAbsolutePath(entry))
            continue;
        // Cleaned before the comparison, so "/usr/bin/" and "/usr/bin" count once.
        const QString folder = QDir::cleanPath(entry);
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

std::optional<FFmpegTools> locate(const QString &customPath)
{
    return locate(customPath, bundledDirectory(), standardDirectories());
}

std::optional<FFmpegTools> locate(const QString &customPath, const std::optional<QUrl> &bundled,
                                  const QStringList &standardFolders)
{
    QStringList candidates;
    // A custom location that names nothing is passed over.
    if (!customPath.isEmpty() && QFileInfo::exists(customPath))
        candidates.append(customFolder(customPath));
    if (bundled)
        candidates.append(bundled->toLocalFile());
    candidates += standardFolders;

    // A candidate without the full pair does not end the search, so a custom folder that lacks
    // ffprobe falls through to the next one.
    for (const QString &folder : std::as_const(candidates))
        if (const auto tools = toolsIn(folder))
            return tools;
    return std::nullopt;
}

QString customFolder(const QString &customPath)
{
    // Exactly what the user gave: no "~" expansion, no trimming. A file counts only
    // through its folder; the pair is looked up there by its usual names.
    const QFileInfo custom(customPath);
    return custom.exists() && !custom.isDir() ? custom.path() : customPath;
}

std::optional<FFmpegTools> toolsIn(const QString &folder)
{
    const QDir dir(folder);
    const QString ffmpeg = dir.filePath(QStringLiteral("ffmpeg"));
    const QString ffprobe = dir.filePath(QStringLiteral("ffprobe"));
    // Both come from one folder; an ffmpeg here is never paired with an ffprobe from elsewhere.
    if (isExecutableFile(ffmpeg) && isExecutableFile(ffprobe))
        return FFmpegTools{QUrl::fromLocalFile(ffmpeg), QUrl::fromLocalFile(ffprobe)};
    return std::nullopt;
}

std::optional<QString> versionFromOutput(const QByteArray &output)
{
    const QStringList lines = utf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return std::nullopt;
    const QStringList firstWords = words(lines.first());
    return firstWords.size() >= 3 ? firstWords.at(2) : lines.first();
}

QSet<QString> listedEncoders(const QByteArray &listing)
{
    // Every kind of line break, as the listing may come from any platform's build.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\x{0B}\\f\\r\\x{85}\\x{2028}\\x{2029}]"));
    QSet<QString> names;
    for (const QString &line : utf8(listing).split(lineBreak, Qt::SkipEmptyParts)) {
        const QStringList lineWords = words(line);
        // " V....D libx264 ..." gives "libx264". Legend lines such as " V..... = Video" add "=",
        // which does no harm because the callers look only for exact encoder names.
        if (lineWords.size() >= 2)
            names.insert(lineWords.at(1));
    }
    return names;
}

// The URL is taken by value, here and in the coroutines below, because a reference could dangle
// once the coroutine is suspended.
QCoro::Task<std::optional<QString>> version(QUrl ffmpeg)
{
    const auto result = co_await ProcessRunner::run(ffmpeg, versionArguments());
    if (!result || result->status != 0)
        co_return std::nullopt;
    co_return versionFromOutput(result->standardOutput);
}

QCoro::Task<QSet<QString>> softwareEncoders(QUrl ffmpeg)
{
    const auto result = co_await ProcessRunner::run(ffmpeg, encodersArguments());
    if (!result || result->status != 0)
        co_return QSet<QString>();
    QSet<QString> found = listedEncoders(result->standardOutput);
    // An empty set may mean a failed run or a build with neither encoder; the caller cannot tell
    // which.
    co_return found.intersect(QSet<QString>(wantedSoftwareEncoders.begin(), wantedSoftwareEncoders.end()));
}

QCoro::Task<HardwareEncoders> hardwareEncoders(QUrl ffmpeg, QString renderNodeFolder)
{
    const QStringList nodes = renderNodes(renderNodeFolder);
    if (nodes.isEmpty())
        co_return HardwareEncoders{};
    // Entries are bare names sorted as text, so "renderD128" comes before "renderD129" and needs
    // its folder put back in front.
    const QString node = QDir(renderNodeFolder).filePath(nodes.first());

    const auto listing = co_await ProcessRunner::run(ffmpeg, encodersArguments());
    if (!listing || listing->status != 0)
        co_return HardwareEncoders{};
    const QSet<QString> listed = listedEncoders(listing->standardOutput);

    HardwareEncoders working;
    for (const QString &encoder : wantedHardwareEncoders) {
        // Spares a process start for an encoder this build does not have.
        if (!listed.contains(encoder))
            continue;
        // Listed is not enough: the driver must really take a frame.
        const auto test = co_await ProcessRunner::run(ffmpeg, testFrameArguments(node, encoder));
        // Each encoder stands alone: if hevc_vaapi fails its test, h264_vaapi stays in the result.
        if (test && test->status == 0)
            working.encoders.insert(encoder);
    }
    // The node is filled in only along with at least one working encoder.
    if (!working.encoders.isEmpty())
        working.renderNode = node;
    co_return working;
}

} // namespace FFmpegLocator
