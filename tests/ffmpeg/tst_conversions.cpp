// End to end: real fixtures converted by the real ffmpeg with the Linux encoder profile,
// each output checked with ffprobe.
#include "ffmpeg/FFmpegCommand.h"
#include "ffmpeg/FFmpegJob.h"
#include "media/MediaProbe.h"
#include "media/OutputVerification.h"

#include "MediaFixtures.h"
#include "MediaInfoBuilders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// An empty preset falls back to the format's own default preset. Hardware acceleration is on and
// both software encoders are listed in every settings object made here, so a test that needs
// something else, as frameSizes does with the resolution, changes the returned copy before it
// converts.
ConversionSettings settingsFor(OutputFormat format, const QString &preset = {})
{
    ConversionSettings settings;
    settings.format = format;
    settings.presetID = preset.isEmpty() ? format.defaultPresetID() : preset;
    settings.hardwareAcceleration = true;
    settings.softwareEncoders = {QStringLiteral("libx264"), QStringLiteral("libx265")};
    return settings;
}

// The digest is taken before and after a conversion, or from two files, to show that their bytes
// are the same. The hash reads from the open file itself, so nothing has to hold the whole
// content. A file that cannot be opened gives an empty array instead of a 32-byte digest.
QByteArray checksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Raw ffprobe answers, kept as JSON so that the tests judge an output apart from the program's own
// MediaProbe. A missing key reads as an empty text or as 0, and a default-made stream object
// behaves the same, so a check on a stream that is not there fails on its value.
struct Probe
{
    QJsonObject format;
    QList<QJsonObject> streams;

    // Keeps ffprobe's stream order. A cover picture counts as "video" here, because ffprobe lists
    // attached pictures as video streams; isCover tells the two apart.
    QList<QJsonObject> ofType(const char *type) const
    {
        QList<QJsonObject> found;
        for (const QJsonObject &stream : streams)
            if (stream[QLatin1String("codec_type")].toString() == QLatin1String(type))
                found.append(stream);
        return found;
    }
    QString text(const QJsonObject &stream, const char *key) const { return stream[QLatin1String(key)].toString(); }
    qint64 number(const QJsonObject &stream, const char *key) const
    {
        // ffprobe writes some numbers as JSON strings ("sample_rate": "48000") and others as plain
        // numbers ("width": 320). Reading both through one path lets callers compare integers
        // without knowing which form a key has; an absent key takes the second branch and gives 0.
        const QJsonValue value = stream[QLatin1String(key)];
        return value.isString() ? value.toString().toLongLong() : value.toInteger();
    }
    bool isCover(const QJsonObject &stream) const
    {
        // ffprobe marks a cover by the attached_pic flag, 1 or 0, inside the stream's disposition
        // object. A stream without that object gives 0 and counts as ordinary video.
        return stream[QLatin1String("disposition")].toObject()[QLatin1String("attached_pic")].toInt() == 1;
    }
};

} // namespace

// Each test follows one path: settingsFor and a MediaInfo, either built by hand or analysed from
// the file, go into convert, which runs the real ffmpeg; the output is then read back by verdict,
// which is the program's own check, by countedVerdict, which uses ffmpeg's counts, or by the raw
// probe. The fixtures are made once in initTestCase and shared, so a test must not alter them;
// those that need a damaged or renamed source work on a copy.
class TestConversions : public QObject
{
    Q_OBJECT

    MediaFixtures m_fixtures;
    // All are paths, filled by initTestCase before the data functions put them into rows. The
    // MediaInfo a test builds by hand has to agree with them: m_hiRes is 96 kHz 24-bit FLAC,
    // m_clip is 320x240 H.264 with AAC, m_silentClip has no audio, and m_odd is 321x241 FFV1
    // without audio.
    QString m_tone, m_hiRes, m_withCover, m_clip, m_silentClip, m_fullHD, m_portrait, m_odd;

    QString output(const QString &name) const
    {
        // The "out" folder is made in initTestCase, because ffmpeg does not create missing
        // folders. Tests share it, so each one needs target names of its own.
        return QDir(m_fixtures.directory()).filePath(QStringLiteral("out/") + name);
    }

    // Runs the whole conversion; returns the job's failure message, or an empty text on success.
    QString convert(const QString &source, const MediaInfo &info, const ConversionSettings &settings,
                    const QString &target, EncoderProfile profile = EncoderProfile::vaapi)
    {
        // The arguments are built from the info as passed, without looking at the source. A
        // hand-made info that differs from the real file would therefore test a command the
        // program would not build for it.
        const auto arguments =
            FFmpegCommand::arguments(QUrl::fromLocalFile(source), QUrl::fromLocalFile(target), info, settings, profile);
        // An error here returns before any job exists, so ffmpeg has not started and no target was
        // created by it.
        if (!arguments)
            return errorDescription(arguments.error());
        FFmpegJob job(MediaFixtures::ffmpegPath(), *arguments);
        // The job is a coroutine; waitFor runs an event loop until it ends, which also lets the
        // process signals through. The empty argument means that no progress is reported.
        const auto result = QCoro::waitFor(job.run({}));
        return result ? QString() : result.error().errorDescription();
    }

    // The check a finished conversion gets: an empty text when the output is good.
    static QString verdict(const QString &target, OutputFormat format, const MediaInfo &source)
    {
        // Runs ffprobe on the finished target and compares it with what the format and the source
        // call for. The error is already the text shown to the user, so tests can compare it word
        // for word.
        const auto verified = QCoro::waitFor(OutputVerification::verify(
            QUrl::fromLocalFile(target), QUrl::fromLocalFile(MediaFixtures::ffprobePath()), format, source));
        return verified ? QString() : verified.error();
    }

    // The check with the length ffmpeg reached writing the output.
    static QString verdictFor(const QString &target, OutputFormat format, const MediaInfo &source, double written)
    {
        // The empty braces fill the parameter that stands before the written length. With that
        // length given, the check can also find a header that claims less than was written, which
        // verdict cannot ask for.
        const auto verified = QCoro::waitFor(
            OutputVerification::verify(QUrl::fromLocalFile(target), QUrl::fromLocalFile(MediaFixtures::ffprobePath()),
                                       format, source, {}, written));
        return verified ? QString() : verified.error();
    }

