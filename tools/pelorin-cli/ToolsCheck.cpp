/*
 * Checks for ffmpeg and ffprobe twice: a custom location before a model exists, then whatever the
 * model itself found.
 */
#include "ToolsCheck.h"

#include "OutcomePrinter.h"

#include "ffmpeg/FFmpegLocator.h"
#include "model/AppModel.h"

#include <QDir>
#include <QFileInfo>

std::optional<UsageError> ToolsCheck::customFolderProblem(const QString &customPath)
{
    if (customPath.isEmpty())
        return std::nullopt;
    const QString folder = FFmpegLocator::customFolder(customPath);
    // Both tests count, since the folder is derived from the path and finding tools there does not
    // prove that the path exists.
    if (QFileInfo::exists(customPath) && FFmpegLocator::toolsIn(folder))
        return std::nullopt;
    const QDir dir(folder);
    const QString ffmpeg = dir.filePath(QStringLiteral("ffmpeg"));
    const QString ffprobe = dir.filePath(QStringLiteral("ffprobe"));
    const QString message = QStringLiteral("--ffmpeg %1: no ffmpeg and ffprobe there (looked for %2 and %3)");
    // One arg() call fills all three places in a single pass, so a "%2" inside a path stays as it
    // is.
    return UsageError{message.arg(customPath, ffmpeg, ffprobe)};
}

bool ToolsCheck::found(const AppModel &model)
{
    if (model.tools())
        return true;
    OutcomePrinter::print(
        stderr, QStringLiteral("pelorin-cli: ffmpeg and ffprobe were not found; install ffmpeg or pass --ffmpeg PATH"));
    return false;
}
