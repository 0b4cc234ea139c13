#include "ModelFixture.h"

#include "MediaFixtures.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList statuses(const QList<AppModel::Item> &items)
{
    QStringList list;
    for (const auto &item : items) {
        static const char *const names[] = {"probing", "ready", "waiting", "converting", "done", "failed", "cancelled"};
        list << QString::fromLatin1(names[item->status().kind()]);
    }
    return list;
}



} // namespace

class TestAppModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    QString m_wav;
    QString m_wav2;
    QString m_video;

    QString copyTo(const QString &source, const QString &relative)
    {
        const QString target = m_media.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            qFatal("copy failed");
        return target;
    }
    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }

private Q_SLOTS:
    void initTestCase()
    {
        MediaFixtures fixtures(m_media.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav(QStringLiteral("tone.wav"), 1.0);
        m_wav2 = fixtures.toneWav(QStringLiteral("long.wav"), 3.0);
        m_video = fixtures.testsrcMp4(QStringLiteral("silent.mp4"), 160, 120, 1.0, false);
        QVERIFY(!m_wav.isEmpty() && !m_wav2.isEmpty() && !m_video.isEmpty());
    }

    // ---- the list ---------------------------------------------------------------------------

    void appendSkipsListedPaths()
    {
        ModelFixture f;
        AppModel &model = *f.model;
        model.append({{url(str("/Music/a.mp3")), std::nullopt},
                      {url(str("/Music/./a.mp3")), std::nullopt},
                      {url(str("/Music/A.mp3")), std::nullopt},
                      {url(str("/Music/sub/../a.mp3")), std::nullopt},
                      {url(str("/Music/b.mp3")), url(str("/Music"))}});
        QCOMPARE(model.items().size(), 3);
        QCOMPARE(model.items().at(0)->url(), url(str("/Music/a.mp3")));
        QCOMPARE(model.items().at(1)->url(), url(str("/Music/A.mp3")));
        QCOMPARE(model.items().at(2)->baseFolder(), url(str("/Music")));
        model.append({{url(str("/Music/b.mp3")), std::nullopt}});
        QCOMPARE(model.items().size(), 3);
        const auto &first = model.items().first();
        QVERIFY(!first->info() && !first->speed() && !first->outputURL() && !first->outputSize());
        QCOMPARE(first->progress(), 0.0);
    }

    void folderAndFileInsideItInOneAdd_data()
    {
        QTest::addColumn<bool>("folderFirst");
        QTest::newRow("folder first keeps the base folder") << true;
        QTest::newRow("file first has no base folder") << false;
    }
    void folderAndFileInsideItInOneAdd()
    {
        QFETCH(bool, folderFirst);
        const QString file = copyTo(m_wav, str("Album/one.wav"));
        const QUrl folder = url(m_media.filePath(str("Album")));
        ModelFixture f;
        AppModel &model = *f.model;
        model.add(folderFirst ? QList<QUrl>{folder, url(file)} : QList<QUrl>{url(file), folder});
        QVERIFY(QTest::qWaitFor([&] { return !model.items().isEmpty(); }, 30000));
        QCOMPARE(model.items().size(), 1);
        QCOMPARE(model.items().first()->baseFolder().has_value(), folderFirst);
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
    }

    void analysisOutcomes()
    {
        const QString good = copyTo(m_wav, str("Mixed/good.wav"));
        const QString bad = m_media.filePath(str("Mixed/broken.wav"));
        QFile junk(bad);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not audio");
        junk.close();

        ModelFixture f;
        AppModel &model = *f.model;
        QVERIFY(model.tools());
        // The same unreadable file, given directly and found in a folder.
        model.add({url(bad)});
        QVERIFY(QTest::qWaitFor([&] { return model.items().size() == 1 && model.isAnalysisIdle(); }, 30000));
        QVERIFY(model.items().first()->status().is(ConversionStatus::failed));
        QVERIFY(!model.items().first()->status().message().isEmpty());
        QVERIFY(!model.items().first()->info());

        model.removeAll();
        model.add({url(m_media.filePath(str("Mixed")))});
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.items().size() == 1; }, 30000));
        QCOMPARE(model.items().first()->url(), url(good));
        QVERIFY(model.items().first()->status().is(ConversionStatus::ready));
        QVERIFY(model.items().first()->info()->audio);
    }

    void atMostFourAnalysesAtOnce()
    {
        ModelFixture f;
        AppModel &model = *f.model;
        QList<ScannedFile> files;
        for (int i = 0; i < 10; ++i)
            files.append({url(copyTo(m_wav, QStringLiteral("Ten/%1.wav").arg(i))), std::nullopt});
        int most = 0;
        QObject::connect(&model, &AppModel::activityChanged, &model, [&] { most = std::max(most, model.activeProbes()); });
        model.append(files);
        QVERIFY(QTest::qWaitFor([&] { return model.activeProbes() == 4 || model.isAnalysisIdle(); }, 30000));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        QCOMPARE(most, 4);
        QCOMPARE(statuses(model.items()), QStringList(10, str("ready")));
    }

    void removalDuringAnalysisDoesNotBringTheItemBack()
    {
        ModelFixture f;
        AppModel &model = *f.model;
        model.append({{url(copyTo(m_wav, str("R/a.wav"))), std::nullopt}});
        const AppModel::Item item = model.items().first();
        model.remove({item->id()});
        QVERIFY(model.items().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return model.activeProbes() == 0; }, 30000));
        QVERIFY(model.items().isEmpty());
        QVERIFY(item->status().is(ConversionStatus::ready)); // the detached item still got its result
    }

    // ---- output naming ----------------------------------------------------------------------

    void outputDirectory_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("preserve");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside the source") << false << str("/D") << true << str("/Users/x/Album/CD1/t.flac")
                                           << str("/Users/x/Album") << str("/Users/x/Album/CD1");
        QTest::newRow("custom with structure") << true << str("/D") << true << str("/Users/x/Album/CD1/t.flac")
                                               << str("/Users/x/Album") << str("/D/Album/CD1");
        QTest::newRow("custom with structure, trailing slash on base")
            << true << str("/D") << true << str("/Users/x/Album/t.flac") << str("/Users/x/Album/") << str("/D/Album");
        QTest::newRow("custom without structure") << true << str("/D") << false << str("/Users/x/Album/CD1/t.flac")
                                                  << str("/Users/x/Album") << str("/D");
        QTest::newRow("custom, file given directly") << true << str("/D") << true << str("/Users/x/t.flac") << QString()
                                                     << str("/D");
        QTest::newRow("custom chosen but no folder") << true << QString() << true << str("/Users/x/Album/t.flac")
                                                     << str("/Users/x/Album") << str("/Users/x/Album");
    }
    void outputDirectory()
    {
        QFETCH(bool, custom);
        QFETCH(QString, folder);
        QFETCH(bool, preserve);
        QFETCH(QString, source);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        ModelFixture f([&](Preferences &p) {
            p.setOutputLocation(custom ? OutputLocation::customFolder : OutputLocation::sourceFolder);
            p.setOutputFolderPath(folder);
            p.setPreserveFolderStructure(preserve);
        });
        const ConversionItem item(url(source), base.isEmpty() ? std::nullopt : std::optional<QUrl>(url(base)));
        QCOMPARE(QDir::cleanPath(f.model->outputDirectory(item).toLocalFile()), expected);
    }

    void freeNames()
    {
        ModelFixture f;
        AppModel &model = *f.model;
        const QString source = copyTo(m_wav, str("Names/a.wav"));
        const ConversionItem item(url(source), std::nullopt);
        QCOMPARE(model.makeOutputURL(item, OutputFormat::mp3)->toLocalFile(), m_media.filePath(str("Names/a.mp3")));
        copyTo(m_wav, str("Names/a.mp3"));
        QDir().mkpath(m_media.filePath(str("Names/a (1).mp3"))); // a folder occupies a name too
        QCOMPARE(model.makeOutputURL(item, OutputFormat::mp3)->toLocalFile(), m_media.filePath(str("Names/a (2).mp3")));
        // Converting into the source's own format never picks the source.
        QCOMPARE(model.makeOutputURL(item, OutputFormat::wav)->toLocalFile(), m_media.filePath(str("Names/a (1).wav")));
        // Only the last extension goes.
        const ConversionItem dotted(url(m_media.filePath(str("Names/a.b.flac"))), std::nullopt);
        QCOMPARE(model.makeOutputURL(dotted, OutputFormat::ogg)->toLocalFile(), m_media.filePath(str("Names/a.b.ogg")));
    }

    void outputFolderThatCannotBeCreated()
    {
        const QString blocker = copyTo(m_wav, str("Blocked/file-in-the-way"));
        ModelFixture f([&](Preferences &p) {
            p.setOutputLocation(OutputLocation::customFolder);
            p.setOutputFolderPath(blocker + str("/sub"));
        });
        const ConversionItem item(url(m_wav), std::nullopt);
        const auto result = f.model->makeOutputURL(item, OutputFormat::mp3);
        QVERIFY(!result);
        QVERIFY(!result.error().isEmpty());
    }

    void panelsAnswerTheModel()
    {
        QList<QUrl> files{url(copyTo(m_wav, str("Panel/p.wav")))};
        std::optional<QUrl> startedIn;
        ModelFixture f({}, [&](AppModel::Options &options) {
            options.panels.chooseFiles = [&] { return files; };
            options.panels.chooseOutputFolder = [&](const std::optional<QUrl> &start) {
                startedIn = start;
                return std::optional<QUrl>(url(str("/chosen/folder")));
            };
        });
        AppModel &model = *f.model;
        f.preferences->setOutputFolderPath(str("/old"));
        QVERIFY(model.chooseOutputFolder());
        QCOMPARE(startedIn->toLocalFile(), str("/old/"));
        QCOMPARE(f.preferences->outputFolderPath(), str("/chosen/folder"));
        QCOMPARE(f.preferences->outputLocation(), OutputLocation::sourceFolder);
        model.presentAddPanel();
        QVERIFY(QTest::qWaitFor([&] { return model.items().size() == 1; }, 30000));
        files.clear();
        model.presentAddPanel(); // cancelled
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        QCOMPARE(model.items().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAppModel)
#include "tst_appmodel.moc"
