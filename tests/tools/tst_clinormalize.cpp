// Loudness normalisation by pelorin-cli on real ffmpeg: tones of known loudness are converted
// with --normalize, and each output is measured apart from the conversion by ffmpeg's own
// EBU R128 meter. Two files of one call share an ffmpeg run, each with its own filters.
#include "CliRun.h"
#include "LoudnessMeter.h"
#include "MediaFixtures.h"
#include "TestProcesses.h"
#include "ThrottledTools.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>

namespace {

QByteArray errorsOf(const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    if (out)
        *out = process.readAllStandardOutput();
    return process.readAllStandardError();
}

// ffmpeg's ebur128 filter over the whole file.
MeasuredLoudness measure(const QString &path)
{
    return measureLoudness({path});
}

QString tagOf(const QString &path, const QString &key)
{
    QByteArray json;
    errorsOf(MediaFixtures::ffprobePath(),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
              QStringLiteral("format_tags:stream_tags"), QStringLiteral("-of"), QStringLiteral("json"), path},
             &json);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    QList<QJsonObject> holders{root.value(QStringLiteral("format")).toObject()};
    for (const QJsonValue &stream : root.value(QStringLiteral("streams")).toArray())
        holders << stream.toObject();
    for (const QJsonObject &holder : holders) {
        const QJsonObject tags = holder.value(QStringLiteral("tags")).toObject();
        for (auto it = tags.begin(); it != tags.end(); ++it)
            if (it.key().toUpper() == key)
                return it.value().toString();
    }
    return {};
}

// The done lines' outputs by source file name.
QMap<QString, QString> outputsOf(const CliOutcome &outcome)
{
    QMap<QString, QString> outputs;
    for (const QString &line : outcome.lines()) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        if (object.value(QStringLiteral("status")).toString() == QLatin1String("done"))
            outputs.insert(QFileInfo(object.value(QStringLiteral("source")).toString()).fileName(),
                           object.value(QStringLiteral("output")).toString());
    }
    return outputs;
}

// A stereo 1 kHz tone: ffmpeg's sine (−18 dBFS) measures −21.1 LUFS, moved by `gain` dB.
QStringList tone(double gain, const QString &extra = {})
{
    return {QStringLiteral("-f"),  QStringLiteral("lavfi"),
            QStringLiteral("-i"),  QStringLiteral("sine=f=1000:d=4"),
            QStringLiteral("-af"), QStringLiteral("volume=%1dB%2").arg(gain).arg(extra),
            QStringLiteral("-ac"), QStringLiteral("2")};
}

// The process whose parent is `parent` and whose command line holds `text`; 0 when none.
qint64 childWith(qint64 parent, const QString &text)
{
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
        if (command.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(command.readAll()).contains(text))
            return entry.toLongLong();
    }
    return 0;
}

} // namespace

