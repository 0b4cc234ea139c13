// Which waiting files share an ffmpeg run, over snapshots of a list built by hand, and the
// short wait of a run for analyses on a clock the test moves.
#include "FakeWaitClock.h"
#include "model/RunGrouping.h"

#include "MediaInfoBuilders.h"
#include "TestHelpers.h"

#include <QTest>

using RunGrouping::Item;

namespace {

// A list from "name[:detail]" entries: a number of seconds, "cover" (a cover picture kept),
// "silent" (a video without sound), "analysing", "converting" or "single" (a file that gets runs of its own).
struct List
{
    // Kept in the order of the entries, so a row in a test table is the index of its entry.
    QList<Item> items;
    QSet<QUuid> singleRuns;
    // The row of the first file being analysed, or the size of the list when there is none.
    qsizetype firstAnalysing = 0;
    // Counts files waiting, being analysed or being converted; this is the number that is spread
    // over the slots.
    qsizetype notConverted = 0;

    explicit List(const QStringList &entries)
    {
        for (const QString &entry : entries) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            // value() gives an empty string for an entry without a colon, where at() would be out
            // of range.
            const QString detail = parts.value(1);
            auto item = std::make_shared<ConversionItem>(
                QUrl::fromLocalFile(QStringLiteral("/music/") + parts.first() + QStringLiteral(".wav")), std::nullopt);
            MediaInfo info = detail == QLatin1String("silent") ? videoFile("h264", 640, 360, std::nullopt)
                                                               : audioFile("pcm_s16le", 44100, 16);
            // Words such as "cover" convert to 0 and so keep the builder's duration; only "150"
            // and the like replace it.
            if (detail.toDouble() > 0)
                info.duration = detail.toDouble();
            if (detail == QLatin1String("cover"))
                info.coverStreamIndex = 1;
            item->setInfo(info);
            // Every other detail, a number or "single" for example, leaves the file waiting and so
            // ready for a run.
            item->setStatus(detail == QLatin1String("analysing")        ? ConversionStatus::probing
                                : detail == QLatin1String("converting") ? ConversionStatus::converting
                                                                        : ConversionStatus::waiting);
            if (detail == QLatin1String("single"))
                singleRuns.insert(item->id());
            items << item;
        }
        // The size serves as the mark for "none yet": once a row is stored, the check in the loop
        // fails and later analysing files do not overwrite it.
        firstAnalysing = items.size();
        for (qsizetype row = 0; row < items.size(); ++row) {
            const ConversionStatus::Kind kind = items.at(row)->status().kind();
            if (kind == ConversionStatus::probing && firstAnalysing == items.size())
                firstAnalysing = row;
            notConverted += kind == ConversionStatus::probing || kind == ConversionStatus::waiting
                || kind == ConversionStatus::converting;
        }
    }

    RunGrouping::Snapshot snapshot() const { return {items, firstAnalysing, notConverted, singleRuns}; }
};

// Turns a group into a short text for the tables: a.wav and b.wav become "a+b". The 4 characters
// cut are the ".wav" that List adds.
QString names(const QList<Item> &group)
{
    QStringList names;
    for (const Item &item : group)
        names << item->url().fileName().chopped(4);
    return names.join(QLatin1Char('+'));
}

ConversionSettings settingsFor(OutputFormat format)
{
    ConversionSettings settings;
    settings.format = format;
    return settings;
}

} // namespace

