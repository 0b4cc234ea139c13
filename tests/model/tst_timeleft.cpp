#include "ModelFixture.h"
#include "model/BatchProgress.h"

#include "MediaFixtures.h"
#include "TestHelpers.h"
#include "ThrottledTools.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

// Real time the batch's ffmpeg may take per second of media: it reads its input at this pace, so
// the estimate is compared with a remaining time that the test itself sets.
constexpr double readRate = 5;

} // namespace

// The batch's time left, against the time the batch really took, on real ffmpeg.
class TestTimeLeft : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

private Q_SLOTS:
    // Video clips of different lengths and a long recording without video, which fails as the
    // batch starts: its minutes are no work to wait for. From the first tenth of the batch on,
    // the time left is within a quarter of the real one. Small clips keep the encoder well ahead
    // of the input's pace even on a loaded machine.
    void theEstimateFollowsTheRealTimeLeft()
    {
        MediaFixtures media(m_root.filePath(QStringLiteral("media")));
        QList<QUrl> files;
        for (const double seconds : {12.0, 6.0, 18.0, 9.0, 15.0})
            files << QUrl::fromLocalFile(
                media.testsrcMp4(QStringLiteral("clip%1.mp4").arg(seconds), 192, 108, seconds));
        files.insert(1, QUrl::fromLocalFile(media.toneWav(QStringLiteral("long recording.wav"), 300, 8000, 1)));
        for (const QUrl &file : std::as_const(files))
            QVERIFY(QFileInfo::exists(file.toLocalFile()));

        const QString tools = throttledTools(m_root.filePath(QStringLiteral("tools")), readRate);
        QVERIFY(!tools.isEmpty());
        ModelFixture fixture([&tools](Preferences &preferences) {
            preferences.setCustomFFmpegPath(tools);
            preferences.setFormat(OutputFormat::mp4);
            preferences.setMaxConcurrentJobs(1);
        });
        AppModel &model = *fixture.model;
        QVERIFY(QTest::qWaitFor([&] { return model.tools().has_value(); }, 30000));
        model.add(files);
        QVERIFY(QTest::qWaitFor([&] { return model.items().size() == files.size() && model.isAnalysisIdle(); }, 60000));

        struct Sample
        {
            double at;
            std::optional<double> left;
        };
        QList<Sample> samples;
        QElapsedTimer clock;
        model.start();
        clock.start();
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, &sampler, [&] {
            samples.append({double(clock.elapsed()) / 1000, model.secondsLeft()});
        });
        sampler.start(100);
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 300000));
        sampler.stop();
        const double total = double(clock.elapsed()) / 1000;

        int failed = 0;
        for (const auto &item : model.items())
            failed += item->status().is(ConversionStatus::failed);
        QCOMPARE(failed, 1);
        QVERIFY2(total > 4, qPrintable(QString::number(total)));

        QList<double> errors;
        QStringList told;
        for (const Sample &sample : std::as_const(samples)) {
            const double real = total - sample.at;
            // Nothing is told before the first seconds give a pace.
            if (sample.at < BatchProgress::secondsBeforeAPace - 0.2)
                QVERIFY2(!sample.left, qPrintable(QString::number(sample.at)));
            // From the first tenth on; the last second is a matter of frames.
            if (sample.at < total / 10 || real < 1 || !sample.left)
                continue;
            // The long recording failed at once: its five minutes are never waited for.
            QVERIFY2(*sample.left < 2 * total, qPrintable(QString::number(*sample.left)));
            errors << std::abs(*sample.left - real) / real;
            told << QStringLiteral("%1/%2").arg(*sample.left, 0, 'f', 1).arg(real, 0, 'f', 1);
        }
        QVERIFY(errors.size() >= 5);
        std::sort(errors.begin(), errors.end());
        const double median = errors.at(errors.size() / 2);
        qInfo("batch of %.1f s, %d estimates, median error %.0f %%", total, int(errors.size()), median * 100);
        // The pace is the machine's: another program taking the processors for a while makes any
        // estimate from the past wrong for that while, so the typical estimate is what is held.
        QVERIFY2(median <= 0.25, qPrintable(told.join(QStringLiteral(" "))));
    }
};

QTEST_GUILESS_MAIN(TestTimeLeft)
#include "tst_timeleft.moc"
