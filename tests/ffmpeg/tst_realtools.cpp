/*
 * Checks the locator and MediaProbe end to end on media files from MediaFixtures. initTestCase
 * finds the tools once and keeps them in m_tools, on which the other tests rely; if it fails, Qt
 * Test does not run them. The file tests wait for the probe's coroutine and get either the media
 * information or a failure, then compare fields, the summary line or the error text. The outcome
 * therefore also depends on what the installed tools support and how they word their errors.
 */
#include "ffmpeg/FFmpegLocator.h"
#include "media/MediaProbe.h"
#include "media/MediaSummary.h"

#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

// Runs the ffmpeg and ffprobe installed on this computer for real.
class TestRealTools : public QObject
{
    Q_OBJECT

    MediaFixtures m_fixtures;
    FFmpegTools m_tools;

    std::expected<MediaInfo, ProbeFailure> probe(const QString &path)
    {
        return QCoro::waitFor(MediaProbe::probe(QUrl::fromLocalFile(path), m_tools.ffprobe));
    }

private slots:
    void initTestCase()
    {
        const auto tools = FFmpegLocator::locate(QString());
        QVERIFY2(tools, "ffmpeg and ffprobe are not installed");
        m_tools = *tools;
        // A pair beside the test program would count as bundled, while these tests are about
        // installed tools.
        QVERIFY(!m_tools.isBundled());
    }

    void version()
    {
        const auto version = QCoro::waitFor(FFmpegLocator::version(m_tools.ffmpeg));
        QVERIFY(version);
        // Accepts "5.1.9-0+deb12u1" as well as "n7.0"; whatever follows the second number is left
        // open.
        QVERIFY2(QRegularExpression(QStringLiteral("^n?\\d+\\.\\d+")).match(*version).hasMatch(), qPrintable(*version));
    }

    void softwareEncoders()
    {
        const QSet<QString> encoders = QCoro::waitFor(FFmpegLocator::softwareEncoders(m_tools.ffmpeg));
        // Needs an ffmpeg built with both libx264 and libx265; a build that lacks one of them
        // fails here.
        QCOMPARE(encoders, (QSet<QString>{QStringLiteral("libx264"), QStringLiteral("libx265")}));
    }

    void hardwareEncoders()
    {
        // Whatever this computer has: only encoders that took a frame, and a node exactly when there are some.
        const HardwareEncoders found = QCoro::waitFor(FFmpegLocator::hardwareEncoders(m_tools.ffmpeg));
        QVERIFY(found.encoders.isEmpty() == found.renderNode.isEmpty());
        for (const QString &encoder : found.encoders)
            QVERIFY(encoder == QStringLiteral("h264_vaapi") || encoder == QStringLiteral("hevc_vaapi"));
        // QDir lists device nodes only with QDir::System. The check goes one way: without a node
        // there can be no encoder, but a node alone does not promise one.
        if (QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty())
            QVERIFY(found.encoders.isEmpty());
    }

    void wavTone()
    {
        const auto info = probe(m_fixtures.toneWav());
        QVERIFY(info.has_value());
        QCOMPARE(info->audio->codec, QStringLiteral("pcm_s16le"));
        QCOMPARE(info->audio->sampleRate, 44100);
        QCOMPARE(info->audio->channels, 2);
        QCOMPARE(info->audio->bitsPerSample, 16);
        QVERIFY(!info->video && !info->coverStreamIndex);
        QCOMPARE(summary(*info, QLocale(QLocale::English)), QStringLiteral("PCM · 44.1 kHz · Stereo · 16 bit · 0:01"));
    }

    void hiResFlac()
    {
        const auto info = probe(m_fixtures.flac24());
        QVERIFY(info.has_value());
        QCOMPARE(info->audio->codec, QStringLiteral("flac"));
        QCOMPARE(info->audio->sampleRate, 96000);
        QCOMPARE(info->audio->bitsPerSample, 24);
        QVERIFY(info->audio->isHighResolution());
        // 96000 Hz comes out as a whole 96 kHz, so the German decimal comma has no place to show,
        // and the words stay as in English.
        QCOMPARE(summary(*info, QLocale(QLocale::German)), QStringLiteral("FLAC · 96 kHz · Stereo · 24 bit · 0:01"));
    }

    void flacWithCover()
    {
        const auto info = probe(m_fixtures.flacWithCover());
        QVERIFY(info.has_value());
        QVERIFY(info->audio);
        QCOMPARE(info->audio->codec, QStringLiteral("flac"));
        QVERIFY(!info->audio->isHighResolution());
        QVERIFY(!info->video);
        // ffprobe lists a cover picture as a video stream. Here it is reported by its stream
        // index, while `video` stays empty.
        QCOMPARE(info->coverStreamIndex, 1);
    }

    void mp3()
    {
        const auto info = probe(m_fixtures.toneMp3());
        QVERIFY(info.has_value());
        QCOMPARE(info->audio->codec, QStringLiteral("mp3"));
        // MP3 audio is padded to whole frames, so the length is checked as a range and not as an
        // exact value.
        QVERIFY(info->duration && *info->duration > 0.9 && *info->duration < 1.2);
    }

    void film()
    {
        const auto info = probe(m_fixtures.testsrcMp4());
        QVERIFY(info.has_value());
        QCOMPARE(info->video->codec, QStringLiteral("h264"));
        QCOMPARE(info->video->width, 320);
        QCOMPARE(info->video->height, 240);
        QCOMPARE(info->video->frameRate, 25.0);
        QCOMPARE(info->video->rotation, 0);
        QCOMPARE(info->audio->codec, QStringLiteral("aac"));
        QCOMPARE(summary(*info, QLocale(QLocale::English)), QStringLiteral("H.264 · 320×240 · 25 fps · AAC · 0:01"));
    }

