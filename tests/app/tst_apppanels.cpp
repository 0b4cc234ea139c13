// The open panels' answers reach the model and the preferences; the model starts nothing.
#include "AppPanels.h"
#include "FakeToolRunner.h"
#include "ModelFixture.h"

#include "TestHelpers.h"

#include <QTest>

class TestAppPanels : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void outputFolderPanel()
    {
        auto runner = std::make_shared<FakeToolRunner>();
        ModelFixture f({}, [runner](AppModel::Options &options) { options.runner = runner; });
        std::optional<QUrl> startedIn;
        std::optional<QUrl> answer = QUrl::fromLocalFile(str("/chosen/folder"));
        AppPanels::Dialogs dialogs;
        dialogs.chooseOutputFolder = [&](const std::optional<QUrl> &start) {
            startedIn = start;
            return answer;
        };
        AppPanels panels(*f.model, dialogs);
        f.preferences->setOutputFolderPath(str("/old"));
        QVERIFY(panels.chooseOutputFolder());
        QCOMPARE(startedIn->toLocalFile(), str("/old/"));
        QCOMPARE(f.preferences->outputFolderPath(), str("/chosen/folder"));
        // Choosing a folder does not change where outputs go.
        QCOMPARE(f.preferences->outputLocation(), OutputLocation::sourceFolder);

        answer.reset(); // cancelled
        QVERIFY(!panels.chooseOutputFolder());
        QCOMPARE(f.preferences->outputFolderPath(), str("/chosen/folder"));
    }

    void addPanel()
    {
        auto runner = std::make_shared<FakeToolRunner>();
        ModelFixture f({}, [runner](AppModel::Options &options) { options.runner = runner; });
        QFile(m_dir.filePath(str("p.wav"))).open(QIODevice::WriteOnly);
        QList<QUrl> files{QUrl::fromLocalFile(m_dir.filePath(str("p.wav")))};
        AppPanels::Dialogs dialogs;
        dialogs.chooseFiles = [&] { return files; };
        AppPanels panels(*f.model, dialogs);
        panels.presentAddPanel();
        QTRY_COMPARE(f.model->items().size(), 1);
        QCOMPARE(f.model->items().first()->url(), files.first());

        files.clear(); // cancelled
        panels.presentAddPanel();
        QCOMPARE(f.model->pendingScans(), 0);
        QCOMPARE(f.model->items().size(), 1);
    }

    void toolsPanel()
    {
        auto runner = std::make_shared<FakeToolRunner>();
        ModelFixture f({}, [runner](AppModel::Options &options) {
            options.runner = runner;
            options.toolSearchFolders = QStringList();
        });
        QVERIFY(!f.model->tools());
        const QString tools = makeToolFolder(m_dir.filePath(str("my tools")));
        std::optional<QUrl> answer = QUrl::fromLocalFile(tools);
        AppPanels::Dialogs dialogs;
        dialogs.chooseFFmpeg = [&] { return answer; };
        AppPanels panels(*f.model, dialogs);
        panels.chooseFFmpegLocation();
        QCOMPARE(f.preferences->customFFmpegPath(), tools);
        QVERIFY(f.model->tools());
        QCOMPARE(f.model->tools()->ffmpeg, QUrl::fromLocalFile(tools + str("/ffmpeg")));
        QTRY_VERIFY(f.model->toolsReady());

        answer.reset(); // cancelled: the location stays
        panels.chooseFFmpegLocation();
        QCOMPARE(f.preferences->customFFmpegPath(), tools);
    }
};

QTEST_MAIN(TestAppPanels)
#include "tst_apppanels.moc"
