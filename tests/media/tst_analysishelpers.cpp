#include "media/AnalysisHelpers.h"
#include "media/MediaProbe.h"
#include "process/ProcessRunner.h"

#include "MediaFixtures.h"
#include "TestProcesses.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

QString helperProgram()
{
    return QStringLiteral(PELORIN_ANALYSE_PROGRAM);
}

QUrl ffprobe()
{
    return QUrl::fromLocalFile(MediaFixtures::ffprobePath());
}

// ffprobe's own report of the file, decoded.
std::expected<ProbeOutput, ProbeOutputError> ffprobeReport(const QString &path)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(MediaFixtures::ffprobePath(), MediaProbe::arguments(path));
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::unexpected(ProbeOutputError{QString::fromUtf8(process.readAllStandardError())});
    return ProbeOutput::decode(process.readAllStandardOutput());
}

// The version lines of the real ffprobe, which a stand-in helper must repeat to be used.
QByteArray ffprobeVersions()
{
    QProcess process;
    process.start(MediaFixtures::ffprobePath(), {QStringLiteral("-version")});
    process.waitForFinished(30000);
    QByteArray lines;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("libavutil") || line.startsWith("libavcodec") || line.startsWith("libavformat"))
            lines += line + '\n';
    }
    return lines;
}

} // namespace

class TestAnalysisHelpers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    MediaFixtures m_media;

    // A shell script standing in for pelorin-analyse: it introduces itself as the real ffprobe's
    // libraries, then runs `body` for the requests.
    QString fakeHelper(const QByteArray &body)
    {
        const QString path = m_dir.filePath(QStringLiteral("fake-analyse"));
        if (!writeExecutable(path, "#!/bin/sh\nprintf '%s\\n' '" + ffprobeVersions() + "'\n" + body))
            return {};
        return path;
    }

