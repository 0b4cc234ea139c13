/*
 * Holds the facts about each output format: its names, file extension, quality presets, default
 * preset and the sample rates it offers. Nearly all of it is a switch over the wrapped enum value,
 * so a new format has to be added to the enum, to `allCases`, to the name table and to the
 * switches that have no `default`. The audio and video lists are filtered from `allCases`, and
 * lookup by raw value walks that same list.
 */
#include "OutputFormat.h"

namespace {

// The bare number becomes the id and the number with its unit the label: "320" gives the id "320"
// and the label "320 kbps".
QList<QualityPreset> kbps(std::initializer_list<const char *> ids)
{
    QList<QualityPreset> presets;
    for (const char *id : ids) {
        const QString text = QString::fromLatin1(id);
        presets.append({text, text + QStringLiteral(" kbps")});
    }
    return presets;
}

// The labels are translated once, on the first call, and then kept, so the translator has to be
// installed before that.
const QList<QualityPreset> &videoQualities()
{
    static const QList<QualityPreset> qualities{
        {QStringLiteral("high"), OutputFormat::tr("High")},
        {QStringLiteral("medium"), OutputFormat::tr("Medium")},
        {QStringLiteral("low"), OutputFormat::tr("Low")},
    };
    return qualities;
}

} // namespace

// Compares exactly, so "mp3" is found while "MP3" and empty text give nullopt.
std::optional<OutputFormat> OutputFormat::fromRawValue(QStringView raw)
{
    for (OutputFormat format : allCases())
        if (format.rawValue() == raw)
            return format;
    return std::nullopt;
}

const QList<OutputFormat> &OutputFormat::allCases()
{
    static const QList<OutputFormat> all{mp3, aac, alac, flac,   wav, aiff, ogg, opus, wma,
                                         ac3, mp4, hevc, prores, mkv, webm, avi, wmv,  gif};
    return all;
}

const QList<OutputFormat> &OutputFormat::audioFormats()
{
    // The lambda runs once, on the first call; later calls return the same list. Filtering keeps
    // the order of `allCases`.
    static const QList<OutputFormat> audio = [] {
        QList<OutputFormat> list;
        for (OutputFormat format : allCases())
            if (!format.isVideo())
                list.append(format);
        return list;
    }();
    return audio;
}

const QList<OutputFormat> &OutputFormat::videoFormats()
{
    static const QList<OutputFormat> video = [] {
        QList<OutputFormat> list;
        for (OutputFormat format : allCases())
            if (format.isVideo())
                list.append(format);
        return list;
    }();
    return video;
}

QString OutputFormat::rawValue() const
{
    // Indexed by the enum's number, so the names must stand in the order of `Case`, one for each:
    // `mp4` is number 10 and finds the eleventh name. Nothing checks the index, and a name out of
    // place would shift what is stored for the formats after it.
    static const char *const names[] = {"mp3", "aac", "alac", "flac",   "wav", "aiff", "ogg", "opus", "wma",
                                        "ac3", "mp4", "hevc", "prores", "mkv", "webm", "avi", "wmv",  "gif"};
    return QString::fromLatin1(names[m_case]);
}

QString OutputFormat::displayName() const
{
    switch (m_case) {
    case mp3: return QStringLiteral("MP3");
    case aac: return QStringLiteral("AAC (M4A)");
    case alac: return QStringLiteral("Apple Lossless");
    case flac: return QStringLiteral("FLAC");
    case wav: return QStringLiteral("WAV");
    case aiff: return QStringLiteral("AIFF");
    case ogg: return QStringLiteral("OGG Vorbis");
    case opus: return QStringLiteral("Opus");
    case wma: return QStringLiteral("WMA");
    case ac3: return QStringLiteral("AC3 Dolby Digital");
    case mp4: return QStringLiteral("MP4 (H.264)");
    case hevc: return QStringLiteral("MP4 (HEVC)");
    case prores: return QStringLiteral("MOV (ProRes)");
    case mkv: return QStringLiteral("MKV (H.264)");
    case webm: return QStringLiteral("WebM (VP9)");
    case avi: return QStringLiteral("AVI (Xvid)");
    case wmv: return QStringLiteral("WMV");
    case gif: return tr("Animated GIF");
    }
    return {};
}

// Several formats share an extension: `aac` and `alac` both give "m4a", `mp4` and `hevc` both give
// "mp4". The format therefore can't be told from the extension. A format without a case here uses
// its raw value, which must then be a proper extension.
QString OutputFormat::fileExtension() const
{
    switch (m_case) {
    case aac:
    case alac: return QStringLiteral("m4a");
    case hevc: return QStringLiteral("mp4");
    case prores: return QStringLiteral("mov");
    default: return rawValue();
    }
}

