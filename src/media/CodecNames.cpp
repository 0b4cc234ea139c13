/*
 * Maps a codec identifier to display text in one lookup, with a prefix rule ahead of a fixed table
 * and upper-casing as the last resort. It has no failure result: an identifier nobody listed still
 * yields a text. Matching is exact and case-sensitive, so the lower-case spelling used in the
 * table is what finds a name.
 */
#include "media/CodecNames.h"

#include <QHash>

namespace CodecNames {

QString label(const QString &codec)
{
    // Built on the first call and only read afterwards. Several identifiers may share a name
    // (wmv1, wmv2 and wmv3 all give "WMV"), so a label cannot be turned back into its codec.
    static const QHash<QString, QString> names{
        {QStringLiteral("h264"), QStringLiteral("H.264")},
        {QStringLiteral("hevc"), QStringLiteral("HEVC")},
        {QStringLiteral("prores"), QStringLiteral("ProRes")},
        {QStringLiteral("vp8"), QStringLiteral("VP8")},
        {QStringLiteral("vp9"), QStringLiteral("VP9")},
        {QStringLiteral("av1"), QStringLiteral("AV1")},
        {QStringLiteral("mpeg4"), QStringLiteral("MPEG-4")},
        {QStringLiteral("mpeg2video"), QStringLiteral("MPEG-2")},
        {QStringLiteral("mpeg1video"), QStringLiteral("MPEG-1")},
        {QStringLiteral("wmv1"), QStringLiteral("WMV")},
        {QStringLiteral("wmv2"), QStringLiteral("WMV")},
        {QStringLiteral("wmv3"), QStringLiteral("WMV")},
        {QStringLiteral("vc1"), QStringLiteral("VC-1")},
        {QStringLiteral("mjpeg"), QStringLiteral("Motion JPEG")},
        {QStringLiteral("theora"), QStringLiteral("Theora")},
        {QStringLiteral("dnxhd"), QStringLiteral("DNxHD")},
        {QStringLiteral("gif"), QStringLiteral("GIF")},
        {QStringLiteral("mp3"), QStringLiteral("MP3")},
        {QStringLiteral("aac"), QStringLiteral("AAC")},
        {QStringLiteral("flac"), QStringLiteral("FLAC")},
        {QStringLiteral("alac"), QStringLiteral("ALAC")},
        {QStringLiteral("vorbis"), QStringLiteral("Vorbis")},
        {QStringLiteral("opus"), QStringLiteral("Opus")},
        {QStringLiteral("wmav1"), QStringLiteral("WMA")},
        {QStringLiteral("wmav2"), QStringLiteral("WMA")},
        {QStringLiteral("wmapro"), QStringLiteral("WMA Pro")},
        {QStringLiteral("wmalossless"), QStringLiteral("WMA Lossless")},
        {QStringLiteral("ac3"), QStringLiteral("AC3")},
        {QStringLiteral("eac3"), QStringLiteral("E-AC3")},
        {QStringLiteral("dts"), QStringLiteral("DTS")},
        {QStringLiteral("truehd"), QStringLiteral("TrueHD")},
        {QStringLiteral("ape"), QStringLiteral("APE")},
        {QStringLiteral("wavpack"), QStringLiteral("WavPack")},
        {QStringLiteral("mp2"), QStringLiteral("MP2")},
        {QStringLiteral("amr_nb"), QStringLiteral("AMR")},
        {QStringLiteral("amr_wb"), QStringLiteral("AMR-WB")},
        {QStringLiteral("tta"), QStringLiteral("TTA")},
    };
    // Raw PCM has one identifier per sample layout, so the prefix decides: without this test
    // "pcm_s16le" would come out as "PCM_S16LE".
    if (codec.startsWith(QLatin1String("pcm_")))
        return QStringLiteral("PCM");
    // The second argument is the answer for a miss: "webp" gives "WEBP", and an empty identifier
    // stays empty.
    return names.value(codec, codec.toUpper());
}

} // namespace CodecNames
