// ReplayGain values written by pelorin-cli on real ffmpeg: two tones of known, different
// loudness are converted in one run (so one ffmpeg measures both), and each output's tags are
// checked against ffmpeg's own EBU R128 measurement of the finished file, read apart from the
// conversion. Formats whose muxer cannot carry the values get none, and say no loudness.
#include "CliRun.h"
#include "LoudnessMeter.h"
#include "MediaFixtures.h"
#include "ThrottledTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <signal.h>

namespace {

QByteArray run(const QString &executable, const QStringList &arguments, QByteArray *errors = nullptr)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(executable, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// The file's tags and its audio stream's, keys in upper case.
QMap<QString, QString> tagsOf(const QString &path)
{
    const QByteArray json =
        run(MediaFixtures::ffprobePath(),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format_tags:stream_tags"), QStringLiteral("-of"), QStringLiteral("json"), path});
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    QMap<QString, QString> tags;
    const auto take = [&](const QJsonObject &object) {
        const QJsonObject found = object.value(QStringLiteral("tags")).toObject();
        for (auto it = found.begin(); it != found.end(); ++it)
            tags.insert(it.key().toUpper(), it.value().toString());
    };
    take(root.value(QStringLiteral("format")).toObject());
    for (const QJsonValue &stream : root.value(QStringLiteral("streams")).toArray())
        take(stream.toObject());
    return tags;
}

// The samples a file decodes to.
QByteArray decoded(const QString &path)
{
    const QByteArray samples = run(MediaFixtures::ffmpegPath(),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                    QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    return samples.isEmpty() ? QByteArray() : QCryptographicHash::hash(samples, QCryptographicHash::Sha256);
}

double gainOf(const QString &text)
{
    static const QRegularExpression gain(QStringLiteral(R"(^([+-][0-9]+\.[0-9]{2}) dB$)"));
    const QRegularExpressionMatch found = gain.match(text);
    return found.hasMatch() ? found.captured(1).toDouble() : NAN;
}

// A stereo 1 kHz tone of `seconds` at `volume` (1 is −18 dBFS, −21.1 LUFS).
bool makeTone(const QString &folder, const QString &name, double volume, int seconds)
{
    return !MediaFixtures(folder)
                .make(name,
                      {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("sine=f=1000:d=%1").arg(seconds), QStringLiteral("-af"),
                       QStringLiteral("volume=%1").arg(volume), QStringLiteral("-ac"), QStringLiteral("2")})
                .isEmpty();
}

// The command lines of the running children of process `parent`.
QStringList childCommands(qint64 parent)
{
    QStringList commands;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces, so read after its closing bracket.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.sliced(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields.at(1).toLongLong() != parent)
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (command.open(QIODevice::ReadOnly))
            commands << QString::fromLocal8Bit(command.readAll().replace('\0', ' '));
    }
    return commands;
}

} // namespace

class TestCliReplayGain : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sources;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!MediaFixtures::ffmpegPath().isEmpty());
        m_sources = m_dir.filePath(QStringLiteral("album"));
        QVERIFY(QDir().mkpath(m_sources));
        MediaFixtures fixtures(m_sources);
        // −27.1 and −21.1 LUFS: a 1 kHz tone at −24 dBFS and at −18 dBFS, in stereo.
        QVERIFY(!fixtures
                     .make(QStringLiteral("quiet.wav"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=f=1000:d=3"), QStringLiteral("-af"), QStringLiteral("volume=0.5"),
                            QStringLiteral("-ac"), QStringLiteral("2")})
                     .isEmpty());
        QVERIFY(!fixtures
                     .make(QStringLiteral("loud.wav"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=f=1000:d=2"), QStringLiteral("-ac"), QStringLiteral("2")})
                     .isEmpty());
    }

    void trackValues_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("carried");
        // How far the peak of the decoded output may stray from the peak of what the encoder was
        // given: a lossy codec's own ripples move it by a few tenths of a dB.
        QTest::addColumn<double>("peakTolerance");
        QTest::newRow("flac") << "flac"
                              << "track" << true << 0.1;
        QTest::newRow("aiff") << "aiff"
                              << "track" << true << 0.1;
        QTest::newRow("ogg") << "ogg"
                             << "track" << true << 0.3;
        QTest::newRow("opus") << "opus"
                              << "track" << true << 0.3;
        QTest::newRow("mp3") << "mp3"
                             << "track" << true << 0.3;
        QTest::newRow("wma") << "wma"
                             << "track" << true << 0.3;
        // ffmpeg's MP4 muxer writes no freeform atoms: nothing is measured for it.
        QTest::newRow("m4a cannot carry") << "aac"
                                          << "track" << false << 0.0;
        QTest::newRow("off") << "flac"
                             << "off" << false << 0.0;
    }

