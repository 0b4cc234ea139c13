/*
 * Checks how ffprobe's JSON report becomes a MediaInfo, how the tool is run and its failures
 * worded, and when a kept analysis may answer in its place. The first tests feed literal reports
 * through the decoder and mediaInfo() without starting a process. The later ones run
 * MediaProbe::probe() against small shell scripts that print a fixed report or fail in a chosen
 * way, so no real ffprobe is needed. The cache tests have the script append a line to a log at
 * each run, and tell from the number of lines whether an answer came from the cache.
 */
#include "media/MediaProbe.h"

#include "TestProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Decodes a report and picks its streams in one step. A report that does not decode leaves a
// warning in the test log, while a report without usable media gives the same empty MediaInfo
// silently. Tests that care about the error itself call the two steps on their own, as
// noMediaStreams() does.
MediaInfo infoOf(const QByteArray &json)
{
    const auto output = ProbeOutput::decode(json);
    if (!output) {
        qWarning("%s", qPrintable(output.error().errorDescription()));
        return {};
    }
    return MediaProbe::mediaInfo(*output).value_or(MediaInfo{});
}

// Pastes the texts in as they are: `list` holds the stream objects with the commas between them,
// and an empty one gives an empty array. `format` has to be a complete JSON value.
QByteArray streams(const QByteArray &list, const QByteArray &format = "{}")
{
    return "{\"streams\": [" + list + "], \"format\": " + format + "}";
}

// What happens to a file, its ffprobe or the cache between two analyses.
enum class Change {
    none,
    // The file is treated as for `none`; what differs is the age the cache demands of a file
    // before it keeps an analysis.
    writtenJustNow,
    rewrittenSameSize,
    rewrittenTimeSetBack,
    replaced,
    otherProbe,
    entryDamaged,
    noFolder
};

// A complete stream object that rows extend by appending a comma and further objects, so index 0
// is taken in those reports.
const QByteArray flacAudio = R"({"index": 0, "codec_type": "audio", "codec_name": "flac"})";

} // namespace

