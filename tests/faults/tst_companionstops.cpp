// A stop while the companion files of a batch are being copied: the window's Stop, quitting and
// a signal to pelorin-cli each end a large copy at once, and neither its part file nor a
// partial companion stays. The conversions done before stay.
#include "ModelFixture.h"

#include "CliRun.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The first two act on an AppModel inside the test process; signal goes to a separate pelorin-cli
// process.
enum class Stop { windowStop, quit, signal };

// The companion's part file is there: its copy is under way.
bool copyingCover(const QString &out)
{
    // The name is checked so that a part file belonging to anything but the cover does not count
    // as the copy having begun.
    for (const QString &part : partFilesUnder(out))
        if (QFileInfo(part).fileName().startsWith(QLatin1String(".cover.")))
            return true;
    return false;
}

} // namespace

// Lets Stop be a test column; the macro specializes a Qt template, so it has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Stop)

class TestCompanionStops : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Made once in initTestCase() and copied into each case's folder by album().
    QString m_tone;
    // Numbers the case folders, so that no row finds the output of an earlier one.
    int m_cases = 0;

    // A folder with a short tone and a 2 GiB cover beside it: a sparse file, so it costs no
    // disk, but its copy writes every byte and lasts seconds.
    QString album()
    {
        // The first call gives case1/album; the test puts its output and home folders beside it,
        // in case1.
        const QString folder = m_root.filePath(QStringLiteral("case%1/album").arg(++m_cases));
        QDir().mkpath(folder);
        if (!QFile::copy(m_tone, folder + QStringLiteral("/tone.wav")))
            return {};
        QFile cover(folder + QStringLiteral("/cover.jpg"));
        // 2 << 30 is 2147483648, one more than a 32-bit int can hold, hence the qint64. An empty
        // return tells the caller that the setup failed.
        if (!cover.open(QIODevice::WriteOnly) || !cover.resize(qint64(2) << 30))
            return {};
        return folder;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test function, so a missing program shows up once
        // and not as a timeout in each signal row.
        QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_tone = fixtures.toneWav(QStringLiteral("tone.wav"), 0.3);
        QVERIFY(!m_tone.isEmpty());
    }

    void stopEndsACompanionCopy_data()
    {
        QTest::addColumn<Stop>("stop");
        QTest::addColumn<int>("signalNumber");
        // The 0 is a filler: signalNumber is read only in the signal branch.
        QTest::newRow("the window's Stop") << Stop::windowStop << 0;
        QTest::newRow("quitting") << Stop::quit << 0;
        QTest::newRow("pelorin-cli, SIGINT") << Stop::signal << int(SIGINT);
        QTest::newRow("pelorin-cli, SIGTERM") << Stop::signal << int(SIGTERM);
        QTest::newRow("pelorin-cli, SIGHUP") << Stop::signal << int(SIGHUP);
    }
    // Waits until the cover's part file shows, stops the run in the row's way, then checks what is
    // left on disk. By that point the tone must already be converted, since each branch expects it
    // to be reported as done.
    void stopEndsACompanionCopy()
    {
        QFETCH(Stop, stop);
        QFETCH(int, signalNumber);
        const QString folder = album();
        QVERIFY(!folder.isEmpty());
        const QString out = QFileInfo(folder).path() + QStringLiteral("/out");
        const QString converted = out + QStringLiteral("/album/tone.mp3");
        const QString cover = out + QStringLiteral("/album/cover.jpg");
        QElapsedTimer clock;

        if (stop == Stop::signal) {
            const QString home = QFileInfo(folder).path() + QStringLiteral("/home");
            QProcess process;
            prepareCli(process,
                       {QStringLiteral("convert"), QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("-o"),
                        out, QStringLiteral("--quiet"), folder},
                       home);
            process.setStandardInputFile(QProcess::nullDevice());
            process.start();
            QVERIFY(process.waitForStarted());
            // Signalling before the part file shows could hit the conversion instead, and the line
            // expected for the tone would be missing.
            QVERIFY(QTest::qWaitFor([&] { return copyingCover(out); }, 30000));
            clock.start();
            ::kill(pid_t(process.processId()), signalNumber);
            const CliOutcome outcome = collectCli(process, 10000);
            // A failed QVERIFY2 returns from the function at once, so a child that is still
            // running is killed and reaped first.
            if (!outcome.finished) {
                process.kill();
                process.waitForFinished();
            }
            QVERIFY2(outcome.finished, "the copy held the signal back");
            // 130 is 128 + 2, the shell's convention for SIGINT, but it is expected for SIGTERM
            // and SIGHUP as well.
            QCOMPARE(outcome.exitCode, 130);
            // Exactly one line is allowed: the finished tone with source and target, and nothing
            // about the cover.
            QCOMPARE(outcome.lines(), QStringList{QStringLiteral("done\t%1/tone.wav\t%2").arg(folder, converted)});
            QCOMPARE(filesUnder(home + QStringLiteral("/data/Pelorin/journal")), QStringList());
        } else {
            ModelFixture f([&](Preferences &p) {
                p.setFormat(OutputFormat::mp3);
                p.setOutputLocation(OutputLocation::customFolder);
                p.setOutputFolderPath(out);
                p.setPreserveFolderStructure(true);
                p.setCopyCompanionFiles(true);
                p.setPlaySoundWhenDone(false);
            });
            AppModel &model = *f.model;
            model.add({QUrl::fromLocalFile(folder)});
            // Idle alone could also be true before the analysis has begun, so the list must have
            // items too.
            QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && !model.items().isEmpty(); }, 30000));
            model.start();
            QVERIFY(QTest::qWaitFor([&] { return copyingCover(out); }, 30000));
            clock.start();
            if (stop == Stop::quit) {
                // No wait follows, so the checks below require the copy to have ended and its part
                // file to be gone when this call returns.
                model.cancelAllForTermination();
            } else {
                // The stop may finish later; qWaitFor keeps the event loop running until the model
                // is neither converting nor stopping.
                model.stop();
                QVERIFY(QTest::qWaitFor([&] { return !model.isConverting() && !model.isStopping(); }, 10000));
                QVERIFY(model.batchNotes().isEmpty());
            }
            QVERIFY(model.items().first()->status().is(ConversionStatus::done));
            QCOMPARE(partFilesUnder(out), QStringList());
            // Destroys the model before its journal folder is checked; the reference model must
            // not be used after this.
            f.model.reset();
            QCOMPARE(filesUnder(f.journalDirectory()), QStringList());
        }
        // The time is only logged. The limits that can fail the test are the 10-second waits in
        // the signal and window branches.
        qInfo("stopped %lld ms after the copy began to show", clock.elapsed());
        QCOMPARE(partFilesUnder(out), QStringList());
        QVERIFY2(!QFileInfo::exists(cover), "the companion was copied after all");
        // Lists the whole output tree, so a leftover under any other name that filesUnder()
        // reports would fail here too.
        QCOMPARE(filesUnder(out), QStringList{QStringLiteral("album/tone.mp3")});
    }
};

QTEST_GUILESS_MAIN(TestCompanionStops)
#include "tst_companionstops.moc"
