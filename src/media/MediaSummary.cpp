/*
 * Builds one text line from the probed streams: parts are gathered in a fixed order, video before
 * audio before duration, and joined with a middle dot. Values that are absent are left out
 * together with their separator, so empty info yields an empty string. Fractional numbers go
 * through one helper that drops trailing zeros in the caller's locale.
 */
#include "media/MediaSummary.h"

#include "media/CodecNames.h"
#include "media/Formatting.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// At most `decimals` fraction digits, trailing zeros dropped, in the locale's digits.
QString shortNumber(double value, int decimals, const QLocale &locale)
{
    // Rounding comes first: 23.976 with two decimals gives 23.98, while 25 gives 25.00 and then
    // loses its zeros and its point.
    QString text = locale.toString(value, 'f', decimals);
    const QString point = locale.decimalPoint();
    // Without a point the zeros belong to the whole number, so 100 must not become 1.
    if (!text.contains(point))
        return text;
    const QString zero = locale.zeroDigit();
    while (text.endsWith(zero))
        text.chop(zero.size());
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

QString channelsText(qint64 channels)
{
    if (channels == 1)
        return QCoreApplication::translate("MediaSummary", "Mono");
    if (channels == 2)
        return QCoreApplication::translate("MediaSummary", "Stereo");
    return QCoreApplication::translate("MediaSummary", "%n channels", nullptr, channels);
}

} // namespace

QString summary(const MediaInfo &info, const QLocale &locale)
{
    QStringList parts;
    if (const auto &video = info.video) {
        parts.append(CodecNames::label(video->codec));
        // Sign and size of the angle do not matter, only whether it turns the picture sideways.
        const bool sideways = video->rotation % 180 == 90 || video->rotation % 180 == -90;
        // At -90 the remainder stays -90, so a 1920×1080 picture is listed as 1080×1920.
        const qint64 shownWidth = sideways ? video->height : video->width;
        const qint64 shownHeight = sideways ? video->width : video->height;
        parts.append(QStringLiteral("%1\u00D7%2").arg(shownWidth).arg(shownHeight));
        if (video->frameRate && *video->frameRate > 0)
            parts.append(shortNumber(*video->frameRate, 2, locale) + QStringLiteral(" fps"));
    }
    if (const auto &audio = info.audio) {
        parts.append(CodecNames::label(audio->codec));
        // Next to video, audio adds only its codec name.
        if (!info.video) {
            if (audio->sampleRate)
                parts.append(shortNumber(double(*audio->sampleRate) / 1000.0, 1, locale) + QStringLiteral(" kHz"));
            if (audio->channels)
                parts.append(channelsText(*audio->channels));
            if (isLosslessAudioCodec(audio->codec) && audio->bitsPerSample && *audio->bitsPerSample > 0)
                parts.append(QStringLiteral("%1 bit").arg(*audio->bitsPerSample));
        }
    }
    if (info.duration)
        parts.append(Formatting::duration(*info.duration));
    return parts.join(QStringLiteral(" \u00B7 "));
}