// The folder is shared by all tests of the class, and fakeProbe() uses fixed names in it: a later
// call replaces the earlier script, and each run of the script overwrites the recorded arguments.
// A test therefore makes its script, runs the probe and reads the arguments, in that order.
class TestMediaProbe : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // An executable shell script standing in for ffprobe: it records its arguments and
    // then runs `body`.
    QUrl fakeProbe(const QByteArray &body)
    {
        const QString path = m_dir.filePath(QStringLiteral("ffprobe"));
        // Arguments are written with a NUL after each, since a path may hold spaces or newlines
        // but never a NUL. The recording ends in a newline before `body`, so it is complete even
        // when the body exits or kills its own shell. The file's name stands in single quotes,
        // which relies on the temporary folder's path having none.
        if (!writeExecutable(
                path, "#!/bin/sh\nfor a; do printf '%s\\0' \"$a\"; done > '" + argumentsFile().toUtf8() + "'\n" + body))
            return {};
        return QUrl::fromLocalFile(path);
    }

    QString argumentsFile() const { return m_dir.filePath(QStringLiteral("arguments")); }

    // Reads back what the last run of the script was given, without the script's own name, as `for
    // a` walks the positional parameters from $1 on.
    QStringList receivedArguments() const
    {
        QFile file(argumentsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList list;
        for (const QByteArray &argument : file.readAll().split('\0'))
            list.append(QString::fromUtf8(argument));
        // Splitting "a\0b\0" at the NULs gives "a", "b" and an empty piece
        list.removeLast(); // after the final terminator
        return list;
    }

private slots:
    void audioWithCoverPicture_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<qint64>>("cover");
        // The picture has a width and height like a real video stream; the attached_pic flag is
        // what keeps it from being taken for one.
        QTest::newRow("mjpeg cover") << streams(flacAudio
                                                + R"(, {"index": 1, "codec_type": "video", "codec_name": "mjpeg",
                                                 "width": 600, "height": 600, "disposition": {"attached_pic": 1}})")
                                     << std::optional<qint64>(1);
        // A bmp picture is not offered as a cover, yet it must not turn into the video either: the
        // test below demands that info.video stays unset.
        QTest::newRow("bmp picture is passed over") << streams(flacAudio + R"(, {"index": 1, "codec_type": "video",
                                                 "codec_name": "bmp", "width": 600, "height": 600,
                                                 "disposition": {"attached_pic": 1}})")
                                                    << std::optional<qint64>();
        // The pictures are second and third in the list but carry the indexes 2 and 3. Expecting 2
        // shows that the cover is named by the stream's own "index" and not by its place in the
        // list, which would be 1.
        QTest::newRow("first of two pictures")
            << streams(flacAudio + R"(, {"index": 2, "codec_type": "video", "codec_name": "png",
                                                  "disposition": {"attached_pic": 1}},
                                                 {"index": 3, "codec_type": "video", "codec_name": "mjpeg",
                                                  "disposition": {"attached_pic": 1}})")
            << std::optional<qint64>(2);
    }

    void audioWithCoverPicture()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<qint64>, cover);
        const MediaInfo info = infoOf(json);
        QVERIFY(info.audio);
        QCOMPARE(info.audio->codec, QStringLiteral("flac"));
        QVERIFY(!info.video);
        QCOMPARE(info.coverStreamIndex, cover);
    }

    // The cover comes first here, so taking the first stream of type video would give mjpeg
    // without a size. The film's own stream has to be found behind it, while the cover still
    // counts towards the three streams.
    void filmWithCoverBeforeVideo()
    {
        const MediaInfo info = infoOf(streams(R"({"index": 0, "codec_type": "video", "codec_name": "mjpeg",
                                                  "disposition": {"attached_pic": 1}},
                                                 {"index": 1, "codec_type": "video", "codec_name": "h264",
                                                  "width": 1920, "height": 1080, "avg_frame_rate": "24000/1001"},
                                                 {"index": 2, "codec_type": "audio", "codec_name": "aac"})",
                                              R"({"format_name": "mov,mp4,m4a,3gp,3g2,mj2"})"));
        QCOMPARE(info.container, QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2"));
        QCOMPARE(info.streamCount, 3);
        QVERIFY(info.video && info.audio);
        QCOMPARE(info.video->codec, QStringLiteral("h264"));
        QCOMPARE(info.video->width, 1920);
        QCOMPARE(info.video->height, 1080);
        // Index 0 is a real answer and differs from an unset optional, so a cover must be tested
        // for with has_value() and not by its number.
        QCOMPARE(info.coverStreamIndex, 0);
        QCOMPARE(info.audio->codec, QStringLiteral("aac"));
    }

    // The first video stream with both a width and a height wins. Stream 0 lacks a height and is
    // passed over; stream 1 is taken although it names no codec, which is shown as "?"; stream 2
    // comes too late. For audio, stream 3 without a codec name likewise goes before the opus
    // stream after it.
    void videoChoice()
    {
        const MediaInfo info = infoOf(streams(R"({"index": 0, "codec_type": "video", "codec_name": "vp9", "width": 640},
                                                 {"index": 1, "codec_type": "video", "width": 320, "height": 240},
                                                 {"index": 2, "codec_type": "video", "codec_name": "av1", "width": 1, "height": 1},
                                                 {"index": 3, "codec_type": "audio"},
                                                 {"index": 4, "codec_type": "audio", "codec_name": "opus"})"));
        QVERIFY(info.video && info.audio);
        QCOMPARE(info.video->codec, QStringLiteral("?"));
        QCOMPARE(info.video->width, 320);
        QCOMPARE(info.audio->codec, QStringLiteral("?"));
        QVERIFY(!info.video->frameRate);
        QCOMPARE(info.video->rotation, 0);
    }

    void rotation_data()
    {
        QTest::addColumn<QByteArray>("sideData");
        QTest::addColumn<qint64>("rotation");
        // Entries without a rotation are skipped, so the CPB entry does not end the search, and
        // -90 is used because it comes before 90.
        QTest::newRow("first rotation wins")
            << QByteArray(R"([{"side_data_type": "CPB"}, {"rotation": -90}, {"rotation": 90}])") << qint64(-90);
        // Fractions are cut off, not rounded: 89.9 gives 89, and below it -89.9 gives -89, where
        // rounding down would give -90.
        QTest::newRow("fraction dropped") << QByteArray(R"([{"rotation": 89.9}])") << qint64(89);
        QTest::newRow("negative fraction toward zero") << QByteArray(R"([{"rotation": -89.9}])") << qint64(-89);
        QTest::newRow("no rotation") << QByteArray(R"([{"side_data_type": "CPB"}])") << qint64(0);
        QTest::newRow("empty list") << QByteArray("[]") << qint64(0);
        // 1e300 does not fit in a qint64, and converting such a double directly is undefined in
        // C++. The expected value is the remainder after whole turns of 360 degrees, cut to an
        // integer; it is computed here because its digits depend on the exact double nearest to
        // 1e300.
        QTest::newRow("beyond 64 bits") << QByteArray(R"([{"rotation": 1e300}])")
                                        << qint64(std::trunc(std::fmod(1e300, 360.0)));
        // -2^63 is the lowest qint64 and has an exact double, so it still fits and is expected
        // unchanged, without being reduced to a single turn.
        QTest::newRow("largest 64-bit angle")
            << QByteArray(R"([{"rotation": -9223372036854775808}])") << std::numeric_limits<qint64>::min();
    }

    void rotation()
    {
        QFETCH(QByteArray, sideData);
        QFETCH(qint64, rotation);
        // The size of 2 by 2 is needed: a video stream without one is not accepted as video, and
        // there would be no rotation to look at.
        const MediaInfo info = infoOf(streams(
            R"({"index": 0, "codec_type": "video", "width": 2, "height": 2, "side_data_list": )" + sideData + "}"));
        QVERIFY(info.video);
        QCOMPARE(info.video->rotation, rotation);
    }

    void frameRate_data()
    {
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("real");
        QTest::addColumn<std::optional<double>>("rate");
        // The two rates differ on purpose, about 29.97 against 25, so the result shows which of
        // them was used.
        QTest::newRow("average first") << QStringLiteral("30000/1001") << QStringLiteral("25/1")
                                       << std::optional<double>(30000.0 / 1001.0);
        QTest::newRow("0/0 falls back") << QStringLiteral("0/0") << QStringLiteral("25/1") << std::optional<double>(25);
        QTest::newRow("both 0/0") << QStringLiteral("0/0") << QStringLiteral("0/0") << std::optional<double>();
        // An empty second column means that the stream has no r_frame_rate key at all, unlike the
        // row above, where the key is there but useless.
        QTest::newRow("division by zero") << QStringLiteral("1/0") << QString() << std::optional<double>();
    }

    void frameRate()
    {
        QFETCH(QString, average);
        QFETCH(QString, real);
        QFETCH(std::optional<double>, rate);
        QByteArray stream =
            "{\"index\": 0, \"codec_type\": \"video\", \"width\": 2, \"height\": 2, \"avg_frame_rate\": \""
            + average.toUtf8() + "\"";
        if (!real.isEmpty())
            stream += ", \"r_frame_rate\": \"" + real.toUtf8() + "\"";
        const MediaInfo info = infoOf(streams(stream + "}"));
        QVERIFY(info.video);
        QCOMPARE(info.video->frameRate, rate);
    }

    // A rate is two numbers around a slash whose quotient lies above 0 and below 1000. 999.5
    // passes while 1000 does not, and 0/1 is refused because a rate of zero says nothing.
    void parseRate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("rate");
        QTest::newRow("ntsc") << QStringLiteral("30000/1001") << std::optional<double>(30000.0 / 1001.0);
        QTest::newRow("whole") << QStringLiteral("25/1") << std::optional<double>(25);
        // An empty piece between slashes is ignored, so "25//1" still has two numbers and gives
        // 25. "1/2/3" below has three and is refused.
        QTest::newRow("doubled slash") << QStringLiteral("25//1") << std::optional<double>(25);
        QTest::newRow("0/0") << QStringLiteral("0/0") << std::optional<double>();
        QTest::newRow("1/0") << QStringLiteral("1/0") << std::optional<double>();
        QTest::newRow("0/1") << QStringLiteral("0/1") << std::optional<double>();
        QTest::newRow("bare number") << QStringLiteral("25") << std::optional<double>();
        QTest::newRow("1000 is too fast") << QStringLiteral("1000/1") << std::optional<double>();
        QTest::newRow("just under 1000") << QStringLiteral("999.5/1") << std::optional<double>(999.5);
        QTest::newRow("negative") << QStringLiteral("-25/1") << std::optional<double>();
        QTest::newRow("three numbers") << QStringLiteral("1/2/3") << std::optional<double>();
        QTest::newRow("text") << QStringLiteral("N/A") << std::optional<double>();
        // The limit of 1000 applies to the quotient and not to the numbers it is made from: both
        // halves are huge but finite, and their quotient is 1. In the next row 1e999 is beyond
        // what a double can hold, so there is no number to divide.
        QTest::newRow("huge over huge") << QStringLiteral("1e308/1e308") << std::optional<double>(1);
        QTest::newRow("overflowing numerator") << QStringLiteral("1e999/1") << std::optional<double>();
    }

    void parseRate()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, rate);
        QCOMPARE(MediaProbe::parseRate(text), rate);
    }

    void audioNumbers_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<std::optional<qint64>>("sampleRate");
        QTest::addColumn<std::optional<qint64>>("bits");
        // ffprobe gives the sample rate and the raw depth as texts but bits_per_sample as a
        // number. The raw depth goes first, hence 24 and not 16.
        QTest::newRow("plain") << QByteArray(
            R"("sample_rate": "44100", "bits_per_raw_sample": "24", "bits_per_sample": 16)")
                               << std::optional<qint64>(44100) << std::optional<qint64>(24);
        // A text that is not wholly a number counts as missing: "44.1k" does not become 44, and a
        // raw depth of "N/A" lets bits_per_sample answer with 16.
        QTest::newRow("unreadable texts")
            << QByteArray(R"("sample_rate": "44.1k", "bits_per_raw_sample": "N/A", "bits_per_sample": 16)")
            << std::optional<qint64>() << std::optional<qint64>(16);
        QTest::newRow("empty texts") << QByteArray(R"("sample_rate": "", "bits_per_raw_sample": "")")
                                     << std::optional<qint64>() << std::optional<qint64>();
        // A depth of "0" is kept as 0 and not turned into an unset value, so code that uses the
        // depth has to expect it; highResolution_data() has a row for that case. A leading plus
        // sign is accepted.
        QTest::newRow("zero is stored") << QByteArray(R"("sample_rate": "+48000", "bits_per_raw_sample": "0")")
                                        << std::optional<qint64>(48000) << std::optional<qint64>(0);
        QTest::newRow("beyond 64 bits") << QByteArray(R"("sample_rate": "99999999999999999999")")
                                        << std::optional<qint64>() << std::optional<qint64>();
        // A sign is allowed, but white space before the digits is not, and a sign without digits
        // is no number.
        QTest::newRow("spaces and signs") << QByteArray(R"("sample_rate": " 44100", "bits_per_raw_sample": "-")")
                                          << std::optional<qint64>() << std::optional<qint64>();
        // The lowest qint64 is still read, while the row with twenty nines is out of range and
        // gives nothing, not a clamped value. No lower bound is put on the rate here.
        QTest::newRow("64-bit limit") << QByteArray(R"("sample_rate": "-9223372036854775808")")
                                      << std::optional<qint64>(std::numeric_limits<qint64>::min())
                                      << std::optional<qint64>();
    }

    void audioNumbers()
    {
        QFETCH(QByteArray, fields);
        QFETCH(std::optional<qint64>, sampleRate);
        QFETCH(std::optional<qint64>, bits);
        // `fields` is pasted after a trailing comma, so each row has to supply at least one field
        // and must not begin or end with a comma.
        const MediaInfo info = infoOf(
            streams(R"({"index": 0, "codec_type": "audio", "channels": 2, "sample_fmt": "s16p", )" + fields + "}"));
        QVERIFY(info.audio);
        QCOMPARE(info.audio->sampleRate, sampleRate);
        QCOMPARE(info.audio->bitsPerSample, bits);
        QCOMPARE(info.audio->channels, 2);
        QCOMPARE(info.audio->sampleFormat, QStringLiteral("s16p"));
        QVERIFY(!info.audio->channelLayout); // the report names none
    }

    // The container's duration is used when it is a positive, finite number; otherwise the streams
    // are tried in order and the first usable one answers.
    void duration_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<double>>("duration");
        QTest::newRow("stream after zero format")
            << streams(R"({"index": 0, "codec_type": "audio", "duration": "12.5"})", R"({"duration": "0.000000"})")
            << std::optional<double>(12.5);
        QTest::newRow("format first") << streams(R"({"index": 0, "codec_type": "audio", "duration": "12.5"})",
                                                 R"({"duration": "3.25"})")
                                      << std::optional<double>(3.25);
        // -3 and "N/A" are both passed over. The 7 seconds come from a data stream, so streams
        // that are neither audio nor video can also give the duration.
        QTest::newRow("later stream") << streams(R"({"index": 0, "codec_type": "audio", "duration": "N/A"},
                                                   {"index": 1, "codec_type": "data", "duration": "7"})",
                                                 R"({"duration": "-3"})")
                                      << std::optional<double>(7);
        QTest::newRow("nothing positive")
            << streams(R"({"index": 0, "codec_type": "audio", "duration": "0"})", R"({"duration": "N/A"})")
            << std::optional<double>();
        QTest::newRow("no format") << QByteArray(R"({"streams": [{"index": 0, "codec_type": "audio"}]})")
                                   << std::optional<double>();
        // "inf" could be read as a floating-point number, so being greater than zero is not
        // enough: the value must be finite too, and the stream's 2 seconds are used.
        QTest::newRow("infinite") << streams(R"({"index": 0, "codec_type": "audio", "duration": "2"})",
                                             R"({"duration": "inf"})")
                                  << std::optional<double>(2);
    }

    void duration()
    {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<double>, duration);
        QCOMPARE(infoOf(json).duration, duration);
    }

    // Each of these reports decodes without error, even the one without a streams key; it is
    // mediaInfo() that refuses them. This keeps an unusable file apart from an unreadable report.
    void noMediaStreams_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("subtitle only") << streams(R"({"index": 0, "codec_type": "subtitle", "codec_name": "subrip"})");
        QTest::newRow("no streams key") << QByteArray(R"({"format": {"duration": "3"}})");
        QTest::newRow("empty stream list") << streams("");
        // Even with a size, an attached picture alone does not make the file playable media.
        QTest::newRow("cover picture only") << streams(R"({"index": 0, "codec_type": "video", "codec_name": "png",
                                                          "width": 1, "height": 1, "disposition": {"attached_pic": 1}})");
        QTest::newRow("video without size") << streams(R"({"index": 0, "codec_type": "video", "codec_name": "h264"})");
        // The type is compared exactly, so "Audio" is not "audio".
        QTest::newRow("type case differs") << streams(R"({"index": 0, "codec_type": "Audio"})");
        // What ffprobe reads in random bytes named .mp3: a stream with nothing in it.
        QTest::newRow("audio without rate or channels") << streams(
            R"({"index": 0, "codec_type": "audio", "codec_name": "mp3", "sample_rate": "0", "channels": 0})");
    }

    void noMediaStreams()
    {
        QFETCH(QByteArray, json);
        const auto output = ProbeOutput::decode(json);
        QVERIFY(output.has_value());
        const auto info = MediaProbe::mediaInfo(*output);
        QVERIFY(!info.has_value());
        QCOMPARE(info.error(), ProbeError::noMediaStreams());
        QCOMPARE(info.error().errorDescription(), QStringLiteral("The file has no audio or video"));
    }

    // For a codec that can qualify, a known depth decides, and the sample format is asked when the
    // depth is missing or 0.
    void highResolution_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<std::optional<qint64>>("bits");
        QTest::addColumn<std::optional<QString>>("sampleFormat");
        QTest::addColumn<bool>("highResolution");
        QTest::newRow("flac 24") << QStringLiteral("flac") << std::optional<qint64>(24) << std::optional<QString>()
                                 << true;
        // The s32 format does not outweigh the known depth: 16 bits may be carried in 32-bit
        // samples without being high resolution.
        QTest::newRow("flac 16") << QStringLiteral("flac") << std::optional<qint64>(16)
                                 << std::optional<QString>(QStringLiteral("s32")) << false;
        QTest::newRow("float pcm without depth") << QStringLiteral("pcm_f32le") << std::optional<qint64>()
                                                 << std::optional<QString>(QStringLiteral("flt")) << true;
        // The codec is checked as well as the depth, so aac stays out even when it reports 24
        // bits.
        QTest::newRow("aac 24") << QStringLiteral("aac") << std::optional<qint64>(24) << std::optional<QString>()
                                << false;
        // The depth of 0 stands for "not known" here and must not be compared as a depth; s32p
        // then gives the answer.
        QTest::newRow("alac depth 0, s32p") << QStringLiteral("alac") << std::optional<qint64>(0)
                                            << std::optional<QString>(QStringLiteral("s32p")) << true;
        QTest::newRow("wav without anything")
            << QStringLiteral("pcm_s16le") << std::optional<qint64>() << std::optional<QString>() << false;
    }

    void highResolution()
    {
        QFETCH(QString, codec);
        QFETCH(std::optional<qint64>, bits);
        QFETCH(std::optional<QString>, sampleFormat);
        QFETCH(bool, highResolution);
        AudioStreamInfo audio;
        audio.codec = codec;
        audio.bitsPerSample = bits;
        audio.sampleFormat = sampleFormat;
        QCOMPARE(audio.isHighResolution(), highResolution);
    }

    // The names would be split, expanded or cut short if the path went through a shell or was read
    // as URL text. In the last one, '#' and '?' would start a fragment and a query if the path
    // were not encoded when the URL is made.
    void probePassesThePathAsOneArgument_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << QStringLiteral("song.flac");
        QTest::newRow("spaces") << QStringLiteral("My Song (live).flac");
        QTest::newRow("quotes") << QStringLiteral("it's \"loud\".flac");
        QTest::newRow("leading dash") << QStringLiteral("-i.flac");
        QTest::newRow("newline") << QStringLiteral("two\nlines.flac");
        QTest::newRow("shell syntax") << QStringLiteral("$(id) `id` *.flac");
        QTest::newRow("url-like") << QStringLiteral("http:#x?y.flac");
    }

    void probePassesThePathAsOneArgument()
    {
        QFETCH(QString, fileName);
        // No such file is created; the script just prints its report and never opens the path.
        const QString path = m_dir.filePath(fileName);
        const QUrl probe =
            fakeProbe("printf '{\"streams\": [{\"index\": 0, \"codec_type\": \"audio\", \"codec_name\": \"mp3\"}]}'");
        const auto info = QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(path), probe));
        QVERIFY(info.has_value());
        QCOMPARE(info->audio->codec, QStringLiteral("mp3"));
        QCOMPARE(receivedArguments(), MediaProbe::arguments(path));
        // The path is the seventh and last argument. The scripts in toolFailures_data() rely on
        // this: they print it as "$7" and have to change with the argument list.
        QCOMPARE(receivedArguments().size(), 7);
        QCOMPARE(receivedArguments().last(), path);
    }

    // ffprobe would take a bare "-v" for an option. Made absolute against the working directory,
    // the argument starts with a slash and can only be a path.
    void relativePathIsMadeAbsolute()
    {
        const QUrl probe = fakeProbe("printf '{\"streams\": [{\"index\": 0, \"codec_type\": \"audio\"}]}'");
        const auto info = QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(QStringLiteral("-v")), probe));
        QVERIFY(info.has_value());
        QVERIFY(receivedArguments().last().startsWith(QLatin1Char('/')));
        QVERIFY(receivedArguments().last().endsWith(QStringLiteral("/-v")));
    }

    // The message is the last line of error output that is not blank, with every "<path>: " taken
    // out. If nothing is left to show, it is "Unrecognized file".
    void toolFailures_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");
        QTest::newRow("path prefix removed")
            << QByteArray("printf '%s: Invalid data found when processing input\\n' \"$7\" >&2; exit 1")
            << QStringLiteral("Invalid data found when processing input");
        QTest::newRow("last line only") << QByteArray(
            "printf '[mov @ 0x1] moov atom not found\\n%s: Invalid data\\n\\n' \"$7\" >&2; exit 1")
                                        << QStringLiteral("Invalid data");
        // The line reads "<path>: cannot open <path>: No such file". Removing both occurrences of
        // the path with its colon and space leaves "cannot open No such file".
        QTest::newRow("every occurrence")
            << QByteArray("printf 'x\\n%s: cannot open %s: No such file\\n' \"$7\" \"$7\" >&2; exit 2")
            << QStringLiteral("cannot open No such file");
        // Without a colon after it the path is part of the sentence and stays. The expected text
        // then contains the temporary folder, which is not known here, so a null message tells the
        // test to build it.
        QTest::newRow("path without colon kept") << QByteArray("printf 'bad %s\\n' \"$7\" >&2; exit 1") << QString();
        QTest::newRow("empty error output") << QByteArray("exit 1") << QStringLiteral("Unrecognized file");
        QTest::newRow("white space only")
            << QByteArray("printf '  \\n\\n' >&2; exit 1") << QStringLiteral("Unrecognized file");
        // The shell's printf turns \377 into the byte 0xFF, which never occurs in UTF-8. It has to
        // become one replacement character, with the rest of the line intact.
        QTest::newRow("invalid UTF-8") << QByteArray("printf 'bad \\377 byte\\n' >&2; exit 1")
                                       << QStringLiteral("bad \uFFFD byte");
        // The report on standard output is valid JSON, but the exit status decides first, so it is
        // not decoded.
        QTest::newRow("output ignored on failure")
            << QByteArray("printf '{\"streams\": []}'; printf 'boom' >&2; exit 1") << QStringLiteral("boom");
        // The script kills its own shell, so it ends by a signal with no exit status; what it had
        // written to standard error by then is still the message.
        QTest::newRow("killed") << QByteArray("printf 'half' >&2; kill -KILL $$") << QStringLiteral("half");
    }

    void toolFailures()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        // The name itself contains a colon and a space, so cutting the message at the first ": "
        // would leave part of the path in it. The whole path has to be matched.
        const QString path = m_dir.filePath(QStringLiteral("a song: the remix.mp3"));
        if (message.isNull())
            message = QStringLiteral("bad ") + path;
        const auto info = QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(path), fakeProbe(script)));
        QVERIFY(!info.has_value());
        QVERIFY(std::holds_alternative<ProbeError>(info.error().reason));
        QCOMPARE(std::get<ProbeError>(info.error().reason).kind(), ProbeError::Kind::unreadable);
        QCOMPARE(info.error().errorDescription(), message);
    }

    // These scripts end with status 0, so the tool did not fail but its report is unusable. The
    // reason must then be a ProbeOutputError and not the ProbeError of toolFailures(); empty
    // output counts as a bad report too.
    void badReportIsPassedOn_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("not JSON") << QByteArray("echo hello");
        QTest::newRow("nothing") << QByteArray("exit 0");
        QTest::newRow("wrong type") << QByteArray("printf '{\"streams\": [{\"index\": 0, \"channels\": \"2\"}]}'");
    }

    void badReportIsPassedOn()
    {
        QFETCH(QByteArray, script);
        const auto info = QCoro::waitFor(
            MediaProbe::probe(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("x.mp3"))), fakeProbe(script)));
        QVERIFY(!info.has_value());
        QVERIFY(std::holds_alternative<ProbeOutputError>(info.error().reason));
        QVERIFY(!info.error().errorDescription().isEmpty());
    }

    // A tool that cannot be started gives a ProcessError, the third kind of reason, which keeps a
    // missing ffprobe apart from a file it could not read.
    void missingToolIsAnError()
    {
        const auto info =
            QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp3")),
                                             QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none/ffprobe")))));
        QVERIFY(!info.has_value());
        QVERIFY(std::holds_alternative<ProcessError>(info.error().reason));
        QVERIFY(!info.error().errorDescription().isEmpty());
    }

    // The same refusal as in noMediaStreams(), here through the whole of probe(): the tool
    // succeeds and the report decodes, and the error of mediaInfo() has to reach the caller with
    // its text. The duration in the report does not help.
    void subtitleOnlyReportFails()
    {
        const auto info =
            QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("s.mkv"))),
                                             fakeProbe("printf '{\"streams\": [{\"index\": 0, \"codec_type\": "
                                                       "\"subtitle\"}], \"format\": {\"duration\": \"1\"}}'")));
        QVERIFY(!info.has_value());
        QCOMPARE(info.error().errorDescription(), QStringLiteral("The file has no audio or video"));
    }

    // `runs` counts the starts of the script over two analyses: 1 means that the second was
    // answered from the cache, 2 that it was made again.
    void cacheAnswersUntilSomethingChanges_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("runs");
        QTest::newRow("unchanged file: no second run") << Change::none << 1;
        QTest::newRow("written just now: not kept") << Change::writtenJustNow << 2;
        QTest::newRow("rewritten, same size") << Change::rewrittenSameSize << 2;
        QTest::newRow("rewritten, modification time set back") << Change::rewrittenTimeSetBack << 2;
        QTest::newRow("replaced by another file") << Change::replaced << 2;
        QTest::newRow("another ffprobe") << Change::otherProbe << 2;
        QTest::newRow("kept entry damaged") << Change::entryDamaged << 2;
        QTest::newRow("cache folder cannot be made") << Change::noFolder << 2;
    }

    void cacheAnswersUntilSomethingChanges()
    {
        QFETCH(Change, change);
        QFETCH(int, runs);
        // A new folder for each row, so that the log and the cache start out empty.
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("song.mp3"));
        const QString runLog = dir.filePath(QStringLiteral("runs"));
        // Makes a script that logs its run before it prints the report. Scripts made under
        // different names share the log, so the runs of both are counted together.
        auto probeAt = [&](const QString &name, const QByteArray &codec) {
            const QString path = dir.filePath(name);
            writeExecutable(path,
                            "#!/bin/sh\necho run >> '" + runLog.toUtf8()
                                + "'\nprintf '{\"streams\": [{\"index\": 0, \"codec_type\": \"audio\", "
                                  "\"codec_name\": \""
                                + codec + "\"}]}'\n");
            return QUrl::fromLocalFile(path);
        };
        // File systems stamp times in coarse ticks: each write waits until a file written now
        // would carry a later change time than the one before, so every write changes it.
        const QString marker = dir.filePath(QStringLiteral("marker"));
        // The change time is used because utimensat() can set the modification time back but not
        // this one. The pair compares seconds first, then nanoseconds.
        auto changeTime = [](const QString &path) {
            struct stat status
            {};
            ::stat(QFile::encodeName(path).constData(), &status);
            return std::pair(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
        };
        auto write = [&](const QString &path, const QByteArray &content) {
            QFile file(path);
            const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
            file.close();
            QFile(marker).remove();
            while (true) {
                QFile touched(marker);
                // A marker that cannot be opened ends the loop too, which would otherwise never
                // finish.
                if (!touched.open(QIODevice::WriteOnly) || changeTime(marker) > changeTime(path))
                    break;
                QThread::usleep(500);
            }
            return written;
        };
        QVERIFY(write(source, "first"));
        const QUrl probe = probeAt(QStringLiteral("ffprobe"), "mp3");
        QUrl secondProbe = probe;
        QString folder = dir.filePath(QStringLiteral("cache"));
        // A plain file stands where the cache's parent folder would have to be, so the folder
        // cannot be created, whatever rights the test runs with. Both analyses must still succeed,
        // just without being kept.
        if (change == Change::noFolder) {
            QVERIFY(write(dir.filePath(QStringLiteral("file")), "x"));
            folder = dir.filePath(QStringLiteral("file/cache"));
        }
        // The source was written a moment ago. With a margin of one hour it is too fresh for its
        // analysis to be kept; with zero it can be kept at once, which the other rows need.
        const ProbeCache cache(folder,
                               change == Change::writtenJustNow ? std::chrono::hours(1) : std::chrono::milliseconds(0));

        const auto first = QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(source), probe, {}, cache));
        QVERIFY(first.has_value());
        QCOMPARE(first->audio->codec, QStringLiteral("mp3"));

        struct stat before
        {};
        // Taken before the change, as rewrittenTimeSetBack needs the old times to put them back.
        QCOMPARE(::stat(QFile::encodeName(source).constData(), &before), 0);
        switch (change) {
        case Change::none:
        case Change::writtenJustNow:
        case Change::noFolder: break;
        // "other" has five bytes like "first", so the size does not give the change away.
        case Change::rewrittenSameSize: QVERIFY(write(source, "other")); break;
        case Change::rewrittenTimeSetBack: {
            QVERIFY(write(source, "other"));
            // Rewritten in place with the same size and the old modification time, the file
            // differs in its change time, which the write and utimensat() itself both move
            // forward. A cache that compared just size and modification time would wrongly answer
            // here.
            const std::array<timespec, 2> times{before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(source).constData(), times.data(), 0), 0);
            break;
        }
        case Change::replaced:
            // The new file has the same content and size and takes over the name by rename(), so
            // neither the path nor the size shows that it is another file.
            QVERIFY(write(dir.filePath(QStringLiteral("new.mp3")), "first"));
            QVERIFY(::rename(QFile::encodeName(dir.filePath(QStringLiteral("new.mp3"))).constData(),
                             QFile::encodeName(source).constData())
                    == 0);
            break;
        // The other script prints the same report under another path, so what has to cause the
        // second run is the different tool, not a different answer.
        case Change::otherProbe: secondProbe = probeAt(QStringLiteral("ffprobe-other"), "mp3"); break;
        case Change::entryDamaged:
            // Overwrites whatever the cache stored, without relying on its file names or format. A
            // damaged entry has to count as a missing one and must not fail the analysis.
            for (const QString &entry : QDir(folder).entryList(QDir::Files))
                QVERIFY(write(QDir(folder).filePath(entry), "nonsense"));
            break;
        }

        const auto second = QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(source), secondProbe, {}, cache));
        QVERIFY(second.has_value());
        // Holds in every row, as the scripts print the same report whatever the source contains.
        // For the unchanged file it also shows that an analysis comes back from the cache without
        // loss.
        QCOMPARE(*second, *first);
        QFile log(runLog);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().count('\n'), runs);
    }

    // A file ffprobe cannot read (an empty one, say) is not analysed again until it changes; a
    // failure of the tool itself says nothing about the file and is never kept.
    void failedAnalysisIsKeptUntilTheFileChanges_data()
    {
        QTest::addColumn<QByteArray>("verdict"); // what the fake ffprobe does after logging its run
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("runs"); // of three analyses, the file changed before the third
        // The first analysis runs the tool and keeps the failure, the second is answered from the
        // cache, and the third runs it again for the new file: 2 runs.
        QTest::newRow("unreadable file: kept")
            << QByteArray("printf 'Invalid data\\n' >&2; exit 1") << QStringLiteral("Invalid data") << 2;
        // The message is the same as in the row above, so the text cannot tell the two apart; the
        // way the process ended has to.
        QTest::newRow("killed ffprobe: not kept")
            << QByteArray("printf 'Invalid data\\n' >&2; kill -9 $$") << QStringLiteral("Invalid data") << 3;
        // The empty message means that the decoder's wording is not compared; that the analysis
        // fails is still checked.
        QTest::newRow("report that does not decode: not kept") << QByteArray("printf 'nonsense'") << QString() << 3;
    }
    void failedAnalysisIsKeptUntilTheFileChanges()
    {
        QFETCH(QByteArray, verdict);
        QFETCH(QString, message);
        QFETCH(int, runs);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("empty.mp3"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Without the zero margin the file, made just before, could be too fresh for its failure
        // to be kept.
        const ProbeCache cache(dir.filePath(QStringLiteral("cache")), std::chrono::milliseconds(0));
        // One script serves all three attempts, so the tool does not change between them and the
        // source is what makes the difference.
        const QUrl probe = fakeProbe("echo run >> '" + dir.filePath(QStringLiteral("runs")).toUtf8() + "'; " + verdict);
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt == 2) {
                // Replaced by another file: a new identity.
                QVERIFY(QFile::remove(source));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.close();
            }
            const auto info = QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(source), probe, {}, cache));
            QVERIFY(!info.has_value());
            // Checked at each attempt, so a failure answered from the cache has to carry the
            // tool's own message as well.
            if (!message.isEmpty())
                QCOMPARE(info.error().errorDescription(), message);
        }
        QFile log(dir.filePath(QStringLiteral("runs")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().count('\n'), runs);
    }
};

// No window system is needed, but the core application is, for the processes and the event loop
// that QCoro::waitFor() runs. The moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMediaProbe)
#include "tst_mediaprobe.moc"