    void trackValues()
    {
        QFETCH(QString, format);
        QFETCH(QString, mode);
        QFETCH(bool, carried);
        QFETCH(double, peakTolerance);
        // Both sides are printed to a tenth of a dB.
        const double tolerance = 0.1 + 1e-6;
        const QString outputs = m_dir.filePath(QStringLiteral("out-%1-%2").arg(format, mode));
        const QByteArray printed =
            run(cliProgram(),
                {QStringLiteral("convert"), QStringLiteral("-f"), format, QStringLiteral("--replaygain"), mode,
                 QStringLiteral("--json"), QStringLiteral("-q"), QStringLiteral("--flat"), QStringLiteral("-o"),
                 outputs, m_sources});
        const QList<QByteArray> lines = printed.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        for (const QByteArray &line : lines) {
            const QJsonObject outcome = QJsonDocument::fromJson(line).object();
            QCOMPARE(outcome.value(QStringLiteral("status")).toString(), QStringLiteral("done"));
            const QString output = outcome.value(QStringLiteral("output")).toString();
            const QMap<QString, QString> tags = tagsOf(output);
            const QJsonObject reported = outcome.value(QStringLiteral("loudness")).toObject();
            if (!carried) {
                QVERIFY(reported.isEmpty());
                QVERIFY2(!tags.contains(QStringLiteral("REPLAYGAIN_TRACK_GAIN")), qPrintable(output));
                QVERIFY(!tags.contains(QStringLiteral("R128_TRACK_GAIN")));
                continue;
            }
            const MeasuredLoudness measured = measureLoudness({output});
            QVERIFY2(std::isfinite(measured.integrated), qPrintable(output));
            // What the done line says is what the file measures.
            QVERIFY(std::abs(reported.value(QStringLiteral("integrated")).toDouble() - measured.integrated)
                    <= tolerance);
            QVERIFY(std::abs(reported.value(QStringLiteral("truePeak")).toDouble() - measured.truePeak)
                    <= peakTolerance + 1e-6);
            if (format == QLatin1String("opus")) {
                // Q7.8 dB relative to −23 LUFS, and no ReplayGain tags beside it.
                bool ok = false;
                const int q78 = tags.value(QStringLiteral("R128_TRACK_GAIN")).toInt(&ok);
                QVERIFY2(ok, qPrintable(tags.value(QStringLiteral("R128_TRACK_GAIN"))));
                QVERIFY2(std::abs(q78 / 256.0 - (-23.0 - measured.integrated)) <= tolerance,
                         qPrintable(QString::number(q78)));
                QVERIFY(!tags.contains(QStringLiteral("REPLAYGAIN_TRACK_GAIN")));
                continue;
            }
            const double gain = gainOf(tags.value(QStringLiteral("REPLAYGAIN_TRACK_GAIN")));
            QVERIFY2(std::abs(gain - (-18.0 - measured.integrated)) <= tolerance,
                     qPrintable(QStringLiteral("%1: %2 for %3 LUFS")
                                    .arg(output, tags.value(QStringLiteral("REPLAYGAIN_TRACK_GAIN")))
                                    .arg(measured.integrated)));
            const double peak = tags.value(QStringLiteral("REPLAYGAIN_TRACK_PEAK")).toDouble();
            QVERIFY(peak > 0);
            QVERIFY(std::abs(20 * std::log10(peak) - measured.truePeak) <= peakTolerance + 1e-6);
        }
        // The meter is a side branch and the copy keeps every packet: what the output decodes to
        // is what the same conversion without ReplayGain gives.
        if (carried) {
            const QString plain = m_dir.filePath(QStringLiteral("plain-%1").arg(format));
            run(cliProgram(),
                {QStringLiteral("convert"), QStringLiteral("-f"), format, QStringLiteral("-q"),
                 QStringLiteral("--flat"), QStringLiteral("-o"), plain, m_sources});
            const QString name =
                QStringLiteral("loud.") + QFileInfo(QDir(outputs).entryList(QDir::Files).first()).suffix();
            QCOMPARE(decoded(QDir(outputs).filePath(name)), decoded(QDir(plain).filePath(name)));
        }
        // No part file of either copy stays behind.
        const QStringList left = QDir(outputs).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 2);
    }

    // Album values: a library of two albums, each a folder of tones at different loudness, and a
    // folder holding an album file divided by its cue sheet beside a file of its own. Each output's
    // album gain is −18 LUFS less the loudness ffmpeg measures over its album's outputs played one
    // after another, its album peak the highest of its album's track peaks, and its track values
    // stay its own; each album has its own value.
    void albumValues_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("flac") << "flac";
        QTest::newRow("opus") << "opus";
    }

    void albumValues()
    {
        QFETCH(QString, format);
        const double tolerance = 0.1 + 1e-6;
        const QString library = m_dir.filePath(QStringLiteral("library"));
        if (!QFileInfo::exists(library)) {
            // About −27.1, −24.2 and −21.1 LUFS; then −21.1 and −15.9 LUFS.
            QVERIFY(makeTone(library + QStringLiteral("/one"), QStringLiteral("1.wav"), 0.5, 2));
            QVERIFY(makeTone(library + QStringLiteral("/one"), QStringLiteral("2.wav"), 0.7, 3));
            QVERIFY(makeTone(library + QStringLiteral("/one"), QStringLiteral("3.wav"), 1.0, 2));
            QVERIFY(makeTone(library + QStringLiteral("/two"), QStringLiteral("4.wav"), 1.0, 2));
            QVERIFY(makeTone(library + QStringLiteral("/two"), QStringLiteral("5.wav"), 1.8, 2));
            // Three tracks of 2 s at about −27.1, −21.1 and −16.0 LUFS, and −24.2 LUFS beside them.
            const QString live = library + QStringLiteral("/live");
            QVERIFY(!MediaFixtures(live)
                         .make(QStringLiteral("concert.wav"),
                               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                QStringLiteral("sine=f=1000:d=6"), QStringLiteral("-af"),
                                QStringLiteral("volume='if(lt(t,2),0.5,if(lt(t,4),1,1.8))':eval=frame"),
                                QStringLiteral("-ac"), QStringLiteral("2")})
                         .isEmpty());
            QFile cue(live + QStringLiteral("/concert.cue"));
            QVERIFY(cue.open(QIODevice::WriteOnly));
            cue.write("FILE \"concert.wav\" WAVE\n"
                      "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                      "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
                      "  TRACK 03 AUDIO\n    INDEX 01 00:04:00\n");
            cue.close();
            QVERIFY(makeTone(live, QStringLiteral("interview.wav"), 0.7, 2));
        }
        const QString outputs = m_dir.filePath(QStringLiteral("albums-%1").arg(format));
        QByteArray errors;
        const QByteArray printed =
            run(cliProgram(),
                {QStringLiteral("convert"), QStringLiteral("-f"), format, QStringLiteral("--replaygain"),
                 QStringLiteral("album"), QStringLiteral("--json"), QStringLiteral("-q"), QStringLiteral("-o"), outputs,
                 library},
                &errors);
        // One outcome line a file or track, each done.
        QMap<QString, QStringList> albums; // the album file, or the source folder → outputs
        const QList<QByteArray> lines = printed.trimmed().split('\n');
        QVERIFY2(lines.size() == 9, (printed + errors).constData());
        for (const QByteArray &line : lines) {
            const QJsonObject outcome = QJsonDocument::fromJson(line).object();
            QCOMPARE(outcome.value(QStringLiteral("status")).toString(), QStringLiteral("done"));
            const QString source = outcome.value(QStringLiteral("source")).toString();
            const qsizetype track = source.lastIndexOf(QLatin1Char('#'));
            albums[track >= 0 ? source.first(track) : QFileInfo(source).path()]
                << outcome.value(QStringLiteral("output")).toString();
        }
        QCOMPARE(albums.size(), 4);

        const bool opus = format == QLatin1String("opus");
        const QString albumKey = opus ? QStringLiteral("R128_ALBUM_GAIN") : QStringLiteral("REPLAYGAIN_ALBUM_GAIN");
        QSet<double> albumGains;
        for (const QStringList &files : std::as_const(albums)) {
            double albumGain = NAN;
            QSet<QString> albumTexts; // one value for the whole album
            const MeasuredLoudness together = measureLoudness(files);
            QVERIFY(std::isfinite(together.integrated));
            QStringList albumPeaks;
            double highestTrackPeak = 0;
            for (const QString &file : files) {
                const QMap<QString, QString> tags = tagsOf(file);
                const MeasuredLoudness own = measureLoudness({file});
                albumTexts << tags.value(albumKey);
                if (opus) {
                    bool ok = false;
                    albumGain = tags.value(albumKey).toInt(&ok) / 256.0;
                    QVERIFY2(ok, qPrintable(tags.value(albumKey)));
                    QVERIFY2(std::abs(albumGain - (-23.0 - together.integrated)) <= tolerance,
                             qPrintable(QStringLiteral("%1: %2 for %3 LUFS")
                                            .arg(file, tags.value(albumKey))
                                            .arg(together.integrated)));
                    QVERIFY(std::abs(tags.value(QStringLiteral("R128_TRACK_GAIN")).toInt() / 256.0
                                     - (-23.0 - own.integrated))
                            <= tolerance);
                    QVERIFY(!tags.contains(QStringLiteral("REPLAYGAIN_ALBUM_GAIN")));
                } else {
                    albumGain = gainOf(tags.value(albumKey));
                    QVERIFY2(std::abs(albumGain - (-18.0 - together.integrated)) <= tolerance,
                             qPrintable(QStringLiteral("%1: %2 for %3 LUFS")
                                            .arg(file, tags.value(albumKey))
                                            .arg(together.integrated)));
                    QVERIFY(
                        std::abs(gainOf(tags.value(QStringLiteral("REPLAYGAIN_TRACK_GAIN"))) - (-18.0 - own.integrated))
                        <= tolerance);
                    albumPeaks << tags.value(QStringLiteral("REPLAYGAIN_ALBUM_PEAK"));
                    highestTrackPeak =
                        std::max(highestTrackPeak, tags.value(QStringLiteral("REPLAYGAIN_TRACK_PEAK")).toDouble());
                }
            }
            QCOMPARE(albumTexts.size(), 1);
            albumGains << albumGain;
            if (!opus) {
                // One album peak, the highest of the album's track peaks.
                albumPeaks.removeDuplicates();
                QCOMPARE(albumPeaks.size(), 1);
                QCOMPARE(albumPeaks.first().toDouble(), highestTrackPeak);
            }
        }
        // Each album has a value of its own.
        QCOMPARE(albumGains.size(), albums.size());
        // No part file of the outputs or of their copies stays behind.
        QDirIterator written(outputs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int count = 0;
        for (; written.hasNext(); written.next())
            ++count;
        QCOMPARE(count, 9);
    }

    // A signal while a converted output waits for the rest of its album leaves nothing: no
    // output, no part file, no journal.
    void aSignalDuringTheHoldLeavesNothing()
    {
        const QString folder = m_dir.filePath(QStringLiteral("held"));
        QVERIFY(makeTone(folder + QStringLiteral("/album"), QStringLiteral("a.wav"), 1.0, 1));
        QVERIFY(makeTone(folder + QStringLiteral("/album"), QStringLiteral("b.wav"), 1.0, 20));
        // ffmpeg reads at real time: b converts for 20 s while a, done after one, waits for it.
        const QString tools = throttledTools(folder + QStringLiteral("/tools"), 1);
        QVERIFY(!tools.isEmpty());
        const QString outputs = folder + QStringLiteral("/out");
        const QString home = folder + QStringLiteral("/home");
        QProcess process;
        prepareCli(process,
                   {QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("flac"),
                    QStringLiteral("--replaygain"), QStringLiteral("album"), QStringLiteral("-j"), QStringLiteral("2"),
                    QStringLiteral("--ffmpeg"), tools, QStringLiteral("-q"), QStringLiteral("--flat"),
                    QStringLiteral("-o"), outputs, folder + QStringLiteral("/album")},
                   home);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        QVERIFY(process.waitForStarted());
        // a's conversion has ended and its part file stays; b's still runs.
        const auto held = [&] {
            const QStringList parts =
                QDir(outputs).entryList({QStringLiteral(".a.pelorin-part-*")}, QDir::Files | QDir::Hidden);
            const QStringList running = childCommands(process.processId());
            const auto reads = [&](const char *name) {
                return std::any_of(running.cbegin(), running.cend(),
                                   [&](const QString &command) { return command.contains(QLatin1String(name)); });
            };
            return parts.size() == 1 && !reads("/a.wav") && !reads(".a.pelorin-part-") && reads("/b.wav");
        };
        QTRY_VERIFY_WITH_TIMEOUT(held(), 15000);
        QVERIFY(QDir(outputs).entryList({QStringLiteral("a.flac")}, QDir::Files).isEmpty());
        ::kill(pid_t(process.processId()), SIGTERM);
        const CliOutcome outcome = collectCli(process, 30000);
        QVERIFY(outcome.finished);
        QVERIFY(outcome.exitCode != 0);
        QCOMPARE(QDir(outputs).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(QDir(home + QStringLiteral("/data/Pelorin/journal")).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliReplayGain)
#include "tst_clireplaygain.moc"
