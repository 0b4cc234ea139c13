// The batch scheduler over a runner that starts nothing: slots, order, outcomes, stop, retry,
// progress, the end of a batch and quitting. Conversions are scripted by the test.
#include "FakeToolRunner.h"
#include "FakeWaitClock.h"
#include "ffmpeg/ReplayGain.h"
#include "model/BatchScheduler.h"
#include "model/ItemList.h"
#include "model/ToolState.h"
#include "platform/fakes/FakePlatformServices.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include "MediaInfoBuilders.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

namespace {

using Item = BatchScheduler::Item;

QStringList statuses(const QList<Item> &items)
{
    static const char *const names[] = {"probing", "ready", "waiting", "converting", "done", "failed", "cancelled"};
    QStringList list;
    for (const Item &item : items)
        list << QString::fromLatin1(names[item->status().kind()]);
    return list;
}

} // namespace

class TestBatchScheduler : public QObject
{
    Q_OBJECT

    // A scheduler over a private list, preferences (MP3, two slots), fake services and tools
    // that are found and ready; every file gets a run of its own unless `maxGroupSize` allows
    // runs of several.
    struct Fixture
    {
        QTemporaryDir home;
        std::unique_ptr<QSettings> store = SettingsFile::open(home.filePath(str("Pelorin.json")));
        Preferences preferences{store.get(), 4};
        FakePlatformServices fakes;
        FakeToolRunner runner;
        ItemList list;
        ToolState tools{runner, {QString(), QStringList()}};
        std::unique_ptr<BatchScheduler> scheduler;

        explicit Fixture(const std::function<void(Preferences &)> &prepare = {}, int maxGroupSize = 1,
                         std::chrono::milliseconds groupWait = {},
                         std::shared_ptr<RunGrouping::WaitClock> groupWaitClock = {})
        {
            preferences.setFormat(OutputFormat::mp3);
            preferences.setMaxConcurrentJobs(2);
            if (prepare)
                prepare(preferences);
            tools.refresh(makeToolFolder(home.filePath(str("tools"))));
            BatchScheduler::Options options;
            options.platform = fakes.services();
            options.journalDirectory = home.filePath(str("journal"));
            options.terminationWait = std::chrono::milliseconds(300);
            options.maxGroupSize = maxGroupSize;
            options.groupWait = groupWait;
            options.groupWaitClock = std::move(groupWaitClock);
            scheduler = std::make_unique<BatchScheduler>(list, preferences, tools, runner, options);
            // As the model wires them: a batch waits for the tools' details.
            QObject::connect(&tools, &ToolState::detailsRead, scheduler.get(), &BatchScheduler::launchNext);
        }

        ~Fixture()
        {
            // Conversions still open end without a scheduler to launch more.
            scheduler.reset();
        }

        // An analysed item of `seconds` for a file in the fixture's folder.
        Item add(const QString &name, double seconds = 1)
        {
            const QList<Item> added = list.append({{QUrl::fromLocalFile(home.filePath(name)), std::nullopt}});
            const Item &item = added.first();
            MediaInfo info = audioFile("pcm_s16le", 44100, 16);
            info.duration = seconds;
            item->setInfo(info);
            item->setStatus(ConversionStatus::ready);
            return item;
        }

        // The conversion of the item's output name, the latest one.
        std::shared_ptr<FakeConversion> conversionOf(const Item &item) const
        {
            const QString stem = QFileInfo(item->url().toLocalFile()).completeBaseName();
            for (auto it = runner.conversions().crbegin(); it != runner.conversions().crend(); ++it)
                if (QFileInfo((*it)->outputPath()).fileName().startsWith(QLatin1Char('.') + stem + QLatin1Char('.')))
                    return *it;
            return nullptr;
        }

        // The latest run that reads the item's file.
        std::shared_ptr<FakeConversion> runOf(const Item &item) const
        {
            for (auto it = runner.conversions().crbegin(); it != runner.conversions().crend(); ++it)
                if ((*it)->inputs().contains(item->url().toLocalFile()))
                    return *it;
            return nullptr;
        }

        // The names of the files each run reads, in the order the runs started: "a+b", "c".
        QStringList runs() const
        {
            QStringList runs;
            for (const auto &conversion : runner.conversions()) {
                QStringList names;
                for (const QString &input : conversion->inputs())
                    names << QFileInfo(input).completeBaseName();
                runs << names.join(QLatin1Char('+'));
            }
            return runs;
        }

        // The copy that adds ReplayGain values to the item's part file, the latest one.
        std::shared_ptr<FakeConversion> copyOf(const Item &item) const
        {
            const std::shared_ptr<FakeConversion> last = conversionOf(item);
            return last && last->outputPath().contains(QLatin1String("-gain.")) ? last : nullptr;
        }

        QStringList partFiles() const
        {
            QStringList parts;
            for (const QString &file : filesUnder(home.path()))
                if (file.contains(QLatin1String(".pelorin-part-")))
                    parts << file;
            return parts;
        }
    };

private Q_SLOTS:
    // With skipping on, a file counts as converted only when its plain output name or one of
    // its numbered names holds a complete output of the format (analysed: the format's kind of
    // file, as long as the source) at least as new as the source; it is then done at once with
    // that file. Otherwise it converts under the next free name.
    void alreadyConvertedIsDoneWithoutAConversion_data()
    {
        QTest::addColumn<QStringList>("outputs"); // "name:what": good, short, wav, unreadable; "old" first: older
        QTest::addColumn<QString>("skippedWith"); // empty: converted
        QTest::addColumn<QString>("convertedTo");
        QTest::addColumn<int>("analyses");
        QTest::newRow("complete output at the plain name") << strings({"a.mp3:good"}) << str("a.mp3") << QString() << 1;
        QTest::newRow("a file that is no media at the plain name")
            << strings({"a.mp3:unreadable"}) << QString() << str("a (1).mp3") << 1;
        QTest::newRow("an output shorter than the source (another file's)")
            << strings({"a.mp3:short"}) << QString() << str("a (1).mp3") << 1;
        QTest::newRow("another kind of file under the name")
            << strings({"a.mp3:wav"}) << QString() << str("a (1).mp3") << 1;
        QTest::newRow("older than the source: not even analysed")
            << strings({"a.mp3:oldgood"}) << QString() << str("a (1).mp3") << 0;
        QTest::newRow("the edited source's output at a numbered name")
            << strings({"a.mp3:oldgood", "a (1).mp3:good"}) << str("a (1).mp3") << QString() << 1;
        QTest::newRow("numbered names end at the first free number")
            << strings({"a.mp3:unreadable", "a (2).mp3:good"}) << QString() << str("a (1).mp3") << 1;
    }
    void alreadyConvertedIsDoneWithoutAConversion()
    {
        QFETCH(QStringList, outputs);
        QFETCH(QString, skippedWith);
        QFETCH(QString, convertedTo);
        QFETCH(int, analyses);
        Fixture f([](Preferences &preferences) { preferences.setSkipAlreadyConverted(true); });
        const QDateTime then = QDateTime::currentDateTime().addSecs(-600);
        for (const char *name : {"a.wav", "b.wav"}) {
            QFile source(f.home.filePath(str(name)));
            QVERIFY(source.open(QIODevice::WriteOnly));
            QVERIFY(source.setFileTime(then, QFileDevice::FileModificationTime));
        }
        QHash<QString, QString> kinds;
        for (const QString &output : std::as_const(outputs)) {
            const QString name = output.section(QLatin1Char(':'), 0, 0);
            QString kind = output.section(QLatin1Char(':'), 1);
            QFile file(f.home.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("seven b") == 7 && file.flush());
            if (kind.startsWith(QLatin1String("old"))) {
                QVERIFY(file.setFileTime(then.addSecs(-60), QFileDevice::FileModificationTime));
                kind.remove(0, 3);
            }
            kinds.insert(f.home.filePath(name), kind);
        }
        f.runner.probeAnswer = [&kinds](const QUrl &file) -> std::expected<MediaInfo, ProbeFailure> {
            const QString kind = kinds.value(file.toLocalFile());
            if (kind == QLatin1String("unreadable"))
                return std::unexpected(ProbeFailure{ProbeError::unreadable(str("Invalid data"))});
            MediaInfo info = audioFile(kind == QLatin1String("wav") ? "pcm_s16le" : "mp3", 44100, 16);
            info.container = kind == QLatin1String("wav") ? str("wav") : str("mp3");
            info.duration = kind == QLatin1String("short") ? 0.5 : 1.02;
            return info;
        };
        const Item a = f.add(str("a.wav"));
        const Item b = f.add(str("b.wav"));
        QSignalSpy finished(f.scheduler.get(), &BatchScheduler::itemFinished);
        f.scheduler->start();
        QTRY_VERIFY(f.conversionOf(b));
        if (!skippedWith.isEmpty()) {
            QTRY_COMPARE(finished.size(), 1);
            QVERIFY(a->status().isAlreadyConverted());
            QCOMPARE(a->outputURL(), QUrl::fromLocalFile(f.home.filePath(skippedWith)));
            QCOMPARE(a->outputSize(), std::optional<qint64>(7));
            QCOMPARE(f.runner.conversions().size(), 1);
        } else {
            QTRY_VERIFY(f.runOf(a));
            QCOMPARE(a->outputURL(), QUrl::fromLocalFile(f.home.filePath(convertedTo)));
            f.runOf(a)->succeed();
        }
        QCOMPARE(f.runner.probesStarted(), analyses);
        QVERIFY(b->status().is(ConversionStatus::converting));
        f.conversionOf(b)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QVERIFY(b->status().is(ConversionStatus::done) && !b->status().isAlreadyConverted());
        QCOMPARE(a->status().isAlreadyConverted(), !skippedWith.isEmpty());
    }