class TestRunGrouping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected group starts at the given row and runs on without gaps. The last column tells
    // whether the group is shorter than it might be because a file is still being analysed.
    void groupAt_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("maxGroupSize");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("cutByAnalyses");
        QTest::newRow("short files share a run") << strings({"a", "b", "c"}) << 1 << 32 << 0 << str("a+b+c") << false;
        // Six files over two slots make three a run, so the second slot gets as many as the first.
        QTest::newRow("spread over the slots")
            << strings({"a", "b", "c", "d", "e", "f"}) << 2 << 32 << 0 << str("a+b+c") << false;
        // The converting file counts among the four, which over two slots makes two a run, taken
        // from row 1 on.
        QTest::newRow("converting files count as not converted yet")
            << strings({"a:converting", "b", "c", "d"}) << 2 << 32 << 1 << str("b+c") << false;
        QTest::newRow("at most the group size")
            << strings({"a", "b", "c", "d"}) << 1 << 3 << 0 << str("a+b+c") << false;
        QTest::newRow("a group size of one runs alone") << strings({"a", "b"}) << 1 << 1 << 0 << str("a") << false;
        QTest::newRow("a long file runs alone") << strings({"a:150", "b"}) << 1 << 32 << 0 << str("a") << false;
        // The run stops at b instead of stepping over it, so c is left for a later run although it
        // could share.
        QTest::newRow("a long file ends a run") << strings({"a", "b:150", "c"}) << 1 << 32 << 0 << str("a") << false;
        // Six files of 100 seconds make exactly 600, which is still allowed; the seventh would
        // make 700.
        QTest::newRow("at most ten minutes a run")
            << strings({"a:100", "b:100", "c:100", "d:100", "e:100", "f:100", "g:100"}) << 1 << 32 << 0
            << str("a+b+c+d+e+f") << false;
        QTest::newRow("a kept cover picture runs alone")
            << strings({"a", "b:cover", "c"}) << 1 << 32 << 0 << str("a") << false;
        QTest::newRow("a file of runs of its own ends a run")
            << strings({"a", "b:single", "c"}) << 1 << 32 << 0 << str("a") << false;
        // The target is four, but c's length and streams are not known yet. The run stops there
        // with two files, and waiting might let it grow.
        QTest::newRow("a file still analysed cuts the run")
            << strings({"a", "b", "c:analysing", "d"}) << 1 << 32 << 0 << str("a+b") << true;
        // Four files over two slots make a target of two, which a and b already reach, so c's
        // analysis could add nothing.
        QTest::newRow("a full run is not cut")
            << strings({"a", "b", "c:analysing", "d"}) << 2 << 32 << 0 << str("a+b") << false;
        // At 150 seconds the first file runs alone in any case, so there is no reason to wait for
        // the second.
        QTest::newRow("a file that cannot share is not held")
            << strings({"a:150", "b:analysing"}) << 1 << 32 << 0 << str("a") << false;
    }
    void groupAt()
    {
        QFETCH(QStringList, files);
        QFETCH(int, slotCount);
        QFETCH(int, maxGroupSize);
        QFETCH(int, row);
        QFETCH(QString, group);
        QFETCH(bool, cutByAnalyses);
        const List list(files);
        // MP3 is an audio format that keeps covers, which the row with a cover picture needs.
        const ConversionSettings settings = settingsFor(OutputFormat::mp3);
        const RunGrouping::Limits limits{slotCount, maxGroupSize};
        const QList<Item> found = RunGrouping::groupAt(list.snapshot(), row, settings, limits);
        QCOMPARE(names(found), group);
        // Takes the group just found, along with the same row, settings and limits, as it judges
        // why that very group ended.
        QCOMPARE(RunGrouping::cutByAnalyses(list.snapshot(), found, row, settings, limits), cutByAnalyses);
    }

    void whoCanJoin_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format"); // an OutputFormat::Case
        QTest::addColumn<bool>("joins");
        QTest::newRow("short audio") << str("a") << int(OutputFormat::mp3) << true;
        QTest::newRow("a video output") << str("a") << int(OutputFormat::mp4) << false;
        QTest::newRow("no audio stream") << str("a:silent") << int(OutputFormat::mp3) << false;
        // The cover counts only if the output keeps it: the same file is refused for MP3 and
        // accepted for WAV in the next row.
        QTest::newRow("a cover kept by the format") << str("a:cover") << int(OutputFormat::mp3) << false;
        QTest::newRow("a cover the format drops") << str("a:cover") << int(OutputFormat::wav) << true;
        // The limit itself is already too long: 120 seconds is refused, while the 100-second files
        // of groupAt share a run.
        QTest::newRow("two minutes") << str("a:120") << int(OutputFormat::mp3) << false;
        QTest::newRow("runs of its own") << str("a:single") << int(OutputFormat::mp3) << false;
        QTest::newRow("a line break in the name") << str("a\nb") << int(OutputFormat::mp3) << false;
    }
    void whoCanJoin()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(bool, joins);
        const List list({file});
        QCOMPARE(RunGrouping::canJoin(*list.items.first(), settingsFor(OutputFormat::Case(format)), list.singleRuns),
                 joins);
    }

    void target_data()
    {
        QTest::addColumn<int>("notConverted");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<int>("maxGroupSize");
        QTest::addColumn<int>("target");
        QTest::newRow("one slot takes all") << 5 << 1 << 32 << 5;
        // 5 files over 2 slots is 2.5, rounded up to 3, so that two runs are enough for all of
        // them.
        QTest::newRow("evenly over the slots, rounded up") << 5 << 2 << 32 << 3;
        // An even share would be 50 files, which the group size cuts to 32.
        QTest::newRow("never past the group size") << 100 << 2 << 32 << 32;
        QTest::newRow("never below one") << 0 << 4 << 32 << 1;
        // Counting 0 slots as one also keeps the share from being a division by zero.
        QTest::newRow("a limit below one counts as one") << 5 << 0 << 32 << 5;
    }
    void target()
    {
        QFETCH(int, notConverted);
        QFETCH(int, slotCount);
        QFETCH(int, maxGroupSize);
        QFETCH(int, target);
        // The cast gives both sides the same type, which QCOMPARE asks for.
        QCOMPARE(RunGrouping::target(notConverted, {slotCount, maxGroupSize}), qsizetype(target));
    }

    // A cut run holds until the wait runs out, then once lets the run start with what it has; a
    // run no longer cut ends the wait, and the next cut one waits again in full.
    void theWaitForAnalyses()
    {
        // Time passes only when the test advances this clock, so the steps of 249 and 1
        // milliseconds are exact on a slow machine too.
        const auto clock = std::make_shared<FakeWaitClock>();
        int over = 0;
        RunGrouping::AnalysisWait wait(std::chrono::milliseconds(250), clock, [&] { ++over; });
        QVERIFY(wait.holds(true));
        clock->advance(std::chrono::milliseconds(249));
        QCOMPARE(over, 0);
        // Asking again during the wait must not start it over; otherwise the one millisecond below
        // would not end it.
        QVERIFY(wait.holds(true));
        clock->advance(std::chrono::milliseconds(1));
        QCOMPARE(over, 1);
        QVERIFY(!wait.holds(true)); // ran out: this run starts
        QVERIFY(wait.holds(true)); // the next one waits again
        // This ends the wait begun on the line above before its time, so the clock must have
        // nothing left to run.
        QVERIFY(!wait.holds(false));
        QVERIFY(!clock->isActive());
        wait.reset();
        QVERIFY(wait.holds(true));
        // The full 250 milliseconds are needed again after a reset, and the callback is called a
        // second time.
        clock->advance(std::chrono::milliseconds(250));
        QCOMPARE(over, 2);

        // A wait of zero turns holding off: even a cut run starts at once.
        RunGrouping::AnalysisWait none(std::chrono::milliseconds(0), clock, [&] { ++over; });
        QVERIFY(!none.holds(true));
    }
};

// Runs without a display, as nothing here needs more than Qt's core application.
QTEST_GUILESS_MAIN(TestRunGrouping)
#include "tst_rungrouping.moc"