    // The same check from what ffmpeg counted while writing output `index` of `job`: an empty
    // text when the output is good; absent when ffmpeg said nothing of that output.
    static std::optional<QString> countedVerdict(const FFmpegJob &job, int index, const QString &target,
                                                 OutputFormat format, const MediaInfo &source)
    {
        // The index counts the outputs of one ffmpeg run from 0, in the order of the command. No
        // counts at all is kept apart from a bad output, so a caller has to check that the
        // optional is set before it compares the text.
        const auto written = job.writtenStreams(index);
        if (!written)
            return std::nullopt;
        // Judges from the counts and the target alone, against the needs derived from the format
        // and the source. Tests compare its text with verdict's, so both ways have to use the same
        // wording.
        const auto judged =
            OutputVerification::judgeWritten(target, *written, OutputVerification::needs(format, source));
        return judged ? QString() : judged.error();
    }

    // Returns nothing when ffprobe cannot start, takes longer than 30 seconds or rejects the file,
    // so tests check the result before reading it. The JSON comes on standard output, while "-v
    // error" sends only real errors to standard error, which is a separate channel and cannot mix
    // into it.
    static std::optional<Probe> probe(const QString &path)
    {
        QProcess ffprobe;
        ffprobe.start(MediaFixtures::ffprobePath(),
                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                       QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path});
        if (!ffprobe.waitForFinished(30000) || ffprobe.exitCode() != 0)
            return std::nullopt;
        const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
        Probe result;
        result.format = root[QLatin1String("format")].toObject();
        for (const QJsonValue &stream : root[QLatin1String("streams")].toArray())
            result.streams.append(stream.toObject());
        return result;
    }

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them all if it fails. The tools are
    // checked first because the fixtures below are themselves made with ffmpeg.
    void initTestCase()
    {
        QVERIFY2(!MediaFixtures::ffmpegPath().isEmpty(), "ffmpeg is needed");
        QVERIFY2(!MediaFixtures::ffprobePath().isEmpty(), "ffprobe is needed");
        QVERIFY(QDir(m_fixtures.directory()).mkpath(QStringLiteral("out")));
        m_tone = m_fixtures.toneWav();
        m_hiRes = m_fixtures.flac24();
        m_withCover = m_fixtures.flacWithCover();
        m_clip = m_fixtures.testsrcMp4();
        // The last argument leaves out the audio track, which missingStreamsFailWithTheirMessage
        // and the silent film row depend on.
        m_silentClip = m_fixtures.testsrcMp4(QStringLiteral("silent.mp4"), 320, 240, 1.0, false);
        m_fullHD = m_fixtures.testsrcMp4(QStringLiteral("fullhd.mp4"), 1920, 1080, 0.5);
        m_portrait = m_fixtures.testsrcMp4(QStringLiteral("portrait.mp4"), 1080, 1920, 0.5);
        // Odd sizes need a codec that allows them.
        m_odd = m_fixtures.make(QStringLiteral("odd.mkv"),
                                {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                 QStringLiteral("testsrc=size=321x241:rate=25:duration=0.5"), QStringLiteral("-c:v"),
                                 QStringLiteral("ffv1")});
        // A fixture that could not be made has an empty path. Stopping here names the cause once,
        // instead of letting every test that uses it fail in its own way.
        for (const QString &fixture : {m_tone, m_hiRes, m_withCover, m_clip, m_silentClip, m_fullHD, m_portrait, m_odd})
            QVERIFY(!fixture.isEmpty());
    }

    // An empty audio codec means that the output must have no audio stream, while an empty tag
    // only means that the tag is not compared. The cover column matters for audio formats alone.
    // Formats travel through the table as int and are cast back in the test.
    void everyFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("videoTag");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<bool>("cover");
        // Names the row after the format's raw value, which also shows up in the test's output and
        // can be used to run a single format.
        auto row = [](OutputFormat::Case format, const char *container, const char *video, const char *tag,
                      const char *audio, bool cover) {
            QTest::newRow(qPrintable(OutputFormat(format).rawValue()))
                << int(format) << QString::fromLatin1(container) << QString::fromLatin1(video)
                << QString::fromLatin1(tag) << QString::fromLatin1(audio) << cover;
        };
        // ffprobe names the whole QuickTime and MP4 family with this one joined list. The test
        // compares the full text, so M4A, MP4 and MOV outputs share it and their codecs and tags
        // tell them apart.
        const char *mov = "mov,mp4,m4a,3gp,3g2,mj2";
        row(OutputFormat::mp3, "mp3", "", "", "mp3", true);
        row(OutputFormat::aac, mov, "", "", "aac", true);
        row(OutputFormat::alac, mov, "", "", "alac", true);
        row(OutputFormat::flac, "flac", "", "", "flac", true);
        row(OutputFormat::wav, "wav", "", "", "pcm_s16le", false);
        row(OutputFormat::aiff, "aiff", "", "", "pcm_s16be", false);
        row(OutputFormat::ogg, "ogg", "", "", "vorbis", false);
        // Opus is written into an Ogg container, so the container name equals that of the Vorbis
        // row and only the codec differs.
        row(OutputFormat::opus, "ogg", "", "", "opus", false);
        row(OutputFormat::wma, "asf", "", "", "wmav2", false);
        row(OutputFormat::ac3, "ac3", "", "", "ac3", false);
        row(OutputFormat::mp4, mov, "h264", "avc1", "aac", false);
        // HEVC in MP4 can be tagged hev1 or hvc1, and Apple's players expect hvc1. The codec name
        // is the same for both, so only the tag column would catch a change.
        row(OutputFormat::hevc, mov, "hevc", "hvc1", "aac", false);
        row(OutputFormat::prores, mov, "prores", "apcn", "pcm_s16le", false);
        row(OutputFormat::mkv, "matroska,webm", "h264", "", "aac", false);
        row(OutputFormat::webm, "matroska,webm", "vp9", "", "opus", false);
        row(OutputFormat::avi, "avi", "mpeg4", "xvid", "mp3", false);
        row(OutputFormat::wmv, "asf", "wmv2", "", "wmav2", false);
        // GIF carries no sound: the empty audio codec makes the test demand zero audio streams
        // although the source clip has one.
        row(OutputFormat::gif, "gif", "gif", "", "", false);
    }
    void everyFormat()
    {
        QFETCH(int, format);
        QFETCH(QString, container);
        QFETCH(QString, videoCodec);
        QFETCH(QString, videoTag);
        QFETCH(QString, audioCodec);
        QFETCH(bool, cover);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        const bool isVideo = outputFormat.isVideo();
        // Audio formats start from a FLAC with a cover, video formats from an H.264 + AAC clip.
        const QString source = isVideo ? m_clip : m_withCover;
        const MediaInfo info = isVideo ? videoFile("h264", 320, 240) : audioFile("flac", 44100, 16, 1);
        // Taken before ffmpeg runs and compared right after it, to show that converting leaves the
        // source byte for byte as it was.
        const QByteArray sourceSum = checksum(source);
        // The raw value is part of the name, so formats that use the same file extension do not
        // overwrite each other's output.
        const QString target = output(QStringLiteral("every.") + outputFormat.rawValue() + QLatin1Char('.')
                                      + outputFormat.fileExtension());

        QCOMPARE(convert(source, info, settingsFor(outputFormat), target), QString());
        QCOMPARE(checksum(source), sourceSum);
        // The program's own check has to accept the output first; the raw probe below then looks
        // at details on its own, so a check that accepts too much would still be noticed.
        QCOMPARE(verdict(target, outputFormat, info), QString());

        const std::optional<Probe> result = probe(target);
        QVERIFY(result);
        QCOMPARE(result->format[QLatin1String("format_name")].toString(), container);
        const QList<QJsonObject> audio = result->ofType("audio");
        // Exactly one audio stream, or none for GIF. An extra track would fail here even if the
        // first one had the right codec.
        QCOMPARE(audio.size(), audioCodec.isEmpty() ? 0 : 1);
        if (!audioCodec.isEmpty())
            QCOMPARE(result->text(audio.first(), "codec_name"), audioCodec);
        const QList<QJsonObject> video = result->ofType("video");
        if (isVideo) {
            QCOMPARE(video.size(), 1);
            QCOMPARE(result->text(video.first(), "codec_name"), videoCodec);
            // The single video stream has to be moving video; a picture attached as a cover would
            // otherwise satisfy the count.
            QVERIFY(!result->isCover(video.first()));
            if (!videoTag.isEmpty())
                QCOMPARE(result->text(video.first(), "codec_tag_string"), videoTag);
            // The default settings must keep the 320x240 frame of the clip. GIF is left out here;
            // gifLoopsForever checks its width with the "high" preset.
            if (outputFormat != OutputFormat::gif) {
                QCOMPARE(result->number(video.first(), "width"), 320);
                QCOMPARE(result->number(video.first(), "height"), 240);
            }
        } else {
            // In an audio output the only video stream allowed is the cover. Formats without one
            // must show no video stream at all, so a cover that slipped in, or was lost, fails on
            // the count.
            QCOMPARE(video.size(), cover ? 1 : 0);
            if (cover)
                QVERIFY(result->isCover(video.first()));
        }
    }

    void progressIsReported()
    {
        const auto arguments = FFmpegCommand::arguments(
            QUrl::fromLocalFile(m_clip), QUrl::fromLocalFile(output(QStringLiteral("progress.mkv"))),
            videoFile("h264", 320, 240), settingsFor(OutputFormat::mkv, QStringLiteral("low")), EncoderProfile::vaapi);
        QVERIFY(arguments);
        FFmpegJob job(MediaFixtures::ffmpegPath(), *arguments);
        QList<double> positions;
        const auto result =
            QCoro::waitFor(job.run([&](double seconds, std::optional<double>) { positions.append(seconds); }));
        QVERIFY(result);
        // Has to come before the checks below, since last() may not be called on an empty list and
        // an empty list would also count as sorted.
        QVERIFY(!positions.isEmpty());
        // Positions may repeat but must not go back, otherwise a progress bar would jump
        // backwards.
        QVERIFY(std::is_sorted(positions.cbegin(), positions.cend()));
        // The clip lasts about one second, so the final position must lie near it. The margin
        // leaves room for the last audio frame, which can end a little after the video.
        QVERIFY2(positions.last() > 0.9 && positions.last() < 1.2, qPrintable(QString::number(positions.last())));
    }

    // The PCM names show the byte order as well as the depth: WAV stores little-endian samples
    // (s24le) and AIFF big-endian ones (s24be). An output cut to 16 bits would read s16 instead.
    void lossless24BitStays24Bit_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("codec");
        QTest::newRow("flac") << int(OutputFormat::flac) << QStringLiteral("flac");
        QTest::newRow("alac") << int(OutputFormat::alac) << QStringLiteral("alac");
        QTest::newRow("wav") << int(OutputFormat::wav) << QStringLiteral("pcm_s24le");
        QTest::newRow("aiff") << int(OutputFormat::aiff) << QStringLiteral("pcm_s24be");
    }
    void lossless24BitStays24Bit()
    {
        QFETCH(int, format);
        QFETCH(QString, codec);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        const QString target = output(QStringLiteral("deep.") + outputFormat.fileExtension());
        QCOMPARE(
            convert(m_hiRes, audioFile("flac", 96000, 24), settingsFor(outputFormat, QStringLiteral("auto")), target),
            QString());
        const std::optional<Probe> result = probe(target);
        QVERIFY(result);
        const QJsonObject audio = result->ofType("audio").value(0);
        QCOMPARE(result->text(audio, "codec_name"), codec);
        // FLAC and ALAC report their depth as bits_per_raw_sample and leave bits_per_sample at 0,
        // while PCM fills bits_per_sample. A missing key reads as 0, so the larger of the two is
        // the real depth: max(24, 0) = 24 for FLAC.
        const qint64 bits =
            std::max(result->number(audio, "bits_per_raw_sample"), result->number(audio, "bits_per_sample"));
        QCOMPARE(bits, 24);
        QCOMPARE(result->number(audio, "sample_rate"), 96000); // lossless formats keep the rate
    }

    void mp3From96kHzIsResampledTo48kHz()
    {
        const QString target = output(QStringLiteral("from96k.mp3"));
        QCOMPARE(convert(m_hiRes, audioFile("flac", 96000, 24), settingsFor(OutputFormat::mp3), target), QString());
        const std::optional<Probe> result = probe(target);
        QVERIFY(result);
        // MP3 has no sample rate above 48 kHz, so a 96 kHz source cannot keep its own. 48000 is
        // exactly half of 96000.
        QCOMPARE(result->number(result->ofType("audio").value(0), "sample_rate"), 48000);
    }

    // The resolution limits the shorter side and never enlarges. 1920x1080 at 720p is scaled by
    // 720/1080 to 1280x720, the portrait 1080x1920 by the same factor to 720x1280, and 320x240
    // stays as it is because 240 is below 720. Odd sizes lose one pixel each way, 321x241 to
    // 320x240, as encoders with halved chroma planes need even sides.
    void frameSizes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<MediaInfo>("info");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1920x1080 at 720p") << m_fullHD << videoFile("h264", 1920, 1080) << int(OutputFormat::mp4)
                                           << int(VideoResolution::p720) << 1280 << 720;
        QTest::newRow("portrait at 720p") << m_portrait << videoFile("h264", 1080, 1920) << int(OutputFormat::avi)
                                          << int(VideoResolution::p720) << 720 << 1280;
        QTest::newRow("small frame not enlarged") << m_clip << videoFile("h264", 320, 240) << int(OutputFormat::avi)
                                                  << int(VideoResolution::p720) << 320 << 240;
        QTest::newRow("odd size rounded to even")
            << m_odd << videoFile("ffv1", 321, 241, std::nullopt) << int(OutputFormat::mkv)
            << int(VideoResolution::original) << 320 << 240;
        // The limit of 360 lies above the 241 lines of the source, so no scaling is due, yet the
        // sides still have to become even.
        QTest::newRow("odd size limited") << m_odd << videoFile("ffv1", 321, 241, std::nullopt)
                                          << int(OutputFormat::wmv) << int(VideoResolution::p360) << 320 << 240;
    }
    void frameSizes()
    {
        QFETCH(QString, source);
        QFETCH(MediaInfo, info);
        QFETCH(int, format);
        QFETCH(int, resolution);
        QFETCH(int, width);
        QFETCH(int, height);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        ConversionSettings settings = settingsFor(outputFormat, QStringLiteral("low"));
        settings.resolution = static_cast<VideoResolution>(resolution);
        // The row's name goes into the file name, so rows with the same format keep separate
        // outputs.
        const QString target = output(
            QStringLiteral("size-%1.%2").arg(QString::fromUtf8(QTest::currentDataTag()), outputFormat.fileExtension()));
        QCOMPARE(convert(source, info, settings, target), QString());
        const std::optional<Probe> result = probe(target);
        QVERIFY(result);
        // value(0) gives an empty object when there is no video stream; its width then reads as 0
        // and the comparison fails instead of the test crashing.
        const QJsonObject video = result->ofType("video").value(0);
        QCOMPARE(result->number(video, "width"), width);
        QCOMPARE(result->number(video, "height"), height);
    }

    void gifLoopsForever()
    {
        const QString target = output(QStringLiteral("loop.gif"));
        QCOMPARE(convert(m_clip, videoFile("h264", 320, 240), settingsFor(OutputFormat::gif, QStringLiteral("high")),
                         target),
                 QString());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The application extension: sub-block of 3 bytes, id 1, then the loop count (0 = forever).
        const qsizetype at = bytes.indexOf("NETSCAPE2.0");
        // A GIF starts with its signature, so the extension can never be at 0, and indexOf gives
        // -1 when it is absent; both cases fail here.
        QVERIFY(at > 0);
        // The identifier is 11 bytes long, so its data starts at +11. The length 4 is given
        // explicitly because the array would otherwise end at the first zero byte, after two of
        // the four.
        QCOMPARE(bytes.mid(at + 11, 4), QByteArray("\x03\x01\x00\x00", 4));
        const std::optional<Probe> result = probe(target);
        QVERIFY(result);
        QCOMPARE(result->number(result->ofType("video").value(0), "width"), 320); // never widened to 640
    }

    void copyKeepsTheSourceCodec()
    {
        const QString h264Copy = output(QStringLiteral("copy-h264.mp4"));
        // The "copy" preset moves the streams over without encoding. The codec names of both
        // tracks must be those of the clip.
        QCOMPARE(convert(m_clip, videoFile("h264", 320, 240), settingsFor(OutputFormat::mp4, QStringLiteral("copy")),
                         h264Copy),
                 QString());
        std::optional<Probe> result = probe(h264Copy);
        QVERIFY(result);
        QCOMPARE(result->text(result->ofType("video").value(0), "codec_name"), QStringLiteral("h264"));
        QCOMPARE(result->text(result->ofType("audio").value(0), "codec_name"), QStringLiteral("aac"));

        // There is no HEVC fixture, so one is encoded from the clip first and then serves as the
        // source of the second copy. That copy therefore depends on the HEVC encoder working here.
        const QString hevc = output(QStringLiteral("copy-source.mkv"));
        QCOMPARE(
            convert(m_clip, videoFile("h264", 320, 240), settingsFor(OutputFormat::hevc, QStringLiteral("low")), hevc),
            QString());
        const QString hevcCopy = output(QStringLiteral("copy-hevc.mp4"));
        QCOMPARE(convert(hevc, videoFile("hevc", 320, 240), settingsFor(OutputFormat::mp4, QStringLiteral("copy")),
                         hevcCopy),
                 QString());
        result = probe(hevcCopy);
        QVERIFY(result);
        QCOMPARE(result->text(result->ofType("video").value(0), "codec_name"), QStringLiteral("hevc"));
        // A copied HEVC stream needs the hvc1 tag just as an encoded one does; copying alone would
        // not guarantee it, so the copy path has to ask for it too.
        QCOMPARE(result->text(result->ofType("video").value(0), "codec_tag_string"), QStringLiteral("hvc1"));
    }

    // Matroska keeps no display matrix of a copied stream: a turned phone video is encoded
    // upright instead of being copied to play sideways; MP4 keeps the matrix and copies.
    void copyOfATurnedVideoStaysUpright_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("mkv encodes") << int(OutputFormat::mkv);
        QTest::newRow("mp4 copies") << int(OutputFormat::mp4);
    }
    void copyOfATurnedVideoStaysUpright()
    {
        QFETCH(int, format);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        const QString source = m_fixtures.rotatedPortraitClip(QStringLiteral("turned-phone.mp4"));
        QVERIFY(!source.isEmpty());
        // Analysed from the file rather than built by hand, since the rotation that decides
        // between copying and encoding has to come from real metadata.
        const auto info = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(source), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
        // Without a rotation in the source both rows would pass whatever the conversion did, so
        // the fixture itself is checked first.
        QVERIFY(info && info->video && info->video->rotation != 0);
        const QString target = output(QStringLiteral("turned.") + outputFormat.fileExtension());
        QCOMPARE(convert(source, *info, settingsFor(outputFormat, QStringLiteral("copy")), target), QString());
        const auto result = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(target), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
        QVERIFY(result && result->video);
        // Width and height are the stored ones, before turning. With a rotation of 0 or 180 the
        // picture is upright when it is stored taller than wide; with 90 or -90 the sides swap, so
        // it must be stored wider than tall: 640x360 turned by 90 shows as 360x640. The remainder
        // of a negative angle is also nonzero, so its sign does not matter.
        const bool upright = result->video->rotation % 180 == 0 ? result->video->height > result->video->width
                                                                : result->video->width > result->video->height;
        QVERIFY2(upright,
                 qPrintable(QStringLiteral("%1x%2 turned by %3")
                                .arg(result->video->width)
                                .arg(result->video->height)
                                .arg(result->video->rotation)));
    }

    // A real output whose header lost its length (as 32-bit sizes past 4 GiB wrap) fails the
    // check once the length ffmpeg wrote is known.
    void aHeaderThatLostTheLengthFails_data()
    {
        // The offset counts from the end of the chunk's 8-byte head, a 4-byte id and a 4-byte
        // size. In AIFF's COMM chunk two bytes of channel count come first, so the frame count is
        // at +2. In WAV the size in the head is itself the field to cut, hence -4.
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("chunk"); // the chunk whose first size-like field is cut
        QTest::addColumn<int>("offset"); // of that field after the chunk's id and size
        QTest::newRow("AIFF frames") << int(OutputFormat::aiff) << QByteArray("COMM") << 2;
        QTest::newRow("WAV data size") << int(OutputFormat::wav) << QByteArray("data") << -4;
    }
    void aHeaderThatLostTheLengthFails()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, chunk);
        QFETCH(int, offset);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        const QString target = output(QStringLiteral("lost-length.") + outputFormat.fileExtension());
        const MediaInfo source = audioFile("pcm_s16le", 44100, 16);
        QCOMPARE(convert(m_tone, source, settingsFor(outputFormat), target), QString());
        // The untouched file has to pass with the same written length, so that the failure below
        // can only come from the changed header.
        QCOMPARE(verdictFor(target, outputFormat, source, 1.0), QString());

        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // For AIFF this is the start of COMM plus 10, for WAV the start of "data" plus 4.
        const qsizetype at = bytes.indexOf(chunk) + 8 + offset;
        QVERIFY(at > 8);
        // 441 frames, or 1764 bytes of 16-bit stereo: a hundredth of a second.
        const QByteArray small =
            format == int(OutputFormat::aiff) ? QByteArray("\x00\x00\x01\xb9", 4) : QByteArray("\xe4\x06\x00\x00", 4);
        // Four bytes replace four, so nothing after them moves and only the claimed length
        // changes. AIFF is big-endian, so 441 = 0x1b9 is written as 00 00 01 b9; WAV is
        // little-endian, so 1764 = 441 * 4 = 0x6e4 is written as e4 06 00 00.
        bytes.replace(at, 4, small);
        // readAll left the position at the end of the file; without going back to 0 the changed
        // bytes would be appended after the old ones.
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        // Closing writes out what is still buffered, so ffprobe, a separate process, sees the
        // changed header.
        file.close();
        // The header now gives 0.01 seconds, shown as 0:00, against the 1.0 second passed as
        // written, shown as 0:01. Only the start of the message is compared, so the wording after
        // it may change.
        const QString message = verdictFor(target, outputFormat, source, 1.0);
        QVERIFY2(message.startsWith(QLatin1String("The converted file reads as 0:00 long, but 0:01 were written")),
                 qPrintable(message));
    }

    // Names that ffmpeg could take for something else: a protocol before the colon, an option
    // after a dash, or filter syntax. The content is the WAV tone in every row, also under the
    // name ending in .mp3.
    void awkwardPathsAreFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("protocol concat") << QStringLiteral("concat:x.wav");
        QTest::newRow("protocol http") << QStringLiteral("http:y.mp3");
        QTest::newRow("leading dash") << QStringLiteral("-y.wav");
        QTest::newRow("quotes and commas") << QStringLiteral("it's \"a\", b.wav");
        QTest::newRow("filter-like") << QStringLiteral("[a]; scale=2:2,x.wav");
    }
    void awkwardPathsAreFiles()
    {
        QFETCH(QString, name);
        // The folder's own name holds a comma, quotes, a space and a colon, so the awkward
        // characters occur in the middle of the path as well as in the file name.
        const QDir folder(QDir(m_fixtures.directory()).filePath(QStringLiteral("a folder, 'with' \"odd\": name")));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString source = folder.filePath(name);
        // QFile::copy does not overwrite and fails when the target exists, so an earlier copy has
        // to go first.
        QFile::remove(source);
        QVERIFY(QFile::copy(m_tone, source));
        // The target gets a leading dash and the awkward name too, so the output path is tested
        // along with the input path.
        const QString target = folder.filePath(QStringLiteral("-out ") + name + QStringLiteral(".flac"));
        QCOMPARE(convert(source, audioFile("pcm_s16le", 44100, 16), settingsFor(OutputFormat::flac), target),
                 QString());
        QCOMPARE(checksum(source), checksum(m_tone));
        const std::optional<Probe> result = probe(target);
        QVERIFY(result);
        QCOMPARE(result->text(result->ofType("audio").value(0), "codec_name"), QStringLiteral("flac"));
    }

    void relativeAwkwardPathsAreFiles()
    {
        // Paths are absolute in practice; a relative one still names the file, not a protocol or option.
        const QString previous = QDir::currentPath();
        // The current folder belongs to the whole process, and the relative paths below, in this
        // process and in ffmpeg, are resolved against it.
        QVERIFY(QDir::setCurrent(m_fixtures.directory()));
        QFile::remove(QStringLiteral("-relative.wav"));
        QVERIFY(QFile::copy(m_tone, QStringLiteral("-relative.wav")));
        const QString message = convert(QStringLiteral("-relative.wav"), audioFile("pcm_s16le", 44100, 16),
                                        settingsFor(OutputFormat::mp3), QStringLiteral("concat:relative.mp3"));
        // Restored before the result is compared: a failing QCOMPARE returns at once and would
        // leave the later tests in the wrong folder.
        QDir::setCurrent(previous);
        QCOMPARE(message, QString());
        // Looks for the output under its full path, which shows that "concat:" became part of a
        // file name in the fixture folder.
        QVERIFY(probe(QDir(m_fixtures.directory()).filePath(QStringLiteral("concat:relative.mp3"))));
    }

    // Sources an encoder cannot take as they are, analysed like any added file; every channel
    // reaches the output (or a downmix where the format carries two at most).
    void awkwardSources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("sampleRate");
        // Splits at each space, so no single argument may contain one; the pan filters below are
        // written without spaces for that reason.
        const auto fixture = [this](const char *name, const QString &arguments) {
            return m_fixtures.make(QString::fromLatin1(name), arguments.split(QLatin1Char(' ')));
        };
        // A small picture as the first input, ending in "-i " so that the text added to it begins
        // with the second input, the sound.
        const QString picture = QStringLiteral("-f lavfi -i testsrc=size=160x120:rate=10:duration=0.5 -f lavfi -i ");
        const QString tone = QStringLiteral("-f lavfi -i sine=sample_rate=");
        // AC-3 decodes 5.1 as 5.1(side), the arrangement of ordinary film audio.
        const QString film = fixture("film51.mkv",
                                     picture
                                         + QStringLiteral("sine=sample_rate=48000:duration=0.5 "
                                                          "-af pan=5.1(side)|c0=c0|c1=c0|c2=c0|c3=c0|"
                                                          "c4=c0|c5=c0 -c:v mpeg4 -c:a ac3"));
        const QString hiResFilm = fixture("hires-film.mkv",
                                          picture
                                              + QStringLiteral("sine=sample_rate=96000:duration=0.5 "
                                                               "-ac 2 -c:v mpeg4 -c:a flac"));
        const QString lowRateClip = fixture("16k.mp4",
                                            picture
                                                + QStringLiteral("sine=sample_rate=16000:duration=0.5 "
                                                                 "-c:v mpeg4 -c:a aac"));
        const QString wav384k = fixture("384k.wav", tone + QStringLiteral("384000:duration=0.3 -ac 2 -c:a pcm_s24le"));
        const QString wav705k = fixture("705k6.wav", tone + QStringLiteral("705600:duration=0.3 -ac 2 -c:a pcm_s24le"));
        const QString threeChannels =
            fixture("3ch.wav", tone + QStringLiteral("44100:duration=0.5 -ac 3 -c:a pcm_s16le"));
        const QString fourZero = fixture("4.0.wav",
                                         tone
                                             + QStringLiteral("44100:duration=0.5 "
                                                              "-af pan=4.0|c0=c0|c1=c0|c2=c0|c3=c0 -c:a pcm_s16le"));
        const QString sevenOne = fixture("7.1.wav", tone + QStringLiteral("48000:duration=0.5 -ac 8 -c:a pcm_s16le"));
        // Opus without a channel mapping: the decoder leaves both channels unnamed.
        const QString unnamed = fixture("unnamed.opus",
                                        tone
                                            + QStringLiteral("48000:duration=0.5 -ac 2 -c:a libopus "
                                                             "-mapping_family 255"));
        // Speex names no channels either.
        const QString speex = fixture("stereo.spx", tone + QStringLiteral("16000:duration=0.5 -ac 2 -c:a libspeex"));
        // Stops before a row is added when this ffmpeg could not make one of the sources, for
        // example for want of the Speex encoder.
        for (const QString &made :
             {film, hiResFilm, lowRateClip, wav384k, wav705k, threeChannels, fourZero, sevenOne, unnamed, speex})
            QVERIFY(!made.isEmpty());

        const auto row = [](const char *name, const QString &source, OutputFormat::Case format, int channels,
                            int rate) { QTest::newRow(name) << source << int(format) << channels << rate; };
        // 5.1(side) has the six channels of 5.1 with the surrounds under other names. The count of
        // 6 shows that the arrangement was adapted rather than refused or mixed down to two.
        row("opus from 5.1(side)", film, OutputFormat::opus, 6, 48000);
        row("webm from 5.1(side)", film, OutputFormat::webm, 6, 48000);
        row("wma from 5.1(side) downmixed", film, OutputFormat::wma, 2, 48000);
        row("wmv from 5.1(side) downmixed", film, OutputFormat::wmv, 2, 48000);
        // AC-3 carries at most 5.1, so the eight channels of 7.1 come out as six.
        row("ac3 from 7.1", sevenOne, OutputFormat::ac3, 6, 48000);
        row("wmv from 96 kHz", hiResFilm, OutputFormat::wmv, 2, 48000);
        // The sine source is mono and stays so, while MP3 in AVI is raised from 16 kHz to 32 kHz,
        // the lowest of the MPEG-1 rates.
        row("avi from 16 kHz", lowRateClip, OutputFormat::avi, 1, 32000);
        // Rates above what the output takes are lowered: Vorbis ends at 192 kHz from either
        // source, and FLAC from 705.6 kHz at 384 kHz.
        row("ogg from 384 kHz", wav384k, OutputFormat::ogg, 2, 192000);
        row("ogg from 705.6 kHz", wav705k, OutputFormat::ogg, 2, 192000);
        row("flac from 705.6 kHz", wav705k, OutputFormat::flac, 2, 384000);
        row("alac from 7.1", sevenOne, OutputFormat::alac, 8, 48000);
        // ffmpeg reads three unnamed channels as 2.1, that is stereo with a bass channel. The
        // output has six because 5.1 has a place for that bass channel, whereas a three-channel
        // layout with a centre would not. Opus also goes to 48 kHz, the rate it is decoded at.
        row("alac from three channels keeps the bass", threeChannels, OutputFormat::alac, 6, 44100);
        row("opus from three channels keeps the bass", threeChannels, OutputFormat::opus, 6, 48000);
        row("opus from 4.0", fourZero, OutputFormat::opus, 4, 48000);
        row("aac from unnamed opus channels", unnamed, OutputFormat::aac, 2, 48000);
        row("aac from unlabelled stereo speex", speex, OutputFormat::aac, 2, 16000);
    }
    void awkwardSources()
    {
        QFETCH(QString, source);
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(int, sampleRate);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        // A real analysis is needed here: the channel arrangement, or the lack of one, decides
        // which conversion is built.
        const auto info = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(source), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
        QVERIFY(info);
        const QString target =
            output(QStringLiteral("awkward-%1.%2")
                       .arg(QString::fromUtf8(QTest::currentDataTag()), outputFormat.fileExtension()));
        QCOMPARE(convert(source, *info, settingsFor(outputFormat), target), QString());

        const std::optional<Probe> result = probe(target);
        QVERIFY(result);
        const QJsonObject audio = result->ofType("audio").value(0);
        QCOMPARE(result->number(audio, "channels"), channels);
        QCOMPARE(result->number(audio, "sample_rate"), sampleRate);
        // ffprobe gives the duration as a text of seconds. A missing one converts to 0, so this
        // also fails when the container has no length at all.
        QVERIFY(result->format[QLatin1String("duration")].toString().toDouble() > 0);
    }

    void missingStreamsFailWithTheirMessage()
    {
        // The info has no audio, and the message is the program's own text rather than one from
        // ffmpeg.
        QCOMPARE(convert(m_silentClip, videoFile("h264", 320, 240, std::nullopt), settingsFor(OutputFormat::mp3),
                         output(QStringLiteral("silent.mp3"))),
                 QStringLiteral("The file has no audio tracks"));
        QCOMPARE(convert(m_tone, audioFile("pcm_s16le", 44100, 16), settingsFor(OutputFormat::mp4),
                         output(QStringLiteral("tone.mp4"))),
                 QStringLiteral("The file has no video"));
        // A conversion that was refused must leave no file behind under the target's name.
        QVERIFY(!QFile::exists(output(QStringLiteral("silent.mp3"))));
        QVERIFY(!QFile::exists(output(QStringLiteral("tone.mp4"))));
    }

    // ffmpeg ends these with status 0; the check tells the good outputs from the empty ones.
    void finishedOutputsAreChecked_data()
    {
        // The message column holds the verdict expected from both checks, and an empty text stands
        // for a good output.
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("message");
        const QString nothing = QStringLiteral("Nothing could be converted: the source is too short or damaged");
        // At 44.1 kHz this is about 220 samples, less than one MP3 frame of 1152. It is short but
        // real, so its outputs must pass, unlike the file below that has a header and no samples.
        const QString fiveMilliseconds = m_fixtures.toneWav(QStringLiteral("5ms.wav"), 0.005);
        const QString noSamples = m_fixtures.make(QStringLiteral("no-samples.wav"),
                                                  {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                   QStringLiteral("sine"), QStringLiteral("-t"), QStringLiteral("0"),
                                                   QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
        const QString still =
            m_fixtures.make(QStringLiteral("still.png"),
                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("testsrc=size=160x120"), QStringLiteral("-frames:v"), QStringLiteral("1")});
        const QString oneFrame =
            m_fixtures.make(QStringLiteral("one-frame.mkv"),
                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("testsrc=size=160x120:rate=10"), QStringLiteral("-frames:v"),
                             QStringLiteral("1"), QStringLiteral("-c:v"), QStringLiteral("ffv1")});
        // Its header claims two seconds; half of them are there.
        const QString truncated = QDir(m_fixtures.directory()).filePath(QStringLiteral("truncated.wav"));
        QFile::remove(truncated);
        QVERIFY(QFile::copy(m_fixtures.toneWav(QStringLiteral("two-seconds.wav"), 2.0), truncated));
        // Cuts the bytes and leaves the header, so the file still claims its full length.
        QVERIFY(QFile::resize(truncated, QFileInfo(truncated).size() / 2));
        for (const QString &made : {fiveMilliseconds, noSamples, still, oneFrame})
            QVERIFY(!made.isEmpty());

        const auto row = [](const char *name, const QString &source, OutputFormat::Case format,
                            const QString &message) { QTest::newRow(name) << source << int(format) << message; };
        for (OutputFormat::Case format :
             {OutputFormat::mp3, OutputFormat::aac, OutputFormat::opus, OutputFormat::ac3}) {
            const QByteArray name = OutputFormat(format).rawValue().toLatin1();
            row(("5 ms into " + name).constData(), fiveMilliseconds, format, QString());
            row(("no samples into " + name).constData(), noSamples, format, nothing);
        }
        row("no samples into flac", noSamples, OutputFormat::flac, nothing);
        row("a still picture into gif", still, OutputFormat::gif, nothing);
        // One frame from a video file makes a valid GIF, while the still picture in the row above
        // is expected to give nothing.
        row("a single frame into gif", oneFrame, OutputFormat::gif, QString());
        // The shorter output is accepted because it holds everything the source still had.
        row("a truncated file gives a shorter one", truncated, OutputFormat::mp3, QString());
        row("a silent film keeps its video", m_silentClip, OutputFormat::mkv, QString());
    }
    void finishedOutputsAreChecked()
    {
        QFETCH(QString, source);
        QFETCH(int, format);
        QFETCH(QString, message);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        const auto info = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(source), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
        QVERIFY(info);
        const QString target =
            output(QStringLiteral("checked-%1.%2")
                       .arg(QString::fromUtf8(QTest::currentDataTag()), outputFormat.fileExtension()));
        // The steps of convert are repeated here because the job has to outlive the run:
        // countedVerdict asks it for its counts afterwards.
        const auto arguments = FFmpegCommand::arguments(QUrl::fromLocalFile(source), QUrl::fromLocalFile(target), *info,
                                                        settingsFor(outputFormat), EncoderProfile::vaapi);
        QVERIFY(arguments);
        FFmpegJob job(MediaFixtures::ffmpegPath(), *arguments);
        const auto result = QCoro::waitFor(job.run({}));
        if (!result) {
            // ffmpeg exits with 0 but says it could not end the file (a GIF without a frame has
            // no trailer): the job fails already, which only an empty output may do.
            QVERIFY2(!message.isEmpty(), qPrintable(result.error().errorDescription()));
            QVERIFY2(result.error().errorDescription().startsWith(QLatin1String("Error writing trailer of ")),
                     qPrintable(result.error().errorDescription()));
            // No finished file exists to be judged, so the two checks below do not apply to this
            // case.
            return;
        }
        // What ffmpeg counted while writing and an analysis of the finished file agree.
        const std::optional<QString> counted = countedVerdict(job, 0, target, outputFormat, *info);
        QVERIFY(counted);
        QCOMPARE(*counted, message);
        // The counts and the analysis must give the same text; otherwise the verdict on a file
        // would depend on which check it happened to get.
        QCOMPARE(verdict(target, outputFormat, *info), message);
    }

    // One run of several files: ffmpeg counts each output apart, so each is judged on its own,
    // as its own run would judge it; a file with nothing to convert fails only its output.
    void eachOutputOfARunIsCountedApart()
    {
        // The file without samples stands between two good ones, so a count credited to the wrong
        // output would show up on either side.
        const QStringList sources{m_tone,
                                  m_fixtures.make(QStringLiteral("nothing.wav"),
                                                  {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                   QStringLiteral("sine"), QStringLiteral("-t"), QStringLiteral("0"),
                                                   QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")}),
                                  m_hiRes};
        const QStringList verdicts{
            QString(), QStringLiteral("Nothing could be converted: the source is too short or damaged"), QString()};
        QList<QStringList> singles;
        QList<MediaInfo> infos;
        QStringList targets;
        for (const QString &source : sources) {
            QVERIFY(!source.isEmpty());
            const auto info = QCoro::waitFor(
                MediaProbe::probe(QUrl::fromLocalFile(source), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
            QVERIFY(info);
            // The size is read before the name is appended, so the targets are numbered from 0:
            // run-0.mp3, run-1.mp3, run-2.mp3, matching the index used for the counts.
            targets << output(QStringLiteral("run-%1.mp3").arg(targets.size()));
            const auto arguments =
                FFmpegCommand::arguments(QUrl::fromLocalFile(source), QUrl::fromLocalFile(targets.last()), *info,
                                         settingsFor(OutputFormat::mp3), EncoderProfile::vaapi);
            QVERIFY(arguments);
            // Each entry is a complete command for one file; grouped turns them into one command
            // with several inputs and outputs.
            singles << *arguments;
            infos << *info;
        }
        const auto merged = FFmpegCommand::grouped(singles);
        QVERIFY(merged);
        FFmpegJob job(MediaFixtures::ffmpegPath(), *merged);
        // Handed over before run, in the same order as the outputs.
        job.watchSources(sources);
        const auto result = QCoro::waitFor(job.run({}));
        // The run as a whole succeeds although one of its files gives nothing. The conditional
        // keeps error() from being read on a successful result.
        QVERIFY2(result, qPrintable(result ? QString() : result.error().errorDescription()));
        // One index serves sources, targets, infos and verdicts, so all four lists must keep the
        // same order.
        for (qsizetype index = 0; index < sources.size(); ++index) {
            const std::optional<QString> counted =
                countedVerdict(job, int(index), targets.at(index), OutputFormat::mp3, infos.at(index));
            QVERIFY(counted);
            QCOMPARE(*counted, verdicts.at(index));
            QCOMPARE(verdict(targets.at(index), OutputFormat::mp3, infos.at(index)), verdicts.at(index));
        }
        // The index just past the last output has no counts, which must be absent rather than
        // those of another output.
        QVERIFY(!job.writtenStreams(int(sources.size())));
    }

    // A film whose video gives the encoder no frame at all, as a damaged source can: ffmpeg ends
    // well, Matroska and WebM keep the empty track and MP4 drops it. Every container gets the
    // same verdict, from ffmpeg's counts and from an analysis of the file alike.
    void aVideoTrackWithoutFramesIsNoVideo_data()
    {
        QTest::addColumn<int>("format");
        for (OutputFormat::Case format : {OutputFormat::mkv, OutputFormat::webm, OutputFormat::mp4})
            QTest::newRow(OutputFormat(format).rawValue().toLatin1().constData()) << int(format);
    }
    void aVideoTrackWithoutFramesIsNoVideo()
    {
        QFETCH(int, format);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        const auto info = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(m_clip), QUrl::fromLocalFile(MediaFixtures::ffprobePath())));
        // Audio is needed as well as video: it gives the output real content, so the verdict
        // concerns the missing video and not an empty file.
        QVERIFY(info && info->audio && info->video);
        const QString target = output(QStringLiteral("no-frames.%1").arg(outputFormat.fileExtension()));
        auto arguments = FFmpegCommand::arguments(QUrl::fromLocalFile(m_clip), QUrl::fromLocalFile(target), *info,
                                                  settingsFor(outputFormat), EncoderProfile::vaapi);
        QVERIFY(arguments);
        // Every decoded frame is dropped before the encoder.
        arguments->insert(arguments->size() - 1, QStringLiteral("-vf"));
        // The target path is the last argument and output options must stand before it. Inserting
        // at size - 1 twice puts the filter after its option: "... -vf select=0 target".
        arguments->insert(arguments->size() - 1, QStringLiteral("select=0"));
        FFmpegJob job(MediaFixtures::ffmpegPath(), *arguments);
        const auto result = QCoro::waitFor(job.run({}));
        QVERIFY2(result, qPrintable(result ? QString() : result.error().errorDescription()));

        const QString noVideo = QStringLiteral("The converted file has no video: the source may be damaged");
        const std::optional<QString> counted = countedVerdict(job, 0, target, outputFormat, *info);
        QVERIFY(counted);
        QCOMPARE(*counted, noVideo);
        // Analysing the file must give the same text as the counts, whether the container kept an
        // empty video track or left it out.
        QCOMPARE(verdict(target, outputFormat, *info), noVideo);
    }

    void copyIntoAContainerThatCannotHoldTheCodecSaysWhy()
    {
        const QString message =
            convert(m_odd, videoFile("ffv1", 321, 241, std::nullopt),
                    settingsFor(OutputFormat::mp4, QStringLiteral("copy")), output(QStringLiteral("ffv1-copy.mp4")));
        // The message has to give ffmpeg's actual reason; the check below makes sure that the
        // general line ffmpeg prints after it has not taken its place.
        QVERIFY2(message.contains(QLatin1String("codec not currently supported in container")), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("Error initializing output stream")), qPrintable(message));
    }

    void missingEncoderFailsWithFFmpegsMessage()
    {
        // The macOS profile names an encoder that this ffmpeg does not have.
        const QString message = convert(m_tone, audioFile("pcm_s16le", 44100, 16), settingsFor(OutputFormat::aac),
                                        output(QStringLiteral("no-encoder.m4a")), EncoderProfile::videoToolbox);
        // The whole message is compared, so nothing else ffmpeg printed, such as its banner, may
        // be part of it. aac_at belongs to Apple's AudioToolbox and is not built into ffmpeg on
        // Linux.
        QCOMPARE(message, QStringLiteral("Unknown encoder 'aac_at'"));
    }
};

// Makes a core application without a display connection; the event loop it provides is what
// waitFor and the processes need.
QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
