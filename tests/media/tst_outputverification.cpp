/*
 * Checks the verdict on a converted file: good, or a message saying what is missing. First comes
 * what an output needs, derived from its format and from the source's streams. That need is then
 * held against one of two kinds of evidence: a decoded ffprobe report, optionally with the length
 * ffmpeg wrote, or the figures ffmpeg counted per stream together with the file on the disk. Both
 * routes must lead to the same messages, so their rows share the constants below.
 */
#include "media/OutputVerification.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Makes the types usable as test data columns. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(OutputVerification::Needs)
Q_DECLARE_METATYPE(QList<WrittenStream>)

namespace {

// Compared in full, so new wording in the verification must be repeated here. This message is for
// an output in which no stream holds anything; the next two are for one where something else did
// arrive.
const QString nothing = QStringLiteral("Nothing could be converted: the source is too short or damaged");
const QString noAudio = QStringLiteral("The converted file has no audio: the source may be damaged");
const QString noVideo = QStringLiteral("The converted file has no video: the source may be damaged");

constexpr OutputVerification::Needs audioOnly{.audio = true, .video = false};
constexpr OutputVerification::Needs videoOnly{.audio = false, .video = true};
constexpr OutputVerification::Needs both{.audio = true, .video = true};

// Builds a report in the shape ffprobe prints as JSON. The streams go in as they are, so several
// need their own commas and an empty argument gives an empty list. Durations are strings, which
// leaves room for "N/A" as an unknown length.
QByteArray document(const QByteArray &streams, const QByteArray &formatDuration = "1.5")
{
    return "{\"streams\": [" + streams + "], \"format\": {\"duration\": \"" + formatDuration + "\"}}";
}

const QByteArray audio = R"({"index": 0, "codec_type": "audio", "duration": "1.5"})";
const QByteArray video = R"({"index": 1, "codec_type": "video", "duration": "1.5", "nb_frames": "15"})";

} // namespace