    // ffmpeg's counts judge an output, except one past what a header's 32-bit sizes hold: that
    // one is read, and must read as long as the run reached.
    void anOutputPastFourGigabytesIsRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("small: the counts suffice") << qint64(9) << false;
        QTest::newRow("past a 32-bit size") << (qint64(1) << 32) << true;
    }
    void anOutputPastFourGigabytesIsRead()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        Fixture f;
        const Item a = f.add(str("a.wav"), 24360);
        f.scheduler->start();
        QTRY_VERIFY(f.conversionOf(a));
        const auto conversion = f.conversionOf(a);
        conversion->written.insert(0, {WrittenStream{str("audio"), size}});
        conversion->report(24360, 30.0);
        conversion->succeed();
        // Sparse: no disk holds it.
        QVERIFY(QFile::resize(conversion->outputPath(), size));
        QTRY_VERIFY(!f.scheduler->isConverting());
        QVERIFY(a->status().is(ConversionStatus::done));
        if (read) {
            QCOMPARE(f.runner.verifications.size(), 1);
            QCOMPARE(f.runner.verifications.first().second, std::optional<double>(24360));
        } else {
            QVERIFY(f.runner.verifications.isEmpty());
        }
    }

    // Five candidates and two slots: two run; each outcome launches the next in list order,
    // and the batch ends after the fifth with its sound, attention and everything released.
    void slotsFillInListOrder()
    {
        Fixture f;
        QList<Item> items;
        for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
            items << f.add(str(name));
        QSignalSpy finished(f.scheduler.get(), &BatchScheduler::itemFinished);
        QSignalSpy ended(f.scheduler.get(), &BatchScheduler::batchEnded);
        int mostJobs = 0;
        connect(f.scheduler.get(), &BatchScheduler::activityChanged, this,
                [&] { mostJobs = std::max(mostJobs, f.scheduler->runningJobs()); });
        f.scheduler->start();
        QVERIFY(f.scheduler->isConverting());
        QCOMPARE(f.fakes.activity->begunReasons(), strings({"Converting audio and video files"}));
        // Starts go one per pass of the event loop.
        QCOMPARE(f.scheduler->runningJobs(), 1);
        QTRY_COMPARE(f.scheduler->runningJobs(), 2);
        QCOMPARE(statuses(items), strings({"converting", "converting", "waiting", "waiting", "waiting"}));
        QCOMPARE(f.fakes.dockBadge->counts.last(), 5);

        for (const Item &item : std::as_const(items)) {
            QTRY_VERIFY(f.conversionOf(item));
            f.conversionOf(item)->succeed();
            QTRY_VERIFY(item->status().is(ConversionStatus::done));
        }
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(mostJobs, 2);
        QCOMPARE(finished.size(), 5);
        QCOMPARE(ended.size(), 1);
        QStringList outputs;
        for (const Item &item : std::as_const(items)) {
            QCOMPARE(item->progress(), 1.0);
            QCOMPARE(item->outputSize(), std::optional<qint64>(9));
            outputs << QFileInfo(item->outputURL()->toLocalFile()).fileName();
        }
        QCOMPARE(outputs, strings({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        QVERIFY(f.partFiles().isEmpty());
        QVERIFY(f.scheduler->outputs().claimed().isEmpty());
        QCOMPARE(f.scheduler->batchProgress(), 1.0);
        QCOMPARE(f.scheduler->batchFinishedCount(), 5);
        QCOMPARE(f.fakes.sounds->played, strings({"Glass"}));
        QCOMPARE(f.fakes.attention->requestCount, 1);
        QCOMPARE(f.fakes.activity->activeCount(), 0);
        QCOMPARE(f.fakes.dockBadge->counts.last(), 0);
        // The journal of part files went with the last of them.
        QVERIFY(filesUnder(f.home.filePath(str("journal"))).isEmpty());
    }

    // Raising the number of simultaneous conversions during a batch starts the waiting files at
    // once, without waiting for a running one to end.
    void aHigherLimitFillsTheFreeSlotsAtOnce()
    {
        Fixture f;
        QList<Item> items;
        for (const char *name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
            items << f.add(str(name));
        f.scheduler->start();
        QTRY_COMPARE(f.scheduler->runningJobs(), 2);
        f.preferences.setMaxConcurrentJobs(4);
        QTRY_COMPARE(f.scheduler->runningJobs(), 4);
        QCOMPARE(statuses(items), strings({"converting", "converting", "converting", "converting", "waiting"}));
        QVERIFY(std::none_of(f.runner.conversions().cbegin(), f.runner.conversions().cend(),
                             [](const auto &conversion) { return !conversion->isRunning(); }));
    }

    void candidates_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("canStart");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("everything done converts everything again")
            << strings({"done", "done"}) << true << strings({"converting", "converting"});
        QTest::newRow("done items stay when others can go")
            << strings({"done", "failed", "cancelled"}) << true << strings({"done", "converting", "converting"});
        QTest::newRow("a failed item without analysis never starts")
            << strings({"failed without info"}) << false << strings({"failed"});
    }
    void candidates()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, canStart);
        QFETCH(QStringList, after);
        Fixture f;
        QList<Item> items;
        for (const QString &state : std::as_const(before)) {
            Item item = f.add(QStringLiteral("%1.wav").arg(items.size()));
            if (state == u"done")
                item->setStatus(ConversionStatus::done);
            else if (state == u"cancelled")
                item->setStatus(ConversionStatus::cancelled);
            else if (state.startsWith(u"failed"))
                item->setStatus(ConversionStatus::failure(str("earlier")));
            if (state.endsWith(u"without info"))
                item->setInfo(std::nullopt);
            items << item;
        }
        QCOMPARE(f.scheduler->canStart(), canStart);
        f.scheduler->start();
        QCOMPARE(f.scheduler->isConverting(), canStart);
        QTRY_COMPARE(statuses(items), after);
    }

    void stopCancelsRunningAndReturnsWaiting()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); });
        const QList<Item> items{f.add(str("1.wav")), f.add(str("2.wav")), f.add(str("3.wav"))};
        f.scheduler->start();
        QCOMPARE(f.fakes.dockBadge->counts.last(), 3);
        QVERIFY(f.conversionOf(items.at(0)));
        f.conversionOf(items.at(0))->report(0.5, 2.5);
        QCOMPARE(items.at(0)->progress(), 0.5);
        QCOMPARE(items.at(0)->speed(), std::optional<double>(2.5));

        f.scheduler->stop();
        QVERIFY(!f.scheduler->isConverting());
        QCOMPARE(statuses(items), strings({"converting", "ready", "ready"}));
        QCOMPARE(f.fakes.dockBadge->counts.last(), 0);
        QTRY_COMPARE(f.scheduler->runningJobs(), 0);
        QVERIFY(items.at(0)->status().is(ConversionStatus::cancelled));
        QVERIFY(!items.at(0)->outputURL());
        QVERIFY(!items.at(0)->speed());
        QVERIFY(f.partFiles().isEmpty());
        QCOMPARE(f.runner.conversions().size(), 1);
        QVERIFY(f.fakes.sounds->played.isEmpty());
        QCOMPARE(f.fakes.attention->requestCount, 0);
        QCOMPARE(f.fakes.activity->activeCount(), 0);
    }

    // Stop returns at once, but until the last cancelled conversion has ended the batch is
    // stopping: nothing starts, so a new batch never runs beside the files still stopping.
    void stoppingLastsUntilTheLastJobEnds()
    {
        Fixture f;
        f.runner.stubbornConversions = true;
        const QList<Item> items{f.add(str("1.wav")), f.add(str("2.wav")), f.add(str("3.wav"))};
        QSignalSpy stopping(f.scheduler.get(), &BatchScheduler::isStoppingChanged);
        f.scheduler->start();
        QTRY_COMPARE(f.scheduler->runningJobs(), 2);

        f.scheduler->stop();
        QVERIFY(!f.scheduler->isConverting());
        QVERIFY(f.scheduler->isStopping());
        QVERIFY(!f.scheduler->canStart());
        f.scheduler->start();
        f.scheduler->retry(items.at(2));
        QVERIFY(!f.scheduler->isConverting());
        QCOMPARE(statuses(items), strings({"converting", "converting", "ready"}));

        f.conversionOf(items.at(0))->end(std::unexpected(FFmpegError::cancellation()));
        QTRY_VERIFY(items.at(0)->status().is(ConversionStatus::cancelled));
        QVERIFY(f.scheduler->isStopping());
        f.conversionOf(items.at(1))->end(std::unexpected(FFmpegError::cancellation()));
        QTRY_VERIFY(!f.scheduler->isStopping());
        QCOMPARE(statuses(items), strings({"cancelled", "cancelled", "ready"}));
        QVERIFY(f.scheduler->canStart());
        QCOMPARE(stopping.count(), 2);
        QCOMPARE(f.runner.conversions().size(), 2);
    }

    // Pause holds the running conversions and starts nothing new; resume lets them go on and
    // fills the slots again; Stop while paused continues them so that they can end.
    void pauseHoldsTheBatch()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); });
        const QList<Item> items{f.add(str("1.wav")), f.add(str("2.wav")), f.add(str("3.wav"))};
        f.scheduler->start();
        QTRY_VERIFY(f.conversionOf(items.at(0)));
        f.scheduler->pause();
        QVERIFY(f.scheduler->isPaused());
        QVERIFY(f.conversionOf(items.at(0))->isPaused());

        // What ends while paused keeps its outcome, but takes no next file.
        f.conversionOf(items.at(0))->succeed();
        QTRY_VERIFY(items.at(0)->status().is(ConversionStatus::done));
        QCoreApplication::processEvents();
        QCOMPARE(statuses(items), strings({"done", "waiting", "waiting"}));
        QVERIFY(f.scheduler->isConverting());
        QVERIFY(!f.scheduler->secondsLeft() || *f.scheduler->secondsLeft() >= 0);

        f.scheduler->resume();
        QVERIFY(!f.scheduler->isPaused());
        QTRY_VERIFY(f.conversionOf(items.at(1)));
        QVERIFY(!f.conversionOf(items.at(1))->isPaused());

        f.scheduler->pause();
        QVERIFY(f.conversionOf(items.at(1))->isPaused());
        f.scheduler->stop();
        QVERIFY(!f.scheduler->isPaused());
        QVERIFY(!f.conversionOf(items.at(1))->isPaused());
        QTRY_COMPARE(statuses(items), strings({"done", "cancelled", "ready"}));
        QVERIFY(!f.scheduler->isStopping());
        QCOMPARE(f.fakes.activity->activeCount(), 0);
    }

    // A failure keeps what there is to look at: the command that ran and the program's last
    // lines. A later start of the same item forgets them.
    void failureKeepsTheCommandAndTheOutput()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); });
        const Item item = f.add(str("1.wav"));
        f.scheduler->start();
        QTRY_VERIFY(f.conversionOf(item));
        const auto conversion = f.conversionOf(item);
        conversion->output = str("Input #0\nError while decoding stream");
        conversion->fail(str("Error while decoding stream"));
        QTRY_VERIFY(item->status().is(ConversionStatus::failed));
        QVERIFY(item->failureDetails());
        QCOMPARE(item->failureDetails()->output, conversion->output);
        QCOMPARE(item->failureDetails()->command.first(), conversion->ffmpeg.toLocalFile());
        QCOMPARE(item->failureDetails()->command.mid(1), conversion->arguments);

        QTRY_VERIFY(!f.scheduler->isConverting());
        f.scheduler->retry(item);
        QVERIFY(!item->failureDetails());
    }

    // Convert Selected: only the chosen items form the batch; the rest stay as they were.
    void startOnlyTheChosen()
    {
        Fixture f;
        const QList<Item> items{f.add(str("1.wav")), f.add(str("2.wav")), f.add(str("3.wav"))};
        QVERIFY(!f.scheduler->canStart(QSet<QUuid>{}));
        QVERIFY(f.scheduler->canStart({items.at(1)->id()}));
        f.scheduler->start({items.at(1)->id(), items.at(2)->id()});
        QCOMPARE(f.scheduler->batch(), (QList<Item>{items.at(1), items.at(2)}));
        QTRY_COMPARE(statuses(items), strings({"ready", "converting", "converting"}));
        QVERIFY(!f.scheduler->canStart({items.at(0)->id()}));
    }

    void soundAtTheEnd_data()
    {
        QTest::addColumn<bool>("oneFails");
        QTest::addColumn<bool>("oneCancelled");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QStringList>("played");
        QTest::newRow("all done") << false << false << true << strings({"Glass"});
        QTest::newRow("one failed") << true << false << true << strings({"Basso"});
        QTest::newRow("a cancellation is no failure") << false << true << true << strings({"Glass"});
        QTest::newRow("sound off") << true << false << false << QStringList();
    }
    void soundAtTheEnd()
    {
        QFETCH(bool, oneFails);
        QFETCH(bool, oneCancelled);
        QFETCH(bool, sound);
        QFETCH(QStringList, played);
        Fixture f([&](Preferences &p) { p.setPlaySoundWhenDone(sound); });
        const Item first = f.add(str("first.wav"));
        const Item second = f.add(str("second.wav"));
        f.scheduler->start();
        QTRY_COMPARE(f.scheduler->runningJobs(), 2);
        f.conversionOf(first)->succeed();
        if (oneFails)
            f.conversionOf(second)->fail(str("Conversion failed (exit code 1)"));
        else if (oneCancelled)
            f.conversionOf(second)->cancel();
        else
            f.conversionOf(second)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        if (oneFails)
            QCOMPARE(second->status(), ConversionStatus::failure(str("Conversion failed (exit code 1)")));
        QCOMPARE(f.fakes.sounds->played, played);
        QCOMPARE(f.fakes.attention->requestCount, 1);
        QVERIFY(f.partFiles().isEmpty());
    }

    // A 10-second file done and a 30-second one half converted: (10 + 15) / 40.
    void batchProgressWeighsByDuration()
    {
        Fixture f;
        const Item shorter = f.add(str("short.wav"), 10);
        const Item longer = f.add(str("long.wav"), 30);
        f.scheduler->start();
        QTRY_COMPARE(f.scheduler->runningJobs(), 2);
        f.conversionOf(shorter)->succeed();
        QTRY_VERIFY(shorter->status().is(ConversionStatus::done));
        f.conversionOf(longer)->report(15, 1.0);
        QCOMPARE(f.scheduler->batchProgress(), 0.625);
        QCOMPARE(f.scheduler->batchFinishedCount(), 1);
    }

    void progressReports_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("progress");
        QTest::newRow("part way") << 10.0 << 2.5 << 0.25;
        QTest::newRow("beyond the duration") << 10.0 << 12.0 << 1.0;
        QTest::newRow("negative") << 10.0 << -3.0 << 0.0;
        QTest::newRow("no duration keeps 0") << 0.0 << 5.0 << 0.0;
    }
    void progressReports()
    {
        QFETCH(double, duration);
        QFETCH(double, seconds);
        QFETCH(double, progress);
        Fixture f;
        const Item item = f.add(str("x.wav"), duration);
        f.scheduler->start();
        f.conversionOf(item)->report(seconds, 1.5);
        QCOMPARE(item->progress(), progress);
        QCOMPARE(item->speed(), std::optional<double>(1.5));
    }

    // A report for an item no longer converting changes nothing.
    void reportsAfterTheStopChangeNothing()
    {
        Fixture f;
        const Item item = f.add(str("x.wav"), 10);
        f.scheduler->start();
        const auto conversion = f.conversionOf(item);
        conversion->report(2, 1.0);
        f.scheduler->stop();
        QTRY_VERIFY(item->status().is(ConversionStatus::cancelled));
        conversion->report(8, 3.0);
        QCOMPARE(item->progress(), 0.2);
        QVERIFY(!item->speed());
    }

    void retryWhileIdleStartsABatchOfOne()
    {
        Fixture f;
        const Item cancelled = f.add(str("c.wav"));
        const Item other = f.add(str("o.wav"));
        cancelled->setStatus(ConversionStatus::cancelled);
        f.preferences.setFormat(OutputFormat::flac);
        f.scheduler->retry(cancelled);
        QVERIFY(f.scheduler->isConverting());
        QCOMPARE(f.scheduler->batch(), QList<Item>{cancelled});
        QVERIFY(other->status().is(ConversionStatus::ready));
        QCOMPARE(f.fakes.activity->activeCount(), 1);
        f.conversionOf(cancelled)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(cancelled->outputURL()->fileName(), str("c.flac")); // today's settings
    }

    void retryTwiceDuringABatchJoinsOnce()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); });
        const Item first = f.add(str("1.wav"));
        const Item second = f.add(str("2.wav"));
        second->setStatus(ConversionStatus::failure(str("earlier")));
        f.scheduler->retry(first);
        QCOMPARE(f.scheduler->batch().size(), 1);
        f.scheduler->retry(second);
        f.scheduler->retry(second);
        QCOMPARE(f.scheduler->batch().size(), 2);
        QVERIFY(second->status().is(ConversionStatus::waiting));
        f.conversionOf(first)->succeed();
        QTRY_VERIFY(f.conversionOf(second));
        f.conversionOf(second)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(f.scheduler->batchFinishedCount(), 2);
    }

    // With album values, a verified output waits as its part file until the last file of its
    // folder is done; then each gets its own values and the album's over both, and only then
    // its name. Another folder is another album.
    void albumValuesWaitForTheWholeAlbum()
    {
        Fixture f([](Preferences &p) {
            p.setFormat(OutputFormat::flac);
            p.setReplayGain(ReplayGainMode::album);
            p.setKeepSourceDates(false); // the sources are only names
        });
        const Item first = f.add(str("one/1.wav"), 3);
        const Item second = f.add(str("one/2.wav"), 1);
        const Item other = f.add(str("two/3.wav"), 2);
        f.scheduler->start();
        QTRY_VERIFY(f.runOf(second));
        f.runOf(first)->measured.insert(0, {-27.0, -24.0, 0});
        f.runOf(first)->succeed();
        QTRY_VERIFY(f.runOf(other));
        // Converted and verified, it waits for its album: nothing is copied, nothing named.
        QVERIFY(first->status().is(ConversionStatus::converting));
        QVERIFY(!f.copyOf(first));
        QCOMPARE(f.partFiles().size(), 1);
        QVERIFY(!QFileInfo::exists(f.home.filePath(str("one/1.flac"))));
        f.runOf(other)->measured.insert(0, {-14.0, -1.0, 0});
        f.runOf(other)->succeed();
        // An album of one file is done on its own.
        QTRY_VERIFY(f.copyOf(other));
        QVERIFY(f.copyOf(other)->arguments.contains(str("REPLAYGAIN_ALBUM_GAIN=-4.00 dB")));
        f.copyOf(other)->succeed();
        QTRY_VERIFY(other->status().is(ConversionStatus::done));
        QVERIFY(first->status().is(ConversionStatus::converting));

        f.runOf(second)->measured.insert(0, {-21.0, -18.0, 0});
        f.runOf(second)->succeed();
        // 3 s at −27 and 1 s at −21 LUFS: their energies weighted by length.
        const QString album =
            ReplayGain::gainText(Loudness::combined({{-27.0, -24.0, 3}, {-21.0, -18.0, 1}})->integrated);
        for (const Item &item : {first, second}) {
            QTRY_VERIFY(f.copyOf(item));
            QVERIFY(f.copyOf(item)->arguments.contains(str("REPLAYGAIN_ALBUM_GAIN=") + album));
            QVERIFY(f.copyOf(item)->arguments.contains(str("REPLAYGAIN_ALBUM_PEAK=") + ReplayGain::peakText(-18.0)));
            f.copyOf(item)->succeed();
        }
        QVERIFY(f.copyOf(first)->arguments.contains(str("REPLAYGAIN_TRACK_GAIN=+9.00 dB")));
        QTRY_VERIFY(!f.scheduler->isConverting());
        for (const Item &item : {first, second, other})
            QVERIFY(item->status().is(ConversionStatus::done));
        QCOMPARE(first->outputURL()->fileName(), str("1.flac"));
        QVERIFY(f.partFiles().isEmpty());
        QVERIFY2(f.scheduler->batchNotes().isEmpty(), qPrintable(f.scheduler->batchNotes().join(QLatin1Char('\n'))));
        QVERIFY(filesUnder(f.home.filePath(str("journal"))).isEmpty());
    }

    // The tracks of one album file are one album, whatever else shares its folder; the other
    // files of the folder are another. An album is complete once none of its files is still
    // analysed, waiting or converting, those held aside.
    void albumsAreAlbumFilesAndFolders()
    {
        ItemList list;
        const auto add = [&](const QString &path, std::optional<int> track) {
            QUrl url = QUrl::fromLocalFile(path);
            MediaInfo info = audioFile("flac", 44100, 16);
            if (track) {
                url.setFragment(QStringLiteral("%1").arg(*track, 2, 10, QLatin1Char('0')));
                info.albumTrack = AlbumTrack{*track};
            }
            const Item item = list.append({{url, std::nullopt}}).first();
            item->setInfo(info);
            item->setStatus(ConversionStatus::converting);
            return item;
        };
        const Item first = add(str("/music/Live/concert.flac"), 1);
        const Item second = add(str("/music/Live/concert.flac"), 2);
        const Item otherAlbum = add(str("/music/Live/encore.flac"), 1);
        const Item loose = add(str("/music/Live/interview.wav"), std::nullopt);
        const Item looseToo = add(str("/music/Live/outro.wav"), std::nullopt);
        QCOMPARE(AlbumGain::albumOf(*first), AlbumGain::albumOf(*second));
        QCOMPARE(AlbumGain::albumOf(*loose), AlbumGain::albumOf(*looseToo));
        QCOMPARE(
            QSet<QString>({AlbumGain::albumOf(*first), AlbumGain::albumOf(*otherAlbum), AlbumGain::albumOf(*loose)})
                .size(),
            3);

        AlbumGain albums;
        const auto hold = [&](const Item &item) {
            albums.hold({{item, {}, {}, {}, {}}, nullptr, {-20.0, -3.0, 1}, OutputFormat::flac, {}});
        };
        hold(first);
        hold(loose);
        QVERIFY(albums.complete(list).isEmpty());
        second->setStatus(ConversionStatus::failure(str("broken")));
        QCOMPARE(albums.complete(list), QStringList{AlbumGain::albumOf(*first)});
        hold(looseToo);
        QCOMPARE(albums.complete(list), (QStringList{AlbumGain::albumOf(*loose), AlbumGain::albumOf(*first)}));
        QCOMPARE(albums.take(AlbumGain::albumOf(*loose)).size(), 2);
        QVERIFY(!albums.holds(loose->id()));
        QVERIFY(albums.takeItem(first->id()));
        QVERIFY(albums.isEmpty());
    }

    // A file of the album that fails or leaves the list leaves the album: the others are
    // committed with the values of those converted, and a note says the album is not whole.
    void aFileThatFailsOrLeavesLeavesTheAlbum_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("fails") << false;
        QTest::newRow("removed") << true;
    }

    void aFileThatFailsOrLeavesLeavesTheAlbum()
    {
        QFETCH(bool, removed);
        Fixture f([](Preferences &p) {
            p.setFormat(OutputFormat::flac);
            p.setReplayGain(ReplayGainMode::album);
            p.setKeepSourceDates(false); // the sources are only names
        });
        const Item kept = f.add(str("one/1.wav"), 2);
        const Item lost = f.add(str("one/2.wav"), 2);
        f.scheduler->start();
        QTRY_VERIFY(f.runOf(lost));
        f.runOf(kept)->measured.insert(0, {-20.0, -3.0, 0});
        f.runOf(kept)->succeed();
        QTRY_VERIFY(kept->status().is(ConversionStatus::converting) && f.partFiles().size() == 1
                    && !f.runOf(kept)->isRunning());
        if (removed) {
            // As the model removes a file.
            f.scheduler->cancel({lost->id()});
            f.list.remove({lost->id()});
            f.scheduler->forget({lost->id()});
        } else {
            f.runOf(lost)->fail(str("broken"));
        }
        QTRY_VERIFY(f.copyOf(kept));
        QVERIFY(f.copyOf(kept)->arguments.contains(str("REPLAYGAIN_ALBUM_GAIN=+2.00 dB")));
        f.copyOf(kept)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QVERIFY(kept->status().is(ConversionStatus::done));
        QVERIFY(f.partFiles().isEmpty());
        // A file removed is no longer the album's.
        QCOMPARE(f.scheduler->batchNotes().size(), removed ? 0 : 1);
    }

    // Stop and quit while outputs wait for their album, or while the album's copies run, leave
    // no part file and no output behind; the files are cancelled.
    void stopOrQuitDuringTheHoldLeavesNothing_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::addColumn<bool>("copying");
        QTest::newRow("stop while waiting") << false << false;
        QTest::newRow("quit while waiting") << true << false;
        QTest::newRow("stop while copying") << false << true;
        QTest::newRow("quit while copying") << true << true;
    }

    void stopOrQuitDuringTheHoldLeavesNothing()
    {
        QFETCH(bool, quit);
        QFETCH(bool, copying);
        Fixture f([](Preferences &p) {
            p.setFormat(OutputFormat::flac);
            p.setReplayGain(ReplayGainMode::album);
            p.setKeepSourceDates(false); // the sources are only names
        });
        const Item first = f.add(str("one/1.wav"), 2);
        const Item second = f.add(str("one/2.wav"), 2);
        f.scheduler->start();
        QTRY_VERIFY(f.runOf(second));
        f.runOf(first)->measured.insert(0, {-20.0, -3.0, 0});
        f.runOf(first)->succeed();
        if (copying) {
            f.runOf(second)->measured.insert(0, {-20.0, -3.0, 0});
            f.runOf(second)->succeed();
            QTRY_VERIFY(f.copyOf(first));
            // The copy has begun writing its part file.
            QFile(f.copyOf(first)->outputPath()).open(QIODevice::WriteOnly);
        } else {
            QTRY_VERIFY(!f.runOf(first)->isRunning());
        }
        QVERIFY(!f.partFiles().isEmpty());
        if (quit) {
            f.scheduler->cancelAllForTermination();
            QVERIFY(f.partFiles().isEmpty());
            return;
        }
        f.scheduler->stop();
        QTRY_VERIFY(!f.scheduler->isStopping());
        QVERIFY(!f.scheduler->isConverting());
        for (const Item &item : {first, second})
            QVERIFY2(item->status().is(ConversionStatus::cancelled), qPrintable(item->url().toLocalFile()));
        QVERIFY(f.partFiles().isEmpty());
        QVERIFY(!QFileInfo::exists(f.home.filePath(str("one/1.flac"))));
        QVERIFY(filesUnder(f.home.filePath(str("journal"))).isEmpty());
    }

    // Quitting while the copy that adds a file's track values runs deletes both of its part
    // files, and the copy that ends after its scheduler went touches nothing of it.
    void quitDuringATrackCopyLeavesNothing()
    {
        Fixture f([](Preferences &p) {
            p.setFormat(OutputFormat::flac);
            p.setReplayGain(ReplayGainMode::track);
            p.setKeepSourceDates(false); // the source is only a name
        });
        const Item item = f.add(str("1.wav"), 2);
        f.scheduler->start();
        QTRY_VERIFY(f.runOf(item));
        f.runOf(item)->measured.insert(0, {-20.0, -3.0, 0});
        f.runOf(item)->succeed();
        QTRY_VERIFY(f.copyOf(item));
        QFile(f.copyOf(item)->outputPath()).open(QIODevice::WriteOnly);
        QCOMPARE(f.partFiles().size(), 2);
        f.scheduler->cancelAllForTermination();
        QVERIFY(f.partFiles().isEmpty());
    }

    // A batch names its outputs with the pattern and unsafe-characters switch it started with:
    // changed while its first file converts, they name only the next batch's files.
    void namingChangedDuringABatchNamesTheNextOne()
    {
        Fixture f([](Preferences &p) {
            p.setMaxConcurrentJobs(1);
            p.setNamePattern(str("first {filename}"));
            p.setUnsafeCharacters(UnsafeCharacters::keep);
        });
        const Item a = f.add(str("a?.wav"));
        const Item b = f.add(str("b?.wav"));
        f.scheduler->start();
        QTRY_VERIFY(f.runOf(a));
        f.preferences.setNamePattern(str("second {filename}"));
        f.preferences.setUnsafeCharacters(UnsafeCharacters::replace);
        f.runOf(a)->succeed();
        QTRY_VERIFY(f.runOf(b));
        f.runOf(b)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(a->outputURL()->fileName(), str("first a?.mp3"));
        QCOMPARE(b->outputURL()->fileName(), str("first b?.mp3"));

        // Everything converted: the next start converts again, named as the preferences say now.
        const qsizetype before = f.runner.conversions().size();
        f.scheduler->start();
        QTRY_COMPARE(f.runner.conversions().size(), before + 1);
        f.runOf(a)->succeed();
        QTRY_VERIFY(a->status().is(ConversionStatus::done));
        QCOMPARE(a->outputURL()->fileName(), str("second a_.mp3"));
        QTRY_COMPARE(f.runner.conversions().size(), before + 2);
        f.runOf(b)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(b->outputURL()->fileName(), str("second b_.mp3"));
    }

    // A batch writes into the destination it started with: another one chosen while its first
    // file converts takes only the next batch's files.
    void destinationChangedDuringABatchTakesTheNextOne_data()
    {
        QTest::addColumn<bool>("besideSources");
        QTest::newRow("another folder") << false;
        QTest::newRow("beside the sources") << true;
    }
    void destinationChangedDuringABatchTakesTheNextOne()
    {
        QFETCH(bool, besideSources);
        Fixture f([](Preferences &p) {
            p.setMaxConcurrentJobs(1);
            p.setOutputLocation(OutputLocation::customFolder);
        });
        const QString first = f.home.filePath(str("first"));
        const QString second = f.home.filePath(str("second"));
        f.preferences.setOutputFolderPath(first);
        const Item a = f.add(str("a.wav"));
        const Item b = f.add(str("b.wav"));
        f.scheduler->start();
        QTRY_VERIFY(f.runOf(a));
        if (besideSources)
            f.preferences.setOutputLocation(OutputLocation::sourceFolder);
        else
            f.preferences.setOutputFolderPath(second);
        f.runOf(a)->succeed();
        QTRY_VERIFY(f.runOf(b));
        f.runOf(b)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(a->outputURL()->toLocalFile(), first + str("/a.mp3"));
        QCOMPARE(b->outputURL()->toLocalFile(), first + str("/b.mp3"));

        // The next batch goes where the preferences say now.
        const QString now = besideSources ? QFileInfo(b->url().toLocalFile()).path() : second;
        f.scheduler->start();
        QTRY_VERIFY(f.runOf(a) && a->status().is(ConversionStatus::converting));
        QCOMPARE(QFileInfo(a->outputURL()->toLocalFile()).path(), now);
        f.scheduler->stop();
        QTRY_VERIFY(!f.scheduler->isStopping());
    }

    // One slot; A and C ready, B still analysed when the batch starts: B joins after C but,
    // analysed while A converts, is launched before C. The batch does not end while B waits
    // for its analysis.
    void waitingItemsGoInListOrder()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); });
        const Item a = f.add(str("a.wav"));
        const Item b = f.add(str("b.wav"));
        const Item c = f.add(str("c.wav"));
        b->setInfo(std::nullopt);
        b->setStatus(ConversionStatus::probing);
        f.scheduler->start();
        QCOMPARE(f.scheduler->batch(), (QList<Item>{a, c}));
        b->setInfo(audioFile("pcm_s16le", 44100, 16));
        b->setStatus(ConversionStatus::ready);
        f.scheduler->join(b);
        QCOMPARE(f.scheduler->batch(), (QList<Item>{a, c, b}));
        f.conversionOf(a)->succeed();
        QTRY_VERIFY(b->status().is(ConversionStatus::converting));
        QVERIFY(c->status().is(ConversionStatus::waiting));
    }

    // A batch starts with the first analysed file while two files sharing an output name are
    // still analysed. However their analyses end, the earlier file takes the plain name and the
    // later one is numbered, and a later file never launches while an earlier one is analysed.
    void namesKeepListOrderWhileAnalysesEnd_data()
    {
        QTest::addColumn<QStringList>("analyses"); // in the order they end; "-" marks a failure
        QTest::addColumn<QStringList>("outputs"); // of a.wav, then a.flac; empty: none
        QTest::newRow("in list order") << strings({"a.wav", "a.flac"}) << strings({"a.mp3", "a (1).mp3"});
        QTest::newRow("the later file first") << strings({"a.flac", "a.wav"}) << strings({"a.mp3", "a (1).mp3"});
        QTest::newRow("the earlier file fails its analysis") << strings({"a.flac", "-a.wav"}) << strings({"", "a.mp3"});
    }
    void namesKeepListOrderWhileAnalysesEnd()
    {
        QFETCH(QStringList, analyses);
        QFETCH(QStringList, outputs);
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(3); });
        const Item first = f.add(str("first.wav"));
        const Item wav = f.add(str("a.wav"));
        const Item flac = f.add(str("a.flac"));
        for (const Item &item : {wav, flac}) {
            item->setInfo(std::nullopt);
            item->setStatus(ConversionStatus::probing);
        }
        f.scheduler->start();
        QCOMPARE(f.scheduler->batch(), QList<Item>{first});
        QVERIFY(first->status().is(ConversionStatus::converting));

        for (const QString &entry : std::as_const(analyses)) {
            const Item item = entry.endsWith(QLatin1String(".wav")) ? wav : flac;
            if (entry.startsWith(QLatin1Char('-'))) {
                item->setStatus(ConversionStatus::failure(str("unreadable")));
            } else {
                item->setInfo(audioFile("pcm_s16le", 44100, 16));
                item->setStatus(ConversionStatus::ready);
                f.scheduler->join(item);
            }
            // As the end of an analysis does.
            f.scheduler->launchNext();
            QCoreApplication::processEvents();
            if (wav->status().is(ConversionStatus::probing))
                QVERIFY(flac->status().is(ConversionStatus::waiting));
        }
        QTRY_COMPARE(f.list.count(ConversionStatus::waiting), 0);
        QStringList names;
        for (const Item &item : {wav, flac})
            names << (item->outputURL() ? QFileInfo(item->outputURL()->toLocalFile()).fileName() : QString());
        QCOMPARE(names, outputs);
        // The first file was converting all along.
        QVERIFY(first->status().is(ConversionStatus::converting));
    }

    void batchWaitsForAnItemStillAnalysed()
    {
        Fixture f;
        const Item a = f.add(str("a.wav"));
        const Item late = f.add(str("late.wav"));
        late->setInfo(std::nullopt);
        late->setStatus(ConversionStatus::probing);
        f.scheduler->start();
        f.conversionOf(a)->succeed();
        QTRY_VERIFY(a->status().is(ConversionStatus::done));
        QVERIFY(f.scheduler->isConverting());
        // Its analysis fails: nothing waits any more.
        late->setStatus(ConversionStatus::failure(str("unreadable")));
        f.scheduler->launchNext();
        QVERIFY(!f.scheduler->isConverting());
    }

    // Until the encoders of the tools are known a batch launches nothing.
    void batchWaitsForTheToolsDetails()
    {
        Fixture f;
        f.runner.holdDetails = true;
        f.tools.refresh(f.home.filePath(str("tools")));
        QVERIFY(!f.tools.isReady());
        const Item item = f.add(str("x.wav"));
        f.scheduler->start();
        QVERIFY(f.scheduler->isConverting());
        QCOMPARE(f.scheduler->runningJobs(), 0);
        QCOMPARE(f.fakes.dockBadge->counts.last(), 1);
        f.runner.releaseDetails();
        QTRY_COMPARE(f.scheduler->runningJobs(), 1);
    }

    // The tools' location changed to one without them during a batch: the waiting item goes
    // back to ready, the running one finishes, and the batch ends without a sound.
    void toolsLostDuringABatchEndItQuietly()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); });
        const Item first = f.add(str("1.wav"));
        const Item second = f.add(str("2.wav"));
        f.scheduler->start();
        f.tools.refresh(f.home.filePath(str("no tools")));
        f.scheduler->launchNext();
        QVERIFY(second->status().is(ConversionStatus::ready));
        QVERIFY(f.scheduler->isConverting());
        f.conversionOf(first)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QVERIFY(first->status().is(ConversionStatus::done));
        QVERIFY(f.fakes.sounds->played.isEmpty());
        QCOMPARE(f.fakes.activity->activeCount(), 0);
        QVERIFY(!f.scheduler->canStart());
        f.scheduler->retry(second); // nothing to launch with
        QVERIFY(!f.scheduler->isConverting());
    }

    // Which waiting files share an ffmpeg run: short audio files next to each other in the
    // list, spread over the slots, up to the group size and ten minutes of sound; a long file, a
    // kept cover picture or a file still being analysed ends a run. Each case runs until the
    // batch is over.
    void whichFilesShareARun_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QStringList>("files"); // name, then ":seconds", ":cover" or ":analysing"
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<int>("openFiles"); // the limit of open files during the batch; 0 leaves it
        QTest::addColumn<QString>("format"); // the batch's, when not MP3
        QTest::newRow("short files share a run")
            << 1 << strings({"a", "b", "c"}) << strings({"a+b+c"}) << 0 << QString();
        QTest::newRow("spread over the slots")
            << 2 << strings({"a", "b", "c", "d", "e", "f"}) << strings({"a+b+c", "d+e+f"}) << 0 << QString();
        QStringList many;
        for (int i = 0; i < BatchScheduler::defaultGroupSize + 2; ++i)
            many << QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("at most the group size")
            << 1 << many
            << QStringList{many.first(BatchScheduler::defaultGroupSize).join(QLatin1Char('+')),
                           many.last(2).join(QLatin1Char('+'))}
            << 0 << QString();
        QTest::newRow("a long file runs alone")
            << 1 << strings({"a", "b:150", "c", "d"}) << strings({"a", "b", "c+d"}) << 0 << QString();
        // 100 s each: six of them fill a run's ten minutes.
        QTest::newRow("at most ten minutes a run")
            << 1 << strings({"a:100", "b:100", "c:100", "d:100", "e:100", "f:100", "g:100"})
            << strings({"a+b+c+d+e+f", "g"}) << 0 << QString();
        QTest::newRow("a kept cover picture runs alone")
            << 1 << strings({"a", "b:cover", "c"}) << strings({"a", "b", "c"}) << 0 << QString();
        QTest::newRow("a file still analysed ends the run")
            << 1 << strings({"a", "b", "c:analysing", "d"}) << strings({"a+b", "c+d"}) << 0 << QString();
        // ffmpeg inherits the limit, and 64 leaves room for 24 files: the first run takes that many.
        QStringList limited;
        for (int i = 0; i < 26; ++i)
            limited << QStringLiteral("l%1").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("at most what the limit of open files leaves")
            << 1 << limited
            << QStringList{limited.first(24).join(QLatin1Char('+')), limited.last(2).join(QLatin1Char('+'))} << 64
            << QString();
        // Each FLAC output holds far more memory than another encoder's: half as many a run.
        QStringList flac;
        for (int i = 0; i < RunGrouping::flacGroupSize + 2; ++i)
            flac << QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
        QTest::newRow("fewer to flac") << 1 << flac
                                       << QStringList{flac.first(RunGrouping::flacGroupSize).join(QLatin1Char('+')),
                                                      flac.last(2).join(QLatin1Char('+'))}
                                       << 0 << str("flac");
    }

    void whichFilesShareARun()
    {
        QFETCH(int, jobs);
        QFETCH(QStringList, files);
        QFETCH(QStringList, runs);
        QFETCH(int, openFiles);
        QFETCH(QString, format);
        rlimit original{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &original) == 0);
        const auto restore = qScopeGuard([original] { ::setrlimit(RLIMIT_NOFILE, &original); });
        if (openFiles > 0) {
            rlimit lowered = original;
            lowered.rlim_cur = rlim_t(openFiles);
            QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
        }
        Fixture f(
            [&](Preferences &p) {
                p.setMaxConcurrentJobs(jobs);
                if (!format.isEmpty())
                    p.setFormat(OutputFormat::fromRawValue(format).value_or(OutputFormat::mp3));
            },
            BatchScheduler::defaultGroupSize);
        QList<Item> analysing;
        for (const QString &file : std::as_const(files)) {
            const QStringList parts = file.split(QLatin1Char(':'));
            const QString detail = parts.value(1);
            const Item item = f.add(parts.first() + str(".wav"), detail.toDouble() > 0 ? detail.toDouble() : 1);
            if (detail == QLatin1String("cover")) {
                MediaInfo info = *item->info();
                info.coverStreamIndex = 1;
                item->setInfo(info);
            } else if (detail == QLatin1String("analysing")) {
                item->setStatus(ConversionStatus::probing);
                analysing << item;
            }
        }
        f.scheduler->start();
        for (int round = 0; round < 40 && f.scheduler->isConverting(); ++round) {
            QTest::qWait(5);
            const QList<std::shared_ptr<FakeConversion>> running = f.runner.runningConversions();
            if (!running.isEmpty()) {
                for (const auto &conversion : running)
                    conversion->succeed();
                continue;
            }
            // Only the file still being analysed holds the batch: its analysis ends.
            for (const Item &item : std::as_const(analysing)) {
                item->setStatus(ConversionStatus::ready);
                f.scheduler->join(item);
            }
            analysing.clear();
            f.scheduler->launchNext();
        }
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(f.runs(), runs);
        QCOMPARE(f.list.count(ConversionStatus::done), files.size());
        QVERIFY(f.partFiles().isEmpty());
    }

    // A run cut short by files still being analysed right after it waits a moment for them: an
    // analysis ending within the wait joins the run, one that takes longer does not hold it.
    void aRunWaitsBrieflyForAnalyses_data()
    {
        QTest::addColumn<int>("analysisMs");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("analysis ends within the wait") << 50 << strings({"a+b+c+d"});
        QTest::newRow("analysis takes longer") << 2000 << strings({"a+b", "c+d"});
    }
    void aRunWaitsBrieflyForAnalyses()
    {
        QFETCH(int, analysisMs);
        QFETCH(QStringList, runs);
        const auto clock = std::make_shared<FakeWaitClock>();
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); }, BatchScheduler::defaultGroupSize,
                  std::chrono::milliseconds(400), clock);
        const QList<Item> items{f.add(str("a.wav")), f.add(str("b.wav")), f.add(str("c.wav")), f.add(str("d.wav"))};
        for (const Item &item : items.last(2))
            item->setStatus(ConversionStatus::probing);
        f.scheduler->start();
        // The run of a and b could take c and d: it waits for their analyses.
        QVERIFY(f.runner.conversions().isEmpty());
        clock->advance(std::chrono::milliseconds(analysisMs));
        for (const Item &item : items.last(2)) {
            item->setStatus(ConversionStatus::ready);
            f.scheduler->join(item);
        }
        f.scheduler->launchNext();
        QVERIFY(!f.runner.runningConversions().isEmpty());
        while (f.scheduler->isConverting()) {
            for (const auto &conversion : f.runner.runningConversions())
                conversion->succeed();
            QTest::qWait(10);
        }
        QCOMPARE(f.runs(), runs);
        QCOMPARE(f.list.count(ConversionStatus::done), items.size());
    }

    // With nothing being analysed, the last files start at once in a run of their own, however
    // far they fall short of a full run.
    void theLastRunDoesNotWaitForNothing()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(2); }, BatchScheduler::defaultGroupSize,
                  std::chrono::minutes(1));
        const QList<Item> items{f.add(str("a.wav")), f.add(str("b.wav")), f.add(str("c.wav"))};
        f.scheduler->start();
        QTRY_COMPARE_WITH_TIMEOUT(f.runs(), strings({"a+b", "c"}), 2000);
    }

    // A run of several files that fails sends every one of them back for a run of its own: one
    // bad file never fails its neighbours, and its message comes from its own run.
    void aFailedRunGoesBackOneFilePerRun()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); }, BatchScheduler::defaultGroupSize);
        const QList<Item> items{f.add(str("a.wav")), f.add(str("b.wav")), f.add(str("c.wav"))};
        QSignalSpy finished(f.scheduler.get(), &BatchScheduler::itemFinished);
        f.scheduler->start();
        QCOMPARE(f.runs(), strings({"a+b+c"}));
        // ffmpeg had begun every output when it gave up.
        for (const QString &part : f.runOf(items.at(0))->outputPaths()) {
            QFile file(part);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(f.partFiles().size(), 3);
        f.runOf(items.at(0))->fail(str("b.wav: Invalid data found when processing input"));
        QTRY_COMPARE(f.runs().size(), 2);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(statuses(items), strings({"converting", "waiting", "waiting"}));
        QVERIFY(f.partFiles().isEmpty());

        f.runOf(items.at(0))->succeed();
        QTRY_COMPARE(f.runs().size(), 3);
        f.runOf(items.at(1))->output = str("b's own log");
        f.runOf(items.at(1))->fail(str("b's own message"));
        QTRY_COMPARE(f.runs().size(), 4);
        f.runOf(items.at(2))->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(f.runs(), strings({"a+b+c", "a", "b", "c"}));
        QCOMPARE(statuses(items), strings({"done", "failed", "done"}));
        QCOMPARE(items.at(1)->status(), ConversionStatus::failure(str("b's own message")));
        QVERIFY(items.at(1)->failureDetails());
        QCOMPARE(items.at(1)->failureDetails()->output, str("b's own log"));
        QCOMPARE(items.at(1)->failureDetails()->command.count(str("-i")), 1);
        QCOMPARE(finished.size(), 3);
        QVERIFY(f.partFiles().isEmpty());
        QVERIFY(QFileInfo::exists(f.home.filePath(str("a.mp3"))));
        QVERIFY(!QFileInfo::exists(f.home.filePath(str("b.mp3"))));
    }

    // Each output of a run is judged on what ffmpeg counted for it (or, when it said nothing,
    // on an analysis) and kept or sent back on its own.
    void eachOutputOfARunIsJudgedOnItsOwn()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); }, BatchScheduler::defaultGroupSize);
        const QList<Item> items{f.add(str("a.wav")), f.add(str("b.wav")), f.add(str("c.wav"))};
        QStringList analysed;
        f.runner.verifyAnswer = [&](const QUrl &output) {
            analysed << output.toLocalFile();
            return std::expected<void, QString>();
        };
        f.scheduler->start();
        const auto run = f.runOf(items.at(0));
        QCOMPARE(f.runs(), strings({"a+b+c"}));
        run->written.insert(0, {{str("audio"), 4000}});
        run->written.insert(1, {{str("audio"), 0}});
        run->succeed();
        QTRY_COMPARE(f.runs().size(), 2);
        QCOMPARE(f.runs(), strings({"a+b+c", "b"}));
        QCOMPARE(statuses(items), strings({"done", "converting", "done"}));
        QCOMPARE(analysed, QStringList{run->outputPaths().at(2)});
        // b's part file of the run is gone; its own run has not written yet.
        QVERIFY(f.partFiles().isEmpty());
        f.runOf(items.at(1))->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(statuses(items), strings({"done", "done", "done"}));
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3"})
            QVERIFY2(QFileInfo::exists(f.home.filePath(str(name))), name);
    }

    // Each file of a run shows the run's position against its own length.
    void progressOfARun()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); }, BatchScheduler::defaultGroupSize);
        const Item a = f.add(str("a.wav"), 1);
        const Item b = f.add(str("b.wav"), 4);
        f.scheduler->start();
        QCOMPARE(f.runs(), strings({"a+b"}));
        f.runOf(a)->report(2, 3.0);
        QCOMPARE(a->progress(), 1.0);
        QCOMPARE(b->progress(), 0.5);
        QCOMPARE(a->speed(), std::optional<double>(3.0));
        QCOMPARE(b->speed(), std::optional<double>(3.0));
    }

    // Stop cancels every file of a run and leaves no part file; removing one file sends the
    // others back to share one run again.
    void stopAndRemovalDuringARun()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); }, BatchScheduler::defaultGroupSize);
        const QList<Item> items{f.add(str("a.wav")), f.add(str("b.wav")), f.add(str("c.wav"))};
        f.scheduler->start();
        QCOMPARE(f.runs(), strings({"a+b+c"}));
        f.scheduler->stop();
        QVERIFY(f.scheduler->isStopping());
        QTRY_VERIFY(!f.scheduler->isStopping());
        QCOMPARE(statuses(items), strings({"cancelled", "cancelled", "cancelled"}));
        QVERIFY(f.partFiles().isEmpty());
        QCOMPARE(f.runs().size(), 1);

        f.scheduler->start();
        QCOMPARE(f.runs().size(), 2);
        const QSet<QUuid> removed{items.at(1)->id()};
        f.scheduler->cancel(removed);
        f.list.remove(removed);
        f.scheduler->forget(removed);
        QTRY_COMPARE(f.runs().size(), 3);
        QVERIFY(items.at(1)->status().is(ConversionStatus::cancelled));
        QCOMPARE(statuses({items.at(0), items.at(2)}), strings({"converting", "converting"}));
        f.runOf(items.at(0))->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(f.runs(), strings({"a+b+c", "a+b+c", "a+c"}));
        QCOMPARE(statuses({items.at(0), items.at(2)}), strings({"done", "done"}));
        QVERIFY(f.partFiles().isEmpty());
    }

    // Removing one file of a full run costs at most one more ffmpeg start: the other files
    // share a run again.
    void aRemovalCostsOneStart()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(1); }, BatchScheduler::defaultGroupSize);
        QList<Item> items;
        for (int i = 0; i < BatchScheduler::defaultGroupSize; ++i)
            items << f.add(QStringLiteral("f%1.wav").arg(i, 2, 10, QLatin1Char('0')));
        f.scheduler->start();
        QCOMPARE(f.runner.conversions().size(), 1);
        f.runOf(items.first())->report(0.3, 1.0);
        const QSet<QUuid> removed{items.at(5)->id()};
        f.scheduler->cancel(removed);
        f.list.remove(removed);
        f.scheduler->forget(removed);
        while (f.scheduler->isConverting()) {
            for (const auto &conversion : f.runner.runningConversions())
                conversion->succeed();
            QTest::qWait(10);
        }
        QCOMPARE(f.runner.conversions().size(), 2);
        QCOMPARE(f.list.count(ConversionStatus::done), items.size() - 1);
        QVERIFY(f.partFiles().isEmpty());
    }

    // Output folders a batch made that hold nothing after a failure or a stop are removed; a
    // folder that existed before stays, and so does one that holds an output.
    void emptyOutputFoldersOfTheBatchAreRemoved_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("the conversion fails") << false;
        QTest::newRow("the batch is stopped") << true;
    }
    void emptyOutputFoldersOfTheBatchAreRemoved()
    {
        QFETCH(bool, stop);
        Fixture f([&](Preferences &p) {
            p.setMaxConcurrentJobs(1);
            p.setOutputLocation(OutputLocation::customFolder);
        });
        const QString kept = f.home.filePath(str("kept"));
        QVERIFY(QDir().mkpath(kept));
        f.preferences.setOutputFolderPath(kept + str("/new/deeper"));
        const Item item = f.add(str("a.wav"));
        f.scheduler->start();
        QVERIFY(QFileInfo(kept + str("/new/deeper")).isDir());
        QFile part(f.conversionOf(item)->outputPath());
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.close();
        if (stop)
            f.scheduler->stop();
        else
            f.conversionOf(item)->fail(str("Invalid data found when processing input"));
        QTRY_VERIFY(!f.scheduler->isConverting() && !f.scheduler->isStopping());
        QVERIFY(!QFileInfo::exists(kept + str("/new")));
        QVERIFY(QFileInfo(kept).isDir());

        // A folder that holds an output stays.
        f.scheduler->start();
        f.conversionOf(item)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QVERIFY(QFileInfo::exists(kept + str("/new/deeper/a.mp3")));
    }

    void outputsThatFailTheCheckAreDeleted()
    {
        Fixture f;
        f.runner.verifyAnswer = [](const QUrl &) {
            return std::expected<void, QString>(std::unexpect, str("The converted file has no audio"));
        };
        const Item item = f.add(str("x.wav"));
        f.scheduler->start();
        f.conversionOf(item)->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(item->status(), ConversionStatus::failure(str("The converted file has no audio")));
        QVERIFY(!item->outputURL());
        QVERIFY(f.partFiles().isEmpty());
        QVERIFY(!QFileInfo::exists(f.home.filePath(str("x.mp3"))));
    }

    // An item whose output folder cannot be made fails at its launch without taking a slot;
    // the batch goes on.
    void launchFailureTakesNoSlot()
    {
        Fixture f([](Preferences &p) {
            p.setMaxConcurrentJobs(1);
            p.setOutputLocation(OutputLocation::customFolder);
        });
        QFile blocker(f.home.filePath(str("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.preferences.setOutputFolderPath(blocker.fileName() + str("/sub"));
        const Item first = f.add(str("1.wav"));
        const Item second = f.add(str("2.wav"));
        QSignalSpy finished(f.scheduler.get(), &BatchScheduler::itemFinished);
        f.scheduler->start();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QVERIFY(first->status().is(ConversionStatus::failed));
        QVERIFY(!first->status().message().isEmpty());
        QVERIFY(second->status().is(ConversionStatus::failed));
        QCOMPARE(finished.size(), 2);
        QVERIFY(f.runner.conversions().isEmpty());
    }

    void nameTakenWhileConvertingIsNeverOverwritten()
    {
        Fixture f;
        const Item item = f.add(str("song.wav"));
        f.scheduler->start();
        const QString reserved = f.home.filePath(str("song.mp3"));
        QCOMPARE(item->outputURL()->toLocalFile(), reserved);
        QVERIFY(f.scheduler->outputs().claimed().contains(reserved));
        QFile intruder(reserved);
        QVERIFY(intruder.open(QIODevice::WriteOnly));
        intruder.write("someone else's file");
        intruder.close();
        f.conversionOf(item)->succeed("ours");
        QTRY_VERIFY(!f.scheduler->isConverting());
        QCOMPARE(contents(reserved), QByteArray("someone else's file"));
        QCOMPARE(item->outputURL()->toLocalFile(), f.home.filePath(str("song (1).mp3")));
        QCOMPARE(contents(item->outputURL()->toLocalFile()), QByteArray("ours"));
    }

    // Quitting asks every conversion to stop before it waits, then waits once against one
    // deadline for all of them; the part files go whether they stopped or not.
    void quittingSignalsAllThenWaitsOnce()
    {
        Fixture f([](Preferences &p) { p.setMaxConcurrentJobs(3); });
        f.runner.stubbornConversions = true;
        const QList<Item> items{f.add(str("1.wav")), f.add(str("2.wav")), f.add(str("3.wav"))};
        f.scheduler->start();
        QTRY_COMPARE(f.scheduler->runningJobs(), 3);
        for (const auto &conversion : f.runner.conversions())
            QFile(conversion->outputPath()).open(QIODevice::WriteOnly); // what ffmpeg wrote so far
        QCOMPARE(f.partFiles().size(), 3);

        f.scheduler->cancelAllForTermination();
        QVERIFY(!f.scheduler->isConverting());
        QList<qint64> deadlines;
        for (const auto &conversion : f.runner.conversions()) {
            QVERIFY(conversion->isCancelled());
            QCOMPARE(conversion->stopDeadlines.size(), 1);
            deadlines << conversion->stopDeadlines.first().deadlineNSecs();
        }
        QCOMPARE(deadlines, QList<qint64>(3, deadlines.first()));
        // In whatever order the jobs are kept: every cancel comes before the first wait.
        QStringList cancels = f.runner.conversionCalls.mid(0, 3);
        QStringList waits = f.runner.conversionCalls.mid(3);
        cancels.sort();
        waits.sort();
        QCOMPARE(cancels, strings({"cancel 1", "cancel 2", "cancel 3"}));
        QCOMPARE(waits, strings({"wait 1", "wait 2", "wait 3"}));
        QVERIFY(f.partFiles().isEmpty());
        QVERIFY(filesUnder(f.home.filePath(str("journal"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBatchScheduler)
#include "tst_batchscheduler.moc"
