// The analysis queue over a runner that starts nothing: the limit of four, the order, and
// what each outcome does to the item.
#include "FakeToolRunner.h"
#include "model/ProbeQueue.h"
#include "model/ToolState.h"

#include "MediaInfoBuilders.h"
#include "TestHelpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Item = ProbeQueue::Item;

// The optional second argument tells the item which folder it was found in: /m/song.flac gives
// /m/. Without it the item counts as given directly, which decides whether a failed analysis fails
// it or drops it.
Item itemFor(const char *path, bool inFolder = false)
{
    const QUrl url = QUrl::fromLocalFile(str(path));
    return std::make_shared<ConversionItem>(
        url, inFolder ? std::optional<QUrl>(url.adjusted(QUrl::RemoveFilename)) : std::nullopt);
}

// Serves both as the answer the runner gives and as the source of the expected message, so the two
// cannot drift apart.
ProbeFailure unreadable()
{
    return ProbeFailure{ProbeError::unreadable(str("Invalid data found when processing input"))};
}

} // namespace

class TestProbeQueue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Members are built in this order and destroyed in reverse. The queue is given the runner and
    // the tools, so it has to come after them and go before them.
    struct Fixture
    {
        FakeToolRunner runner;
        ToolState tools;
        ProbeQueue queue;

        explicit Fixture(const QString &toolFolder)
            : tools(runner, {QString(), QStringList()})
            , queue(runner, tools, std::chrono::seconds(120))
        {
            // The tools are found within this call, so a test can enqueue right after building the
            // fixture and see the first analysis start.
            tools.refresh(toolFolder);
        }
    };

    QString toolFolder() { return makeToolFolder(m_dir.filePath(str("tools"))); }

