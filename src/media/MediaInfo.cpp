/*
 * Decides from codec name, bit depth and sample format whether an audio stream counts as lossless
 * and as high resolution.
 */
#include "MediaInfo.h"

#include <QStringList>

bool isLosslessAudioCodec(const QString &codec)
{
    static const QStringList lossless{QStringLiteral("flac"),    QStringLiteral("alac"),       QStringLiteral("ape"),
                                      QStringLiteral("wavpack"), QStringLiteral("tta"),        QStringLiteral("truehd"),
                                      QStringLiteral("mlp"),     QStringLiteral("wmalossless")};
    return codec.startsWith(QLatin1String("pcm_")) || codec.startsWith(QLatin1String("dsd_"))
        || lossless.contains(codec);
}

bool AudioStreamInfo::isHighResolution() const
{
    if (!isLosslessAudioCodec(codec))
        return false;
    // A stated depth settles it, so 16 bits carried in s32 samples is not high resolution. Zero
    // counts as not stated, and the sample format decides.
    if (bitsPerSample && *bitsPerSample >= 1)
        return *bitsPerSample > 16;
    if (!sampleFormat)
        return false;
    // Prefixes also match the planar forms, such as "s32p" and "fltp".
    return sampleFormat->startsWith(QLatin1String("s32")) || sampleFormat->startsWith(QLatin1String("flt"))
        || sampleFormat->startsWith(QLatin1String("dbl"));
}