class TestOutputVerification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void needs_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("sourceHasAudio");
        QTest::addColumn<OutputVerification::Needs>("needs");
        QTest::newRow("audio format") << int(OutputFormat::mp3) << true << audioOnly;
        // The source has sound in this row, but a GIF cannot hold any, so its absence must not
        // count as a loss.
        QTest::newRow("gif needs its video alone") << int(OutputFormat::gif) << true << videoOnly;
        QTest::newRow("video format from a film with sound") << int(OutputFormat::mkv) << true << both;
        QTest::newRow("video format from a silent film") << int(OutputFormat::webm) << false << videoOnly;
    }
    void needs()
    {
        QFETCH(int, format);
        QFETCH(bool, sourceHasAudio);
        QFETCH(OutputVerification::Needs, needs);
        MediaInfo source;
        // The source has a video stream in every row, also for mp3: an audio format must not ask
        // for video just because the source has some.
        source.video = VideoStreamInfo{};
        if (sourceHasAudio)
            source.audio = AudioStreamInfo{};
        // The format travels through the test table as an int and is turned back here.
        QCOMPARE(OutputVerification::needs(static_cast<OutputFormat::Case>(format), source), needs);
    }

    void judge_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<OutputVerification::Needs>("needs");
        QTest::addColumn<QString>("message"); // empty: the output is good

        QTest::newRow("audio with a duration") << document(audio) << audioOnly << QString();
        // Neither stream nor file has a length here; the two frames alone prove that there is
        // audio.
        QTest::newRow("audio known by its frames only")
            << document(R"({"index": 0, "codec_type": "audio", "nb_frames": "2"})", "N/A") << audioOnly << QString();
        // There is no minimum length: 0.0115 seconds is more than zero and passes.
        QTest::newRow("a short file is still a file")
            << document(R"({"index": 0, "codec_type": "audio", "duration": "0.011500"})", "0.011500") << audioOnly
            << QString();
        // A stream without a duration or frame count is judged by the file's length, here the
        // default 1.5 seconds. In the next row that is unknown too, so nothing proves any content.
        QTest::newRow("stream without figures in a file with a length")
            << document(R"({"index": 0, "codec_type": "audio"})") << audioOnly << QString();
        QTest::newRow("stream without figures in a file without a length")
            << document(R"({"index": 0, "codec_type": "audio"})", "N/A") << audioOnly << nothing;
        QTest::newRow("audio of zero length")
            << document(R"({"index": 0, "codec_type": "audio", "duration": "0.000000"})", "0.000000") << audioOnly
            << nothing;
        QTest::newRow("no streams at all") << document("", "0.000000") << audioOnly << nothing;
        // A report without the "streams" key still has to decode, and it is judged like one with
        // an empty list.
        QTest::newRow("no stream list") << QByteArray(R"({"format": {"duration": "0.0"}})") << audioOnly << nothing;
        // An attached picture is content, so the message is not that nothing was converted, but it
        // cannot stand in for the audio that was needed.
        QTest::newRow("only the copied cover")
            << document(R"({"index": 0, "codec_type": "video", "disposition": {"attached_pic": 1}})") << audioOnly
            << noAudio;
        QTest::newRow("matroska track length from its tag")
            << document(R"({"index": 0, "codec_type": "video", "tags": {"DURATION": "00:00:01.500000000"}},
                           {"index": 1, "codec_type": "audio", "tags": {"DURATION": "00:00:01.480000000"}})")
            << both << QString();
        // The track's zero DURATION tag must win over the file's length of 1.5 seconds, which
        // would otherwise let the empty track pass.
        QTest::newRow("matroska video track that stayed empty")
            << document(R"({"index": 0, "codec_type": "video", "tags": {"DURATION": "00:00:00.000000000"}},
                           {"index": 1, "codec_type": "audio", "tags": {"DURATION": "00:00:01.480000000"}})")
            << both << noVideo;
        // ffprobe gives a track that got no packet the file's length as its duration.
        QTest::newRow("matroska video track that stayed empty, with the file's length")
            << document(R"({"index": 0, "codec_type": "video", "duration": "1.480000",
                            "tags": {"DURATION": "00:00:00.000000000"}},
                           {"index": 1, "codec_type": "audio", "tags": {"DURATION": "00:00:01.480000000"}})",
                        "1.480000")
            << both << noVideo;
        QTest::newRow("film that lost its video") << document(audio) << both << noVideo;
        QTest::newRow("film that lost its audio") << document(video) << both << noAudio;
        QTest::newRow("silent film needs no audio") << document(video) << videoOnly << QString();
        // Here even the needed video holds nothing and no other stream does, so the general
        // message applies and not the one about missing video.
        QTest::newRow("gif of zero frames")
            << document(R"({"index": 0, "codec_type": "video", "nb_frames": "0", "duration": "0"})", "N/A") << videoOnly
            << nothing;
        // A frame count of zero settles the matter: the file's 1.5 seconds come from the audio and
        // must not be credited to the video.
        QTest::newRow("video without frames but audio")
            << document(R"({"index": 0, "codec_type": "video", "nb_frames": "0"},)" + audio) << both << noVideo;
    }
    void judge()
    {
        QFETCH(QByteArray, report);
        QFETCH(OutputVerification::Needs, needs);
        QFETCH(QString, message);
        // Each row's report must decode, so a wrong result below is due to the verdict and not to
        // the parsing.
        const auto output = ProbeOutput::decode(report);
        QVERIFY(output);
        const auto verdict = OutputVerification::judge(*output, needs);
        // The message is asked for only when the verdict is a failure; a good one is compared as
        // an empty string.
        QCOMPARE(verdict ? QString() : verdict.error(), message);
    }

    // A file must read as long as ffmpeg's run reached: a header whose 32-bit sizes wrapped
    // claims a fraction of what it holds.
    void judgeHoldsTheWrittenLength_data()
    {
        QTest::addColumn<QByteArray>("fileLength");
        QTest::addColumn<double>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("as long as written") << QByteArray("24360.000000") << 24360.0 << QString();
        // Encoders work in whole frames, so small differences are normal: 0.03 seconds of 1 is
        // accepted, while 0.99 of 1 in the next row is not.
        QTest::newRow("an encoder frame short") << QByteArray("0.970000") << 1.0 << QString();
        QTest::newRow("most of a short file missing")
            << QByteArray("0.010000") << 1.0
            << QStringLiteral("The converted file reads as 0:00 long, but 0:01 were written: its header cannot hold "
                              "that length");
        // 160 of 24360 seconds are missing, less than one in a hundred, and that is still
        // accepted.
        QTest::newRow("a hundredth short of a long file") << QByteArray("24200.0") << 24360.0 << QString();
        // 24360 seconds are 6 × 3600 + 46 × 60, hence "6:46:00" in the message. The 20.4 seconds
        // read are shown as "0:20", without the fraction.
        QTest::newRow("AIFF sizes that wrapped: 20 s of 6 h 46 min")
            << QByteArray("20.400000") << 24360.0
            << QStringLiteral("The converted file reads as 0:20 long, but 6:46:00 were written: its header cannot "
                              "hold that length");
        // With no length in the report the comparison is skipped, not failed.
        QTest::newRow("no length to compare") << QByteArray("N/A") << 24360.0 << QString();
    }
    void judgeHoldsTheWrittenLength()
    {
        QFETCH(QByteArray, fileLength);
        QFETCH(double, written);
        QFETCH(QString, message);
        // The 20 frames prove the stream has content even when the file's length is "N/A", so only
        // the comparison of lengths can make a row fail.
        const QByteArray stream = R"({"index": 0, "codec_type": "audio", "nb_frames": "20"})";
        const auto output = ProbeOutput::decode(document(stream, fileLength));
        QVERIFY(output);
        const auto verdict = OutputVerification::judge(*output, audioOnly, written);
        QCOMPARE(verdict ? QString() : verdict.error(), message);
        QVERIFY(OutputVerification::judge(*output, audioOnly)); // nothing written to compare with
    }

    // The same verdicts from what ffmpeg counted while it wrote the file.
    void judgeWritten_data()
    {
        QTest::addColumn<QList<WrittenStream>>("streams");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<OutputVerification::Needs>("needs");
        QTest::addColumn<QString>("message");
        // The number says how much data the stream received. With zero the stream exists in the
        // file but counts as missing.
        const WrittenStream sound{QStringLiteral("audio"), 4096};
        const WrittenStream picture{QStringLiteral("video"), 51200};
        const WrittenStream silence{QStringLiteral("audio"), 0};
        const WrittenStream blank{QStringLiteral("video"), 0};
        const QByteArray bytes("some bytes");
        QTest::newRow("audio with data") << QList{sound} << bytes << audioOnly << QString();
        QTest::newRow("audio and its cover") << QList{sound, picture} << bytes << audioOnly << QString();
        // As in the ffprobe rows, the cover received data, so the message is about the audio.
        // Without the cover, in the next row, it is that nothing was converted.
        QTest::newRow("only the copied cover") << QList{silence, picture} << bytes << audioOnly << noAudio;
        QTest::newRow("a header packet of no bytes") << QList{silence} << bytes << audioOnly << nothing;
        QTest::newRow("no streams at all") << QList<WrittenStream>{} << bytes << audioOnly << nothing;
        QTest::newRow("film that lost its video") << QList{blank, sound} << bytes << both << noVideo;
        QTest::newRow("film that lost its audio") << QList{picture, silence} << bytes << both << noAudio;
        QTest::newRow("silent film needs no audio") << QList{picture} << bytes << videoOnly << QString();
        QTest::newRow("gif of zero frames") << QList{blank} << bytes << videoOnly << nothing;
        // ffmpeg's count is not enough by itself: the file must also have bytes on the disk.
        QTest::newRow("counted but empty on the disk") << QList{sound} << QByteArray() << audioOnly << nothing;
    }
    void judgeWritten()
    {
        QFETCH(QList<WrittenStream>, streams);
        QFETCH(QByteArray, contents);
        QFETCH(OutputVerification::Needs, needs);
        QFETCH(QString, message);
        QTemporaryDir folder;
        // The same name serves audio and video rows alike, so the verdict has to come from the
        // streams and the size, not from the extension.
        const QString path = folder.filePath(QStringLiteral("out.mka"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closing flushes QFile's buffer; before that the bytes might not be on the disk yet and
        // the file could look empty.
        file.close();
        const auto verdict = OutputVerification::judgeWritten(path, streams, needs);
        QCOMPARE(verdict ? QString() : verdict.error(), message);
    }

    void writtenOutputThatIsGone()
    {
        QTemporaryDir folder;
        // The folder "gone" is never created, so the file cannot exist, although the stream count
        // passed in below looks good.
        const QString path = folder.filePath(QStringLiteral("gone/out.mp3"));
        const auto verdict = OutputVerification::judgeWritten(path, {{QStringLiteral("audio"), 4096}}, audioOnly);
        QVERIFY(!verdict);
        // Only the start of the message is fixed, up to and including the path; what may follow is
        // left open.
        QVERIFY2(verdict.error().startsWith(QStringLiteral("The converted file is gone: ") + path),
                 qPrintable(verdict.error()));
    }
};

QTEST_GUILESS_MAIN(TestOutputVerification)
#include "tst_outputverification.moc"