private Q_SLOTS:
    void cleanup() { QVERIFY(ProcessRunner::endAll(10s)); }

    // Every kind of file Pelorin meets, described by the helper exactly as by ffprobe: the
    // decoded reports are equal key for key, tags, dispositions and side data included.
    void describesFilesAsFfprobeDoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("arguments");
        const auto sine = [](const char *channels = "mono") {
            return QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=d=1,aformat=channel_layouts=") + QLatin1String(channels)};
        };
        const QStringList video{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("testsrc=d=1:s=160x120:r=25")};
        const auto with = [](QStringList list, std::initializer_list<const char *> more) {
            for (const char *word : more)
                list << QString::fromUtf8(word);
            return list;
        };
        QTest::newRow("wav 16-bit mono") << "a.wav" << sine();
        QTest::newRow("wav 24-bit 5.1") << "b.wav" << with(sine("5.1"), {"-c:a", "pcm_s24le"});
        QTest::newRow("wav float 96 kHz") << "c.wav" << with(sine("stereo"), {"-c:a", "pcm_f32le", "-ar", "96000"});
        QTest::newRow("flac 24-bit with tags")
            << "d.flac"
            << with(sine("stereo"),
                    {"-sample_fmt", "s32", "-metadata", "title=Grüße \"quoted\"\\\ttab", "-metadata",
                     "artist=line\nbreak"});
        QTest::newRow("mp3 with id3") << "e.mp3" << with(sine("stereo"), {"-metadata", "album=Ünïcode"});
        QTest::newRow("ogg vorbis") << "f.ogg" << with(sine("stereo"), {"-c:a", "libvorbis"});
        QTest::newRow("opus 5.1") << "g.opus" << with(sine("5.1"), {"-c:a", "libopus"});
        QTest::newRow("m4a aac") << "h.m4a" << with(sine("stereo"), {"-c:a", "aac"});
        QTest::newRow("m4a alac") << "i.m4a" << with(sine("stereo"), {"-c:a", "alac"});
        QTest::newRow("aiff") << "j.aiff" << sine("stereo");
        QTest::newRow("ac3 quad") << "k.ac3" << sine("quad");
        QTest::newRow("wma") << "l.wma" << with(sine("stereo"), {"-c:a", "wmav2"});
        QTest::newRow("mka with language") << "m.mka" << with(sine(), {"-metadata:s:a:0", "language=ger"});
        QTest::newRow("mp4 h264 aac") << "n.mp4" << with(video, {"-f", "lavfi", "-i", "sine=d=1", "-c:v", "libx264"});
        QTest::newRow("mkv two audio tracks") << "o.mkv"
                                              << with(video,
                                                      {"-f", "lavfi", "-i", "sine=d=1", "-map", "0", "-map", "1",
                                                       "-map", "1", "-disposition:a:1", "comment"});
        QTest::newRow("webm vp8 vorbis")
            << "p.webm" << with(video, {"-f", "lavfi", "-i", "sine=d=1", "-c:v", "libvpx", "-c:a", "libvorbis"});
        QTest::newRow("mpeg-ts mpeg2 mp2")
            << "q.ts" << with(video, {"-f", "lavfi", "-i", "sine=d=1", "-c:v", "mpeg2video"});
        QTest::newRow("avi mjpeg pcm") << "r.avi" << with(video, {"-f", "lavfi", "-i", "sine=d=1", "-c:v", "mjpeg"});
        QTest::newRow("mov prores") << "s.mov" << with(video, {"-c:v", "prores"});
    }
    void describesFilesAsFfprobeDoes()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        const QString path = m_media.make(name, arguments);
        QVERIFY(!path.isEmpty());
        compareWithFfprobe(path);
    }

    // The tags output names are made of, read alike by the helper and by ffprobe from each
    // container's own kind of tags (ID3v2, Vorbis comments on the stream, MP4 atoms).
    void readsNameTagsOfEveryContainer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("codec");
        QTest::newRow("mp3 id3v2") << "t.mp3" << QStringList();
        QTest::newRow("flac vorbis comments") << "t.flac" << QStringList();
        QTest::newRow("ogg vorbis on the stream")
            << "t.ogg" << QStringList{QStringLiteral("-c:a"), QStringLiteral("libvorbis")};
        QTest::newRow("opus") << "t.opus" << QStringList{QStringLiteral("-c:a"), QStringLiteral("libopus")};
        QTest::newRow("m4a atoms") << "t.m4a" << QStringList{QStringLiteral("-c:a"), QStringLiteral("aac")};
    }
    void readsNameTagsOfEveryContainer()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, codec);
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=d=1")};
        arguments << codec;
        for (const char *tag : {"artist=Ärtist", "album_artist=Various", "album=Ålbum", "title=Tïtle", "track=3/12",
                                "disc=1/2", "date=2004-05-01", "genre=Jazz"})
            arguments << QStringLiteral("-metadata") << QString::fromUtf8(tag);
        const QString path = m_media.make(name, arguments);
        QVERIFY(!path.isEmpty());

        auto helpers = std::make_shared<AnalysisHelpers>(helperProgram());
        const auto answer = QCoro::waitFor(helpers->report(path, ffprobe(), 10s));
        QVERIFY(answer);
        const auto viaHelper = ProbeOutput::decode(answer->json);
        const auto viaFfprobe = ffprobeReport(path);
        QVERIFY(viaHelper && viaFfprobe);
        const auto helperInfo = MediaProbe::mediaInfo(*viaHelper);
        const auto ffprobeInfo = MediaProbe::mediaInfo(*viaFfprobe);
        QVERIFY(helperInfo && ffprobeInfo);
        const MediaTags tags = ffprobeInfo->tags;
        QCOMPARE(helperInfo->tags, tags);
        QCOMPARE(tags.artist, QStringLiteral("Ärtist"));
        QCOMPARE(tags.albumArtist, QStringLiteral("Various"));
        QCOMPARE(tags.album, QStringLiteral("Ålbum"));
        QCOMPARE(tags.title, QStringLiteral("Tïtle"));
        QVERIFY2(tags.track.startsWith(QLatin1Char('3')), qPrintable(tags.track));
        QVERIFY2(tags.disc.startsWith(QLatin1Char('1')), qPrintable(tags.disc));
        QVERIFY2(tags.date.startsWith(QLatin1String("2004")), qPrintable(tags.date));
        QCOMPARE(tags.genre, QStringLiteral("Jazz"));
    }

    // Fixtures made with care elsewhere: a cover picture, a display matrix, subtitles only.
    void describesSpecialStreamsAsFfprobeDoes()
    {
        for (const QString &path : {m_media.flacWithCover(), m_media.rotatedPortraitClip(), m_media.subtitleOnly()}) {
            QVERIFY(!path.isEmpty());
            compareWithFfprobe(path);
        }
    }

    // 16-bit PCM in a WAV file may be another codec's stream stored as samples, which
    // libavformat's search finds at its first look or only at a later one, over more data; the
    // helper's shorter search must give the same answer either way, and PCM past the search.
    void describesWavSamplesAsFfprobeDoes_data()
    {
        QTest::addColumn<QString>("codec"); // stored as samples, after `lead` bytes of a tone
        QTest::addColumn<int>("lead");
        QTest::addColumn<QString>("found");
        QTest::newRow("a tone past the search") << QString() << 0 << "pcm_s16le";
        QTest::newRow("ac3 from the start") << "ac3" << 0 << "ac3";
        QTest::newRow("dts found by a later look") << "dts" << 20000 << "dts";
        QTest::newRow("mp3 behind an id3 tag") << "mp3" << -1 << "mp3";
    }
    void describesWavSamplesAsFfprobeDoes()
    {
        QFETCH(QString, codec);
        QFETCH(int, lead);
        QFETCH(QString, found);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QStringList tone{QStringLiteral("-f"),  QStringLiteral("lavfi"),
                               QStringLiteral("-i"),  QStringLiteral("sine=d=4:r=48000"),
                               QStringLiteral("-ac"), QStringLiteral("2")};
        QString path;
        if (codec.isEmpty()) {
            path = m_media.make(tag + QStringLiteral(".wav"),
                                tone + QStringList{QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")});
        } else {
            const QString encoder = codec == QLatin1String("dts") ? QStringLiteral("dca")
                : codec == QLatin1String("mp3")                   ? QStringLiteral("libmp3lame")
                                                                  : codec;
            const QString stream =
                m_media.make(tag + QStringLiteral(".") + codec,
                             tone
                                 + QStringList{QStringLiteral("-c:a"), encoder, QStringLiteral("-strict"),
                                               QStringLiteral("-2"), QStringLiteral("-f"), codec});
            const QString samples = m_media.make(tag + QStringLiteral(".raw"),
                                                 tone + QStringList{QStringLiteral("-f"), QStringLiteral("s16le")});
            QVERIFY(!stream.isEmpty() && !samples.isEmpty());
            QFile streamFile(stream), samplesFile(samples);
            QVERIFY(streamFile.open(QIODevice::ReadOnly) && samplesFile.open(QIODevice::ReadOnly));
            const QByteArray prefix = lead < 0 ? QByteArray("ID3\x03\0\0\0\0\0\0", 10) : samplesFile.read(lead);
            QFile stored(m_dir.filePath(tag + QStringLiteral(".s16")));
            QVERIFY(stored.open(QIODevice::WriteOnly));
            stored.write(prefix + streamFile.readAll());
            stored.close();
            path =
                m_media.make(tag + QStringLiteral(".wav"),
                             {QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"),
                              QStringLiteral("48000"), QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-i"),
                              stored.fileName(), QStringLiteral("-c:a"), QStringLiteral("copy")});
        }
        QVERIFY(!path.isEmpty());
        compareWithFfprobe(path);
        const auto expected = ffprobeReport(path);
        QVERIFY(expected && expected->streams && !expected->streams->isEmpty());
        QCOMPARE(expected->streams->first().codec_name, std::optional(found));
    }

    // A file the helper cannot read is not answered: the probe asks ffprobe, whose message stands.
    void unreadableFileFallsBackToFfprobe()
    {
        const QString truncated = m_media.truncatedMp4();
        QVERIFY(!truncated.isEmpty());
        auto helpers = std::make_shared<AnalysisHelpers>(helperProgram());
        const auto answer = QCoro::waitFor(helpers->report(truncated, ffprobe(), 10s));
        QVERIFY(!answer);
        QCOMPARE(answer.error(), AnalysisHelpers::Declined::cannotAnswer);

        const auto viaHelpers =
            QCoro::waitFor(MediaProbe::report(QUrl::fromLocalFile(truncated), ffprobe(), 10s, std::nullopt, helpers));
        const auto alone = QCoro::waitFor(MediaProbe::report(QUrl::fromLocalFile(truncated), ffprobe(), 10s));
        QVERIFY(!viaHelpers && !alone);
        QCOMPARE(viaHelpers.error().errorDescription(), alone.error().errorDescription());
    }

    // The helper stands in only for the ffprobe built on its own libraries: the user's own
    // build, here a script printing other versions, analyses every file itself.
    void anotherFfprobeIsAskedItself()
    {
        const QString tone = m_media.toneWav();
        const QString other = m_dir.filePath(QStringLiteral("other-ffprobe"));
        QVERIFY(writeExecutable(other, R"(#!/bin/sh
if [ "$1" = -version ]; then echo 'libavformat    60.  3.100 / 60.  3.100'; exit 0; fi
echo '{"streams": [{"index": 0, "codec_type": "audio", "codec_name": "from-the-other-ffprobe"}]}'
)"));
        auto helpers = std::make_shared<AnalysisHelpers>(helperProgram());
        for (int round = 0; round < 2; ++round) {
            const auto output = QCoro::waitFor(
                MediaProbe::report(QUrl::fromLocalFile(tone), QUrl::fromLocalFile(other), 10s, std::nullopt, helpers));
            QVERIFY(output);
            QCOMPARE(output->streams->first().codec_name, QStringLiteral("from-the-other-ffprobe"));
        }
    }

    // Whether the helper agrees with an ffprobe is kept with the analyses: the next program
    // run with the same helper and ffprobe asks ffprobe nothing.
    void agreementIsKept()
    {
        const QString tone = m_media.toneWav();
        const QString counter = m_dir.filePath(QStringLiteral("version-asked"));
        const QString probe = m_dir.filePath(QStringLiteral("counting-ffprobe"));
        QVERIFY(writeExecutable(probe,
                                "#!/bin/sh\n[ \"$1\" = -version ] && echo asked >> '" + counter.toUtf8() + "'\nexec '"
                                    + MediaFixtures::ffprobePath().toUtf8() + "' \"$@\"\n"));
        const ProbeCache cache(m_dir.filePath(QStringLiteral("cache")));
        for (int run = 0; run < 2; ++run) {
            auto helpers = std::make_shared<AnalysisHelpers>(helperProgram(), cache);
            QVERIFY(QCoro::waitFor(helpers->report(tone, QUrl::fromLocalFile(probe), 10s)));
        }
        QFile asked(counter);
        QVERIFY(asked.open(QIODevice::ReadOnly));
        QCOMPARE(asked.readAll(), QByteArray("asked\n"));
    }

    // A helper that dies on a file (a crash in the libraries) costs that request its helper only:
    // ffprobe answers for the file, and the next request starts a helper afresh.
    void crashedHelperIsReplaced()
    {
        const QString tone = m_media.toneWav();
        const QString counter = m_dir.filePath(QStringLiteral("starts"));
        const QString helper = fakeHelper("echo started >> '" + counter.toUtf8() + "'\nkill -SEGV $$\n");
        QVERIFY(!helper.isEmpty());
        auto helpers = std::make_shared<AnalysisHelpers>(helper);
        const auto expected = ffprobeReport(tone);
        QVERIFY(expected);
        for (int round = 0; round < 2; ++round) {
            const auto output =
                QCoro::waitFor(MediaProbe::report(QUrl::fromLocalFile(tone), ffprobe(), 10s, std::nullopt, helpers));
            QVERIFY(output);
            QCOMPARE(*output, *expected);
        }
        QFile starts(counter);
        QVERIFY(starts.open(QIODevice::ReadOnly));
        QCOMPARE(starts.readAll().count('\n'), 2);
    }

    // A helper that dies while it owes an answer is noticed when it ends, not after the idle
    // limit: the request is declined (ffprobe then answers) and never taken for a stall. A wait
    // that heard only new output (the library's own readyRead wait) would sit out the limit.
    void helperDyingMidRequestIsNoticedAtOnce()
    {
        const QString tone = m_media.toneWav();
        const QString helper = fakeHelper("head -c 1 >/dev/null\nsleep 0.2\nkill -SEGV $$\n");
        QVERIFY(!helper.isEmpty());
        auto helpers = std::make_shared<AnalysisHelpers>(helper);
        QElapsedTimer timer;
        timer.start();
        const auto answer = QCoro::waitFor(helpers->report(tone, ffprobe(), 30s));
        QVERIFY(!answer);
        QCOMPARE(answer.error(), AnalysisHelpers::Declined::cannotAnswer);
        QVERIFY2(timer.elapsed() < 20000, "the helper's end was heard only when the idle limit ran out");
    }

    // A helper silent for the idle limit is stopped and the file fails as stalled, without a
    // second wait on ffprobe.
    void silentHelperIsStopped()
    {
        const QString tone = m_media.toneWav();
        const QString helper = fakeHelper("exec sleep 30\n");
        QVERIFY(!helper.isEmpty());
        auto helpers = std::make_shared<AnalysisHelpers>(helper);
        QElapsedTimer timer;
        timer.start();
        const auto answer = QCoro::waitFor(helpers->report(tone, ffprobe(), 500ms));
        QVERIFY(!answer);
        QCOMPARE(answer.error(), AnalysisHelpers::Declined::stalled);
        QVERIFY(timer.elapsed() < 20000);
    }

    // Requests running at once each get an answer, in any order, from the helpers kept.
    void manyRequestsAtOnce()
    {
        QStringList files;
        for (int i = 0; i < 8; ++i)
            files << m_media.toneWav(QStringLiteral("many%1.wav").arg(i), 0.5 + 0.25 * i);
        auto helpers = std::make_shared<AnalysisHelpers>(helperProgram());
        // The first request learns that the helper agrees with this ffprobe.
        QVERIFY(QCoro::waitFor(helpers->report(files.first(), ffprobe(), 10s)));
        std::vector<QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>>> running;
        for (const QString &file : std::as_const(files))
            running.push_back(helpers->report(file, ffprobe(), 10s));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const auto answer = QCoro::waitFor(std::move(running[i]));
            QVERIFY(answer);
            const auto decoded = ProbeOutput::decode(answer->json);
            QVERIFY(decoded);
            const auto expected = ffprobeReport(files.at(qsizetype(i)));
            QVERIFY(expected);
            QCOMPARE(*decoded, *expected);
        }
    }

    // Requests take helpers in the order they came, also when new ones keep arriving as others
    // end (as the analysis queue sends them): an early file is never left for last. Answers may
    // still pass each other by a few places while one helper waits for a core.
    void requestsAreAnsweredInTurn()
    {
        const QString tone = m_media.toneWav(QStringLiteral("turn.wav"), 0.5);
        QStringList files;
        for (int i = 0; i < 40; ++i) {
            files << m_dir.filePath(QStringLiteral("turn%1.wav").arg(i));
            QVERIFY(QFile::copy(tone, files.last()));
        }
        auto helpers = std::make_shared<AnalysisHelpers>(helperProgram());
        QVERIFY(QCoro::waitFor(helpers->report(tone, ffprobe(), 10s)));
        // Both helpers started, so that no request waits for a start.
        {
            QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>> first =
                helpers->report(tone, ffprobe(), 10s);
            QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>> second =
                helpers->report(tone, ffprobe(), 10s);
            QVERIFY(QCoro::waitFor(std::move(first)));
            QVERIFY(QCoro::waitFor(std::move(second)));
        }
        Lanes lanes{helpers, files};
        std::vector<QCoro::Task<>> running;
        for (int lane = 0; lane < 4; ++lane)
            running.push_back(askInTurn(&lanes));
        QTRY_COMPARE_WITH_TIMEOUT(lanes.answered.size(), files.size(), 30000);
        for (qsizetype position = 0; position < lanes.answered.size(); ++position)
            QVERIFY2(
                std::abs(lanes.answered.at(position) - position) <= 6,
                qPrintable(
                    QStringLiteral("request %1 answered in place %2").arg(lanes.answered.at(position)).arg(position)));
    }

    // Under a low limit of open files the conversions ask the helpers kept for reuse for their
    // descriptors: the idle ones end at once, and from then on one helper at most runs.
    void yieldedHelpersGiveTheirDescriptorsBack()
    {
        const QString tone = m_media.toneWav(QStringLiteral("yield.wav"), 0.5);
        auto helpers = std::make_shared<AnalysisHelpers>(helperProgram());
        QVERIFY(QCoro::waitFor(helpers->report(tone, ffprobe(), 10s)));
        const auto askTwice = [&] {
            QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>> first =
                helpers->report(tone, ffprobe(), 10s);
            QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>> second =
                helpers->report(tone, ffprobe(), 10s);
            return QCoro::waitFor(std::move(first)) && QCoro::waitFor(std::move(second));
        };
        QVERIFY(askTwice());
        QCOMPARE(helperChildren(), 2);
        const qsizetype open = openDescriptors();
        helpers->yieldDescriptors();
        QCOMPARE(helperChildren(), 0);
        // Each gave back at least its two pipes and its process descriptor.
        QVERIFY2(openDescriptors() <= open - 6,
                 qPrintable(QStringLiteral("%1 -> %2").arg(open).arg(openDescriptors())));
        QVERIFY(askTwice());
        QCOMPARE(helperChildren(), 1);
    }

private:
    static qsizetype openDescriptors()
    {
        return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot).size();
    }

    // The helper processes of this one that have not ended.
    static int helperChildren()
    {
        int found = 0;
        const QString self = QString::number(QCoreApplication::applicationPid());
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            const QList<QByteArray> fields = line.mid(close + 2).split(' ');
            if (line.contains("(pelorin-analyse)") && fields.size() > 1 && fields.at(0) != "Z"
                && fields.at(1) == self.toLatin1())
                ++found;
        }
        return found;
    }

    // Several requests in flight at once; each lane sends the next file as soon as its last one
    // is answered.
    struct Lanes
    {
        std::shared_ptr<AnalysisHelpers> helpers;
        QStringList files;
        qsizetype next = 0;
        QList<qsizetype> answered;
    };

    static QCoro::Task<> askInTurn(Lanes *lanes)
    {
        while (lanes->next < lanes->files.size()) {
            const qsizetype index = lanes->next++;
            QCoro::Task<std::expected<AnalysisHelpers::Report, AnalysisHelpers::Declined>> asking =
                lanes->helpers->report(lanes->files.at(index), ffprobe(), 10s);
            if (co_await asking)
                lanes->answered.append(index);
        }
    }

    void compareWithFfprobe(const QString &path)
    {
        auto helpers = std::make_shared<AnalysisHelpers>(helperProgram());
        const auto answer = QCoro::waitFor(helpers->report(path, ffprobe(), 10s));
        QVERIFY2(answer, qPrintable(path));
        const auto decoded = ProbeOutput::decode(answer->json);
        QVERIFY2(decoded, qPrintable(decoded.error().errorDescription()));
        const auto expected = ffprobeReport(path);
        QVERIFY2(expected, qPrintable(expected.error().errorDescription()));
        if (*decoded != *expected)
            qWarning("helper: %s", answer->json.constData());
        QCOMPARE(*decoded, *expected);
    }
};

QTEST_GUILESS_MAIN(TestAnalysisHelpers)
#include "tst_analysishelpers.moc"