private Q_SLOTS:
    // Ten files: four analyses at once, started one per pass of the event loop, in list order;
    // each end starts the next.
    void atMostFourInListOrder()
    {
        Fixture f(toolFolder());
        QList<Item> items;
        for (int i = 0; i < 10; ++i)
            items.append(itemFor(QStringLiteral("/m/%1.wav").arg(i).toUtf8().constData()));
        QList<QUrl> started;
        // Has to be connected before enqueue(), which starts the first analysis before it returns.
        connect(&f.runner, &FakeToolRunner::probeStarted, this, [&](const QUrl &file) { started.append(file); });
        f.queue.enqueue(items);
        QCOMPARE(f.queue.active(), 1); // the first at once, the others on later passes
        QTRY_COMPARE(f.queue.active(), 4);
        // One more pass of the event loop gives a fifth analysis the chance to start, which it
        // must not take.
        QCoreApplication::processEvents();
        QCOMPARE(f.queue.active(), 4);
        QCOMPARE(f.queue.queued(), 6);

        int most = 0;
        // Samples the count at each change, so a short overshoot between two answers is caught
        // even if it is gone when the loop looks again.
        connect(&f.queue, &ProbeQueue::activityChanged, this, [&] { most = std::max(most, f.queue.active()); });
        for (int i = 0; i < 10; ++i) {
            // Asks again until the runner takes the answer: the fifth file, for one, starts only
            // after an earlier analysis has ended.
            QVERIFY(QTest::qWaitFor(
                [&] { return f.runner.answerProbe(items.at(i)->url(), audioFile("flac", 44100, 16)); }));
            QTRY_VERIFY(items.at(i)->status().is(ConversionStatus::ready));
        }
        QTRY_COMPARE(f.queue.active(), 0);
        QCOMPARE(most, 4);
        QCOMPARE(f.queue.queued(), 0);
        QList<QUrl> expected;
        for (const Item &item : std::as_const(items))
            expected.append(item->url());
        // Comparing the whole list shows the order and also that no file was started twice or left
        // out.
        QCOMPARE(started, expected);
    }

    void outcomes_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("analysed") << true << false << int(ConversionStatus::ready) << false;
        QTest::newRow("analysed, found in a folder") << true << true << int(ConversionStatus::ready) << false;
        QTest::newRow("given directly, unreadable: fails") << false << false << int(ConversionStatus::failed) << false;
        // A dropped item is reported by a signal and its own status is not touched, so it stays at
        // probing.
        QTest::newRow("found in a folder, unreadable: dropped")
            << false << true << int(ConversionStatus::probing) << true;
    }
    void outcomes()
    {
        QFETCH(bool, succeeds);
        QFETCH(bool, inFolder);
        QFETCH(int, status);
        QFETCH(bool, dropped);
        Fixture f(toolFolder());
        QSignalSpy analysed(&f.queue, &ProbeQueue::analysed);
        QSignalSpy droppedSpy(&f.queue, &ProbeQueue::dropped);
        QSignalSpy ended(&f.queue, &ProbeQueue::ended);
        const Item item = itemFor("/m/song.flac", inFolder);
        f.queue.enqueue({item});
        const MediaInfo info = audioFile("flac", 48000, 24);
        if (succeeds)
            QVERIFY(f.runner.answerProbe(item->url(), info));
        else
            QVERIFY(f.runner.answerProbe(item->url(), std::unexpected(unreadable())));
        // wait() counts only signals that arrive while it waits, so this also requires that
        // answering the probe does not end the analysis on the spot.
        QVERIFY(ended.wait());
        QCOMPARE(int(item->status().kind()), status);
        QCOMPARE(item->info() != nullptr, succeeds);
        if (succeeds)
            QCOMPARE(*item->info(), info);
        if (status == ConversionStatus::failed)
            QCOMPARE(item->status().message(), unreadable().errorDescription());
        QCOMPARE(analysed.size(), succeeds ? 1 : 0);
        QCOMPARE(droppedSpy.size(), dropped ? 1 : 0);
        // The reason travels as the signal's second argument, since the item itself does not carry
        // it.
        if (dropped)
            QCOMPARE(droppedSpy.first().at(1).toString(), unreadable().errorDescription());
        // Whatever the outcome, the place among the four must be given back, or the queue would
        // stall.
        QCOMPARE(f.queue.active(), 0);
    }

    // Without tools nothing starts; the queue waits and starts when asked once they are found.
    void waitsForTools()
    {
        // This folder is never created, so the look finds no tools.
        Fixture f(m_dir.filePath(str("no tools")));
        const Item item = itemFor("/m/a.wav");
        f.queue.enqueue({item});
        QCOMPARE(f.queue.active(), 0);
        QCOMPARE(f.runner.probesStarted(), 0);
        f.tools.refresh(toolFolder());
        // The test asks the queue itself after the new look. As with enqueue(), one analysis
        // starts before the call returns.
        f.queue.pump();
        QCOMPARE(f.queue.active(), 1);
        QCOMPARE(f.runner.pendingProbes().size(), 1);
    }

    // Items that left the list before their turn are never analysed; a running analysis ends.
    void forgottenItemsAreNotAnalysed()
    {
        Fixture f(toolFolder());
        QList<Item> items;
        for (int i = 0; i < 6; ++i)
            items.append(itemFor(QStringLiteral("/m/%1.wav").arg(i).toUtf8().constData()));
        f.queue.enqueue(items);
        QTRY_COMPARE(f.queue.active(), 4);
        // Items 0 to 3 are running, 4 and 5 are waiting. Forgetting 0 and 4 takes just 4 out of
        // the waiting ones, which leaves one.
        f.queue.forget({items.at(0)->id(), items.at(4)->id()});
        QCOMPARE(f.queue.queued(), 1);
        // Item 0 still needs its answer because its analysis goes on. Item 4 is left out: it never
        // starts, so waiting for it would time out.
        for (int i : {0, 1, 2, 3, 5})
            QVERIFY(QTest::qWaitFor(
                [&] { return f.runner.answerProbe(items.at(i)->url(), audioFile("pcm_s16le", 44100, 16)); }));
        QTRY_COMPARE(f.queue.active(), 0);
        QCOMPARE(f.runner.probesStarted(), 5);
        QVERIFY(items.at(0)->status().is(ConversionStatus::ready)); // it had started
        QVERIFY(items.at(4)->status().is(ConversionStatus::probing));
    }
};

QTEST_GUILESS_MAIN(TestProbeQueue)
#include "tst_probequeue.moc"