    void videoOnly()
    {
        const auto info = probe(m_fixtures.testsrcMp4(QStringLiteral("silent.mp4"), 64, 48, 1.0, false));
        QVERIFY(info.has_value());
        QVERIFY(info->video && !info->audio);
    }

    void rotatedPortraitClip()
    {
        const auto info = probe(m_fixtures.rotatedPortraitClip());
        QVERIFY(info.has_value());
        QCOMPARE(info->video->width, 320);
        QCOMPARE(info->video->height, 180);
        QCOMPARE(info->video->rotation, -90);
        // Width and height above are those of the stored picture, 320 by 180. The rotation of -90
        // degrees swaps them in the summary, which reads 180×320.
        QVERIFY(summary(*info, QLocale(QLocale::English)).startsWith(QStringLiteral("H.264 · 180×320 · 25 fps")));
    }

    void subtitleOnly()
    {
        const auto info = probe(m_fixtures.subtitleOnly());
        QVERIFY(!info.has_value());
        QCOMPARE(info.error().errorDescription(), QStringLiteral("The file has no audio or video"));
    }

    void corruptFile()
    {
        const QString path = m_fixtures.truncatedMp4();
        QVERIFY(!path.isEmpty());
        const auto info = probe(path);
        QVERIFY(!info.has_value());
        QVERIFY(std::holds_alternative<ProbeError>(info.error().reason));
        QCOMPARE(info.error().errorDescription(), QStringLiteral("Invalid data found when processing input"));
    }

    void missingFile()
    {
        const auto info = probe(m_fixtures.directory() + QStringLiteral("/not here.mp3"));
        QVERIFY(!info.has_value());
        QCOMPARE(info.error().errorDescription(), QStringLiteral("No such file or directory"));
    }

    void awkwardNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << QStringLiteral("my tone (final).wav");
        QTest::newRow("quotes") << QStringLiteral("it's \"the\" tone.wav");
        QTest::newRow("leading dash") << QStringLiteral("-i tone.wav");
        QTest::newRow("newline") << QStringLiteral("two\nlines.wav");
        QTest::newRow("colon and protocol") << QStringLiteral("concat:a|b.wav");
        QTest::newRow("unicode") << QStringLiteral("Ünïcödé ♫ 音楽.wav");
    }

    void awkwardNames()
    {
        QFETCH(QString, name);
        const QString tone = m_fixtures.toneWav();
        const QString copy = QDir(m_fixtures.directory()).filePath(name);
        // QFile::copy refuses to overwrite, so an existing file of that name has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(tone, copy));
        const auto info = probe(copy);
        // error() may only be called when there is no value, hence the empty text on success.
        QVERIFY2(info.has_value(), qPrintable(info ? QString() : info.error().errorDescription()));
        QCOMPARE(info->audio->codec, QStringLiteral("pcm_s16le"));

        // A broken file under the same kind of name: ffprobe's message comes without the name.
        QVERIFY(QFile::resize(copy, 10));
        // Ten bytes end inside the twelve-byte RIFF/WAVE header, so the copy is no longer a
        // complete WAV file.
        const auto broken = probe(copy);
        QVERIFY(!broken.has_value());
        QVERIFY(!broken.error().errorDescription().isEmpty());
        QVERIFY2(!broken.error().errorDescription().contains(name), qPrintable(broken.error().errorDescription()));
    }

    void nonUtf8Name()
    {
        // Qt cannot carry a name that is not UTF-8: its listings leave such a file out, and
        // the nearest text (with a replacement character) names no file. The analysis of
        // that text fails cleanly.
        const QByteArray raw = QFile::encodeName(m_fixtures.directory()) + "/bad\xff name.wav";
        // The system call takes the bytes as they are; a QString could not carry the lone byte
        // 0xFF to QFile.
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // A failing check returns from the test early, and the guard still deletes the file. It
        // refers to `raw`, which is declared before it and so outlives it.
        const auto removeRaw = qScopeGuard([&raw] { ::unlink(raw.constData()); });

        QVERIFY(QDir(m_fixtures.directory()).entryList({QStringLiteral("bad*")}, QDir::Files | QDir::System).isEmpty());
        const QString path = QFile::decodeName(raw);
        // Decoding turns 0xFF into U+FFFD, which encodes to the three bytes EF BF BD, so the way
        // back leads to another name.
        QVERIFY(QFile::encodeName(path) != raw);
        QVERIFY(!QFileInfo::exists(path));
        const auto info = probe(path);
        QVERIFY(!info.has_value());
        QCOMPARE(info.error().errorDescription(), QStringLiteral("No such file or directory"));
    }

    void manyAtOnce()
    {
        const QStringList files{m_fixtures.toneWav(),    m_fixtures.toneMp3(),       m_fixtures.flac24(),
                                m_fixtures.testsrcMp4(), m_fixtures.flacWithCover(), m_fixtures.rotatedPortraitClip()};
        // A QCoro::Task starts running when it is created, so the probes are all under way before
        // the first wait. Tasks can be moved but not copied, which std::vector accepts.
        std::vector<QCoro::Task<std::expected<MediaInfo, ProbeFailure>>> tasks;
        for (const QString &file : files)
            tasks.push_back(MediaProbe::probe(QUrl::fromLocalFile(file), m_tools.ffprobe));
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            const auto info = QCoro::waitFor(tasks[i]);
            QVERIFY(info.has_value());
            // Tasks were added in the order of `files`, so index i fits both. A second probe run
            // by itself gives the value to compare with; results mixed up between parallel probes
            // would show here.
            QCOMPARE(*info, *probe(files.at(qsizetype(i))));
        }
    }
};

QTEST_GUILESS_MAIN(TestRealTools)
#include "tst_realtools.moc"
