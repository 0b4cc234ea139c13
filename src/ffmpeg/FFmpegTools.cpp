/*
 * Tells whether ffmpeg's folder, without its trailing slash, is the running application's own.
 */
#include "ffmpeg/FFmpegTools.h"

#include "ffmpeg/FFmpegLocator.h"

bool FFmpegTools::isBundled() const
{
    return FFmpegLocator::isBundledFolder(ffmpeg.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash),
                                          FFmpegLocator::bundledDirectory());
}