class TestCliNormalize : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_tones; // −30 and −10 LUFS
    QString m_spiky; // −30 LUFS with clicks near full scale

    CliOutcome convert(const QStringList &options, const QString &path, const QString &outputs)
    {
        return runCli(QStringList{QStringLiteral("convert")} + options
                          + QStringList{QStringLiteral("--json"), QStringLiteral("-q"), QStringLiteral("--flat"),
                                        QStringLiteral("-o"), outputs, path},
                      m_dir.filePath(QStringLiteral("home")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!MediaFixtures::ffmpegPath().isEmpty());
        m_tones = m_dir.filePath(QStringLiteral("tones"));
        m_spiky = m_dir.filePath(QStringLiteral("spiky"));
        QVERIFY(QDir().mkpath(m_tones) && QDir().mkpath(m_spiky));
        MediaFixtures tones(m_tones);
        QVERIFY(!tones.make(QStringLiteral("quiet.wav"), tone(-8.9)).isEmpty());
        QVERIFY(!tones.make(QStringLiteral("loud.wav"), tone(11.1)).isEmpty());
        // The fixtures are what they claim, by the same meter the outputs are judged by.
        QVERIFY(std::abs(measure(QDir(m_tones).filePath(QStringLiteral("quiet.wav"))).integrated + 30) <= 0.2);
        QVERIFY(std::abs(measure(QDir(m_tones).filePath(QStringLiteral("loud.wav"))).integrated + 10) <= 0.2);
        MediaFixtures spiky(m_spiky);
        QVERIFY(!spiky
                     .make(QStringLiteral("clicks.wav"),
                           {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("aevalsrc=0.02*sin(2*PI*440*t)+0.9*gt(mod(t\\,1)\\,0.999):s=44100:d=6"),
                            QStringLiteral("-ac"), QStringLiteral("2")})
                     .isEmpty());
    }

    // Both tones in one call share an ffmpeg run (each input with its own loudnorm), and the
    // ReplayGain meter, after loudnorm in the graph, hears the normalised output.
    void reachesTheTarget_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("lossless");
        QTest::newRow("flac at -16") << "flac" << -16 << true;
        QTest::newRow("mp3 at -16") << "mp3" << -16 << false;
        QTest::newRow("ogg at -23") << "ogg" << -23 << false;
        QTest::newRow("wav at -14") << "wav" << -14 << true;
    }

    void reachesTheTarget()
    {
        QFETCH(QString, format);
        QFETCH(int, target);
        QFETCH(bool, lossless);
        const bool tagged = format != QLatin1String("wav");
        QStringList options{QStringLiteral("-f"),          format,
                            QStringLiteral("--normalize"), QString::number(target),
                            QStringLiteral("-j"),          QStringLiteral("1")};
        if (tagged)
            options << QStringLiteral("--replaygain") << QStringLiteral("track");
        const CliOutcome outcome = convert(options, m_tones, m_dir.filePath(QStringLiteral("out-") + format));
        QVERIFY2(outcome.finished && outcome.exitCode == 0, outcome.err.constData());
        QCOMPARE(outcome.err.contains("not bit-identical"), lossless);
        const QMap<QString, QString> outputs = outputsOf(outcome);
        QCOMPARE(outputs.size(), 2);
        for (const QString &output : outputs) {
            const MeasuredLoudness measured = measure(output);
            QVERIFY2(std::abs(measured.integrated - target) <= 0.5,
                     qPrintable(QStringLiteral("%1: %2 LUFS").arg(output).arg(measured.integrated)));
            QVERIFY2(measured.truePeak <= -1 + 0.1, qPrintable(QString::number(measured.truePeak)));
            if (!tagged)
                continue;
            // The values describe the normalised output, not its source.
            const QString gain = tagOf(output, QStringLiteral("REPLAYGAIN_TRACK_GAIN"));
            QVERIFY2(std::abs(gain.chopped(3).toDouble() - (-18 - measured.integrated)) <= 0.11, qPrintable(gain));
        }
    }

    // One gain for the folder: the tones stay 20 LU apart, and together they reach the target,
    // which the album's ReplayGain values, measured after the gain, say too.
    void albumKeepsRelativeLevels()
    {
        const CliOutcome outcome =
            convert({QStringLiteral("-f"), QStringLiteral("flac"), QStringLiteral("--normalize"), QStringLiteral("-16"),
                     QStringLiteral("--normalize-album"), QStringLiteral("--replaygain"), QStringLiteral("album")},
                    m_tones, m_dir.filePath(QStringLiteral("album")));
        QVERIFY2(outcome.finished && outcome.exitCode == 0, outcome.err.constData());
        const QMap<QString, QString> outputs = outputsOf(outcome);
        QCOMPARE(outputs.size(), 2);
        const MeasuredLoudness loud = measure(outputs.value(QStringLiteral("loud.wav")));
        const MeasuredLoudness quiet = measure(outputs.value(QStringLiteral("quiet.wav")));
        QVERIFY2(std::abs((loud.integrated - quiet.integrated) - 20) <= 0.2,
                 qPrintable(QStringLiteral("%1 and %2").arg(loud.integrated).arg(quiet.integrated)));
        // Equal lengths: the album's loudness is the mean of the two energies.
        const double album =
            10 * std::log10((std::pow(10, loud.integrated / 10) + std::pow(10, quiet.integrated / 10)) / 2);
        QVERIFY2(std::abs(album + 16) <= 0.5, qPrintable(QString::number(album)));
        QVERIFY(loud.truePeak <= -1 + 0.1);
        for (const QString &output : outputs) {
            const QString gain = tagOf(output, QStringLiteral("REPLAYGAIN_ALBUM_GAIN"));
            QVERIFY2(std::abs(gain.chopped(3).toDouble() - (-18 - album)) <= 0.11, qPrintable(gain));
        }
    }

    // Raising the quiet tone with its clicks to the target by one gain would clip them:
    // loudnorm works dynamically, and the batch says so.
    void saysWhenItIsNotLinear()
    {
        const CliOutcome outcome =
            convert({QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("--normalize"), QStringLiteral("-14")},
                    m_spiky, m_dir.filePath(QStringLiteral("spiky-out")));
        QVERIFY2(outcome.finished && outcome.exitCode == 0, outcome.err.constData());
        QVERIFY2(outcome.err.contains("normalized it dynamically"), outcome.err.constData());
        QVERIFY2(outcome.err.contains("past \u22121.0 dBTP"), outcome.err.constData());
        const MeasuredLoudness measured = measure(outputsOf(outcome).value(QStringLiteral("clicks.wav")));
        QVERIFY2(std::abs(measured.integrated + 14) <= 0.5, qPrintable(QString::number(measured.integrated)));
        QVERIFY2(measured.truePeak <= -1 + 0.1, qPrintable(QString::number(measured.truePeak)));
    }

    // A rerun that skips what was converted before measures nothing: measuring costs more than
    // the conversion itself. ffmpeg runs through a wrapper that writes down each command.
    void skippedFilesAreNotMeasured()
    {
        const QString outputs = m_dir.filePath(QStringLiteral("skipped"));
        const QStringList options{QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("--normalize"),
                                  QStringLiteral("-16")};
        QCOMPARE(convert(options, m_tones, outputs).exitCode, 0);

        const QString tools = m_dir.filePath(QStringLiteral("tools"));
        const QString log = m_dir.filePath(QStringLiteral("commands.log"));
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(writeExecutable(tools + QStringLiteral("/ffmpeg"),
                                QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\nexec '%2' \"$@\"\n")
                                    .arg(log, MediaFixtures::ffmpegPath())
                                    .toUtf8()));
        QVERIFY(QFile::link(MediaFixtures::ffprobePath(), tools + QStringLiteral("/ffprobe")));
        const CliOutcome again =
            convert(options + QStringList{QStringLiteral("--skip-existing"), QStringLiteral("--ffmpeg"), tools},
                    m_tones, outputs);
        QVERIFY2(again.finished && again.exitCode == 0, again.err.constData());
        QCOMPARE(again.lines().filter(QStringLiteral("\"skipped\"")).size(), 2);
        QFile commands(log);
        const QByteArray run = commands.open(QIODevice::ReadOnly) ? commands.readAll() : QByteArray();
        QVERIFY2(!run.contains("loudnorm@measure"), run.constData());
    }

    // A signal while a source is being measured stops the measuring ffmpeg too: nothing keeps
    // running, nothing is written.
    void stopWhileMeasuring()
    {
        const QString folder = m_dir.filePath(QStringLiteral("long"));
        MediaFixtures fixtures(folder + QStringLiteral("/source"));
        QVERIFY(!fixtures
                     .make(QStringLiteral("long.wav"),
                           tone(0).replaceInStrings(QStringLiteral("d=4"), QStringLiteral("d=30")))
                     .isEmpty());
        // ffmpeg reads at real time: the measuring pass takes 30 s.
        const QString tools = throttledTools(folder + QStringLiteral("/tools"), 1);
        QVERIFY(!tools.isEmpty());
        const QString outputs = folder + QStringLiteral("/out");
        QProcess process;
        prepareCli(process,
                   {QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("mp3"),
                    QStringLiteral("--normalize"), QStringLiteral("-16"), QStringLiteral("--ffmpeg"), tools,
                    QStringLiteral("-q"), QStringLiteral("-o"), outputs, folder + QStringLiteral("/source")},
                   folder + QStringLiteral("/home"));
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        QVERIFY(process.waitForStarted());
        qint64 measuring = 0;
        QTRY_VERIFY_WITH_TIMEOUT((measuring = childWith(process.processId(), QStringLiteral("loudnorm@measure"))) != 0,
                                 15000);
        ::kill(pid_t(process.processId()), SIGTERM);
        const CliOutcome outcome = collectCli(process, 30000);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 130);
        QTRY_VERIFY_WITH_TIMEOUT(!isAlive(measuring), 5000);
        QCOMPARE(QDir(outputs).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void refusesWhatCannotBeNormalized_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("message");
        const auto row = [](const char *name, const char *options, const char *message) {
            QTest::newRow(name) << QString::fromUtf8(options) << QString::fromUtf8(message);
        };
        row("stream copy", "-f mkv -p copy --normalize -16",
            "--normalize cannot go with -p copy: a stream copy keeps the audio as it is");
        row("video format", "-f mp4 --normalize -16", "--normalize applies to audio formats; mp4 is a video format");
        row("other target", "-f mp3 --normalize -15",
            "invalid value \"-15\" for --normalize (valid: -14, -16, -18, -23 (LUFS), off)");
        row("not a number", "-f mp3 --normalize loud", "invalid value \"loud\" for --normalize");
        row("no value", "-f mp3 --normalize", "option --normalize needs a value");
        row("album alone", "-f mp3 --normalize-album", "--normalize-album goes with --normalize LUFS");
    }

    void refusesWhatCannotBeNormalized()
    {
        QFETCH(QString, options);
        QFETCH(QString, message);
        const QString outputs = m_dir.filePath(QStringLiteral("refused"));
        // Paths come first: "--normalize" without a value must be the last argument.
        const CliOutcome outcome = runCli(QStringList{QStringLiteral("convert"), QStringLiteral("-o"), outputs, m_tones}
                                              + options.split(QLatin1Char(' ')),
                                          m_dir.filePath(QStringLiteral("home")));
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(message.toUtf8()), outcome.err.constData());
        QVERIFY(outcome.err.contains("Usage:"));
        QVERIFY(!QFileInfo::exists(outputs));
    }
};

QTEST_GUILESS_MAIN(TestCliNormalize)
#include "tst_clinormalize.moc"
