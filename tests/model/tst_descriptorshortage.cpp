// A conversion that cannot start for want of descriptors, over a runner that starts nothing: the
// helpers kept for reuse are asked to give theirs back, the file waits while anything that holds
// descriptors still runs (here, the analysis of another file) and tries again when it ends, and
// it fails only when nothing runs.
#include "FakeToolRunner.h"
#include "model/BatchScheduler.h"
#include "model/ItemList.h"
#include "model/ToolState.h"
#include "platform/fakes/FakePlatformServices.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include "MediaInfoBuilders.h"
#include "TestHelpers.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

using Item = BatchScheduler::Item;

const QString shortage = QStringLiteral("Too many open files");

} // namespace

class TestDescriptorShortage : public QObject
{
    Q_OBJECT

    // A scheduler over a private list and preferences (MP3, sixteen slots), fake services and
    // tools that are found and ready.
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

        Fixture()
        {
            preferences.setFormat(OutputFormat::mp3);
            preferences.setMaxConcurrentJobs(16);
            tools.refresh(makeToolFolder(home.filePath(str("tools"))));
            BatchScheduler::Options options;
            options.platform = fakes.services();
            options.journalDirectory = home.filePath(str("journal"));
            options.maxGroupSize = 1;
            scheduler = std::make_unique<BatchScheduler>(list, preferences, tools, runner, options);
            QObject::connect(&tools, &ToolState::detailsRead, scheduler.get(), &BatchScheduler::launchNext);
        }
        ~Fixture() { scheduler.reset(); }

        // A file of the fixture's folder, still being analysed.
        Item append(const QString &name)
        {
            return list.append({{QUrl::fromLocalFile(home.filePath(name)), std::nullopt}}).first();
        }
        static void analysed(const Item &item)
        {
            MediaInfo info = audioFile("pcm_s16le", 44100, 16);
            info.duration = 1;
            item->setInfo(info);
            item->setStatus(ConversionStatus::ready);
        }
    };

private Q_SLOTS:
    void shortOfDescriptors_data()
    {
        QTest::addColumn<bool>("analysing"); // another file is still being analysed
        QTest::newRow("while another file is analysed") << true;
        QTest::newRow("with nothing else running") << false;
    }
    void shortOfDescriptors()
    {
        QFETCH(bool, analysing);
        Fixture f;
        const Item a = f.append(str("a.wav"));
        Fixture::analysed(a);
        const Item b = analysing ? f.append(str("b.wav")) : Item();
        f.scheduler->start();
        QTRY_COMPARE(f.runner.conversions().size(), 1);
        f.runner.conversions().first()->end(std::unexpected(FFmpegError::descriptorShortage(shortage)));
        QTRY_COMPARE(f.runner.descriptorYields, 1);

        if (!analysing) {
            // Tried once more, as descriptors given back may take a pass to be free, then failed.
            QTRY_COMPARE(f.runner.conversions().size(), 2);
            f.runner.conversions().last()->end(std::unexpected(FFmpegError::descriptorShortage(shortage)));
            QTRY_VERIFY(a->status().is(ConversionStatus::failed));
            QCOMPARE(a->status().message(), shortage);
            QVERIFY(!f.scheduler->isConverting());
            return;
        }
        // Until the analysis gives its descriptors back, another start would only fail again.
        QTRY_VERIFY(a->status().is(ConversionStatus::waiting));
        QCoreApplication::processEvents();
        QCOMPARE(f.runner.conversions().size(), 1);
        Fixture::analysed(b);
        f.scheduler->join(b);
        f.scheduler->analysisEnded();
        QTRY_COMPARE(f.runner.conversions().size(), 2);
        f.runner.conversions().last()->succeed();
        QTRY_COMPARE(f.runner.conversions().size(), 3);
        f.runner.conversions().last()->succeed();
        QTRY_VERIFY(!f.scheduler->isConverting());
        QVERIFY2(a->status().is(ConversionStatus::done), qPrintable(a->status().message()));
        QVERIFY2(b->status().is(ConversionStatus::done), qPrintable(b->status().message()));
    }
};

QTEST_GUILESS_MAIN(TestDescriptorShortage)
#include "tst_descriptorshortage.moc"