bool OutputFormat::supportsCoverArt() const
{
    return m_case == mp3 || m_case == aac || m_case == alac || m_case == flac;
}

// Ids are unique only within one format: "high" is a video quality for `mp4` but a size and frame
// rate for `gif`. An id therefore has to be kept together with its format.
QList<QualityPreset> OutputFormat::presets() const
{
    switch (m_case) {
    case mp3: {
        QList<QualityPreset> presets = kbps({"320", "256", "192", "128"});
        presets.append({QStringLiteral("v0"), QStringLiteral("VBR V0 (~245 kbps)")});
        presets.append({QStringLiteral("v2"), QStringLiteral("VBR V2 (~190 kbps)")});
        return presets;
    }
    case aac: return kbps({"320", "256", "192", "128", "96"});
    case alac:
    case flac:
    case wav:
    case aiff:
        return {{QStringLiteral("auto"), tr("Same as source")},
                {QStringLiteral("16"), QStringLiteral("16 bit")},
                {QStringLiteral("24"), QStringLiteral("24 bit")}};
    case ogg:
        return {{QStringLiteral("8"), QStringLiteral("~256 kbps (q8)")},
                {QStringLiteral("6"), QStringLiteral("~192 kbps (q6)")},
                {QStringLiteral("5"), QStringLiteral("~160 kbps (q5)")},
                {QStringLiteral("4"), QStringLiteral("~128 kbps (q4)")},
                {QStringLiteral("2"), QStringLiteral("~96 kbps (q2)")}};
    case opus: return kbps({"256", "192", "160", "128", "96", "64"});
    case wma: return kbps({"256", "192", "128"});
    case ac3: return kbps({"640", "448", "384", "256", "192"});
    case mp4:
    // The list type is spelled out because a bare braced list can't be an operand of `+`. "copy"
    // comes first and is offered by these two formats only.
    case mkv: return QList<QualityPreset>{{QStringLiteral("copy"), tr("No re-encoding")}} + videoQualities();
    case hevc:
    case webm:
    case avi:
    case wmv: return videoQualities();
    case prores:
        return {{QStringLiteral("proxy"), QStringLiteral("ProRes 422 Proxy")},
                {QStringLiteral("lt"), QStringLiteral("ProRes 422 LT")},
                {QStringLiteral("standard"), QStringLiteral("ProRes 422")},
                {QStringLiteral("hq"), QStringLiteral("ProRes 422 HQ")}};
    case gif:
        return {{QStringLiteral("high"), QStringLiteral("640 px, 15 fps")},
                {QStringLiteral("medium"), QStringLiteral("480 px, 12 fps")},
                {QStringLiteral("low"), QStringLiteral("320 px, 10 fps")}};
    }
    return {};
}

// Each id returned here must also be in `presets()` for the same format, since it is the fallback
// when a stored id is not. It need not be the first entry: `opus` lists 256 first but defaults to
// 128.
QString OutputFormat::defaultPresetID() const
{
    switch (m_case) {
    case mp3: return QStringLiteral("320");
    case aac: return QStringLiteral("256");
    case alac:
    case flac:
    case wav:
    case aiff: return QStringLiteral("auto");
    case ogg: return QStringLiteral("6");
    case opus: return QStringLiteral("128");
    case wma: return QStringLiteral("192");
    case ac3: return QStringLiteral("448");
    case prores: return QStringLiteral("standard");
    default: return QStringLiteral("medium");
    }
}

// Builds the format's list anew and searches it by id. Empty text matches nothing, and an id of
// another format is refused: "v0" holds for `mp3` but not for `aac`.
bool OutputFormat::hasPreset(QStringView presetID) const
{
    const QList<QualityPreset> all = presets();
    return std::any_of(all.cbegin(), all.cend(), [&](const QualityPreset &preset) { return preset.id == presetID; });
}

// `original` is in every list, so it is a valid choice to fall back to whatever the format. `opus`
// offers nothing else, and 96 kHz is left to the five formats named first.
QList<AudioSampleRate> OutputFormat::sampleRateOptions() const
{
    switch (m_case) {
    case alac:
    case flac:
    case wav:
    case aiff:
    case ogg:
        return {AudioSampleRate::original, AudioSampleRate::hz44100, AudioSampleRate::hz48000,
                AudioSampleRate::hz96000};
    case opus: return {AudioSampleRate::original};
    default: return {AudioSampleRate::original, AudioSampleRate::hz44100, AudioSampleRate::hz48000};
    }
}
