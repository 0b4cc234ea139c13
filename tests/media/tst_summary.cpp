/*
 * Checks the short texts that describe media: codec labels, durations, paths shortened with a
 * tilde, and the one-line summary that joins such parts with dots. Inputs are built by hand, with
 * audio() and video() filling in the stream structures, so no media file or tool is needed. The
 * summary gets its locale as an argument, which keeps the results the same on machines with other
 * language settings.
 */
#include "media/CodecNames.h"
#include "media/Formatting.h"
#include "media/MediaSummary.h"

#include <QTest>

#include <limits>

namespace {

// Figures left out stay unset, which is not the same as zero; a row that wants a depth of 0 has to
// pass it.
AudioStreamInfo audio(const QString &codec, std::optional<qint64> sampleRate = {}, std::optional<qint64> channels = {},
                      std::optional<qint64> bits = {})
{
    AudioStreamInfo stream;
    stream.codec = codec;
    stream.sampleRate = sampleRate;
    stream.channels = channels;
    stream.bitsPerSample = bits;
    return stream;
}

// Width and height are the stored size, before `rotation`, given in degrees, is applied.
VideoStreamInfo video(const QString &codec, qint64 width, qint64 height, std::optional<double> frameRate = {},
                      qint64 rotation = 0)
{
    VideoStreamInfo stream;
    stream.codec = codec;
    stream.width = width;
    stream.height = height;
    stream.frameRate = frameRate;
    stream.rotation = rotation;
    return stream;
}

// Two locales with different decimal signs: 44.1 in the one is 44,1 in the other.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

class TestSummary : public QObject
{
    Q_OBJECT

private slots:
    void codecLabels_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("label");
        // This row and the next two differ in sample type, width and byte order, yet share one
        // label: such details are dropped.
        QTest::newRow("pcm_s16le") << QStringLiteral("pcm_s16le") << QStringLiteral("PCM");
        QTest::newRow("pcm_f32be") << QStringLiteral("pcm_f32be") << QStringLiteral("PCM");
        QTest::newRow("pcm_u8") << QStringLiteral("pcm_u8") << QStringLiteral("PCM");
        QTest::newRow("wmav2") << QStringLiteral("wmav2") << QStringLiteral("WMA");
        QTest::newRow("mpeg2video") << QStringLiteral("mpeg2video") << QStringLiteral("MPEG-2");
        QTest::newRow("mjpeg") << QStringLiteral("mjpeg") << QStringLiteral("Motion JPEG");
        QTest::newRow("amr_wb") << QStringLiteral("amr_wb") << QStringLiteral("AMR-WB");
        // A codec without a label of its own is shown in upper case.
        QTest::newRow("unknown") << QStringLiteral("cook") << QStringLiteral("COOK");
        // The lookup is by exact case. "h264" gets the label "H.264" in the summaries below,
        // whereas "H264" is unknown and comes back in upper case, which it already is.
        QTest::newRow("case-sensitive") << QStringLiteral("H264") << QStringLiteral("H264");
        QTest::newRow("placeholder") << QStringLiteral("?") << QStringLiteral("?");
        // Upper case follows the full Unicode rules, where ß becomes SS, so the label may be
        // longer than the name: six letters turn into seven.
        QTest::newRow("unicode upper case") << QStringLiteral("straße") << QStringLiteral("STRASSE");
    }

    void codecLabels()
    {
        QFETCH(QString, codec);
        QFETCH(QString, label);
        QCOMPARE(CodecNames::label(codec), label);
    }

    void durations_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.4") << 0.4 << QStringLiteral("0:00");
        QTest::newRow("7") << 7.0 << QStringLiteral("0:07");
        // Rounding comes before the split into minutes and seconds: 59.5 becomes 60 and so 1:00.
        // The other order would give 0:60.
        QTest::newRow("59.5") << 59.5 << QStringLiteral("1:00");
        QTest::newRow("225") << 225.0 << QStringLiteral("3:45");
        QTest::newRow("3599.4") << 3599.4 << QStringLiteral("59:59");
        // The hour field appears once the rounded total reaches 3600; half a second decides
        // between this row and the one above.
        QTest::newRow("3599.5") << 3599.5 << QStringLiteral("1:00:00");
        // 12 × 3600 + 3 × 60 + 9 = 43389. With hours in front, the minutes are padded to two
        // digits as well.
        QTest::newRow("43389") << 43389.0 << QStringLiteral("12:03:09");
        // Hours run on past a day; there is no field for days.
        QTest::newRow("86400") << 86400.0 << QStringLiteral("24:00:00");
        // Rounds to zero, and a zero must not carry a minus sign.
        QTest::newRow("tiny negative") << -0.4 << QStringLiteral("0:00");
        // The sign is set aside and put in front, so 65 splits into 1 and 05 as it does for a
        // positive length.
        QTest::newRow("negative") << -65.0 << QStringLiteral("-1:05");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("--:--");
        // The text equals 9.2e18 seconds, just below the largest qint64 of about 9.22e18. An
        // infinite length is held to that limit, since converting it to an integer directly would
        // be undefined.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                                  << QStringLiteral("2555555555555555:33:20");
    }

    void durations()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(Formatting::duration(seconds), text);
    }

    void abbreviatedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("text");
        QTest::newRow("inside home") << QStringLiteral("/Users/ann/Music/Converted") << QStringLiteral("/Users/ann")
                                     << QStringLiteral("~/Music/Converted");
        QTest::newRow("home itself") << QStringLiteral("/Users/ann") << QStringLiteral("/Users/ann")
                                     << QStringLiteral("~");
        // A slash at the end of the home path must not keep it from matching, nor swallow the
        // slash after the tilde.
        QTest::newRow("home with slash") << QStringLiteral("/Users/ann/Music") << QStringLiteral("/Users/ann/")
                                         << QStringLiteral("~/Music");
        QTest::newRow("elsewhere") << QStringLiteral("/Volumes/Disk/a b.mp3") << QStringLiteral("/Users/ann")
                                   << QStringLiteral("/Volumes/Disk/a b.mp3");
        // The text "/Users/ann" starts this path too, but the match has to end at a folder
        // boundary, or the result would be "~2/x".
        QTest::newRow("sibling sharing the prefix")
            << QStringLiteral("/Users/ann2/x") << QStringLiteral("/Users/ann") << QStringLiteral("/Users/ann2/x");
        // With "/" as home each absolute path would lie inside it, and the tilde would shorten
        // nothing, so the path stays whole.
        QTest::newRow("root as home") << QStringLiteral("/srv/x") << QStringLiteral("/") << QStringLiteral("/srv/x");
    }

    void abbreviatedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, text);
        QCOMPARE(Formatting::abbreviatedPath(QUrl::fromLocalFile(path), home), text);
    }

    void summaries_data()
    {
        QTest::addColumn<MediaInfo>("info");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");

        QTest::newRow("flac") << MediaInfo{225.0, audio(QStringLiteral("flac"), 44100, 2, 16), {}, {}} << english
                              << QStringLiteral("FLAC · 44.1 kHz · Stereo · 16 bit · 3:45");
        // A depth of 16 is passed in and still not shown, while the same figure is shown for FLAC
        // above.
        QTest::newRow("mp3 has no bit depth") << MediaInfo{225.0, audio(QStringLiteral("mp3"), 44100, 2, 16), {}, {}}
                                              << english << QStringLiteral("MP3 · 44.1 kHz · Stereo · 3:45");
        // With a video stream the sound shrinks to its codec name; rate, channels and depth are
        // left out. 24000 / 1001 is 23.976, shown as 23.98, and 6127 seconds are 1:42:07.
        QTest::newRow("film") << MediaInfo{6127.0,
                                           audio(QStringLiteral("aac"), 48000, 6, 16),
                                           video(QStringLiteral("h264"), 1920, 1080, 24000.0 / 1001.0),
                                           {}}
                              << english << QStringLiteral("H.264 · 1920×1080 · 23.98 fps · AAC · 1:42:07");
        QTest::newRow("comma locale video")
            << MediaInfo{{}, {}, video(QStringLiteral("hevc"), 1280, 720, 30000.0 / 1001.0), {}} << german
            << QStringLiteral("HEVC · 1280×720 · 29,97 fps");
        QTest::newRow("comma locale audio") << MediaInfo{{}, audio(QStringLiteral("alac"), 44100, 1, 24), {}, {}}
                                            << german << QStringLiteral("ALAC · 44,1 kHz · Mono · 24 bit");
        // Whole rates lose their decimals: 25.0 is shown as 25, not as 25.00.
        QTest::newRow("whole rates") << MediaInfo{{},
                                                  audio(QStringLiteral("opus"), 48000, 2),
                                                  video(QStringLiteral("vp9"), 640, 360, 25.0),
                                                  {}}
                                     << english << QStringLiteral("VP9 · 640×360 · 25 fps · Opus");
        // A quarter turn swaps the sides, so the text gives the size as it is seen, not as it is
        // stored.
        QTest::newRow("rotated 90") << MediaInfo{{}, {}, video(QStringLiteral("h264"), 1080, 1920, {}, 90), {}}
                                    << english << QStringLiteral("H.264 · 1920×1080");
        // Quarter turns to either side swap the sides, and -90 has to give the same result as 270
        // below.
        QTest::newRow("rotated -90") << MediaInfo{{}, {}, video(QStringLiteral("h264"), 1920, 1080, {}, -90), {}}
                                     << english << QStringLiteral("H.264 · 1080×1920");
        QTest::newRow("rotated 270") << MediaInfo{{}, {}, video(QStringLiteral("h264"), 1920, 1080, {}, 270), {}}
                                     << english << QStringLiteral("H.264 · 1080×1920");
        // Half a turn leaves width and height where they were.
        QTest::newRow("rotated 180") << MediaInfo{{}, {}, video(QStringLiteral("h264"), 1080, 1920, {}, 180), {}}
                                     << english << QStringLiteral("H.264 · 1080×1920");
        // The smallest qint64 has no positive counterpart, so taking its absolute value would
        // overflow. 2^63 leaves a remainder of 8 when divided by 180, which is no quarter turn, so
        // the sides stay in place.
        QTest::newRow("rotation at the 64-bit limit")
            << MediaInfo{{}, {}, video(QStringLiteral("h264"), 1, 2, {}, std::numeric_limits<qint64>::min()), {}}
            << english << QStringLiteral("H.264 · 1×2");
        // A rate of zero is treated as unknown instead of being shown as 0 fps.
        QTest::newRow("zero frame rate") << MediaInfo{{}, {}, video(QStringLiteral("mpeg4"), 2, 2, 0.0), {}} << english
                                         << QStringLiteral("MPEG-4 · 2×2");
        // An English locale would write 15,360, so the sizes must not go through its grouping of
        // digits.
        QTest::newRow("large sizes without grouping")
            << MediaInfo{{}, {}, video(QStringLiteral("av1"), 15360, 8640), {}} << english
            << QStringLiteral("AV1 · 15360×8640");
        // Mono and Stereo have names; six channels are given as a count.
        QTest::newRow("six channels") << MediaInfo{{}, audio(QStringLiteral("ac3"), 48000, 6), {}, {}} << english
                                      << QStringLiteral("AC3 · 48 kHz · 6 channels");
        QTest::newRow("nothing known") << MediaInfo{{}, audio(QStringLiteral("?")), {}, {}} << english
                                       << QStringLiteral("?");
        // ALAC does show its depth, as the 24 bit row proves, but zero means that it is not known.
        QTest::newRow("alac depth 0") << MediaInfo{{}, audio(QStringLiteral("alac"), 96000, 2, 0), {}, {}} << english
                                      << QStringLiteral("ALAC · 96 kHz · Stereo");
        // 22.05 kHz is rounded to one decimal, which makes 22.1.
        QTest::newRow("aac depth 16") << MediaInfo{{}, audio(QStringLiteral("aac"), 22050, 2, 16), {}, {}} << english
                                      << QStringLiteral("AAC · 22.1 kHz · Stereo");
        QTest::newRow("pcm 24") << MediaInfo{1.0, audio(QStringLiteral("pcm_s24le"), 8000, 2, 24), {}, {}} << english
                                << QStringLiteral("PCM · 8 kHz · Stereo · 24 bit · 0:01");
        // Neither stream nor length gives an empty text, without stray separators.
        QTest::newRow("empty") << MediaInfo{} << english << QString();
    }

    void summaries()
    {
        QFETCH(MediaInfo, info);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(summary(info, locale), text);
    }
};

QTEST_GUILESS_MAIN(TestSummary)
#include "tst_summary.moc"
