// The open panels' answers reach the model and the preferences; the model starts nothing.
#include "AppPanels.h"
#include "FakeToolRunner.h"
#include "ModelFixture.h"

#include "TestHelpers.h"
#include "TestProcesses.h"

#include <QDir>
#include <QStandardPaths>
#include <QTest>

// Each case gives AppPanels a Dialogs struct whose lambdas stand in for the real dialogs, calls
// the panel method and then reads the preferences and the model. The lambdas capture by reference,
// so changing the local answer between two calls changes what the next dialog returns. An empty
// optional or an empty list plays the user cancelling. m_dir is shared by the cases, so names made
// in it must not clash.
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
        // The stored path has no trailing slash but the start URL has one: /old becomes /old/,
        // which marks the URL as the directory itself rather than an entry called old inside /.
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
        // An empty file is enough here. Opening it creates it, and the temporary QFile closes it
        // at the end of the statement.
        QFile(m_dir.filePath(str("p.wav"))).open(QIODevice::WriteOnly);
        QList<QUrl> files{QUrl::fromLocalFile(m_dir.filePath(str("p.wav")))};
        AppPanels::Dialogs dialogs;
        dialogs.chooseFiles = [&] { return files; };
        AppPanels panels(*f.model, dialogs);
        const QString home = QDir::homePath();
        // Nothing has been added yet, so a default is offered. Which of the two it is depends on
        // the machine, so both are accepted.
        QVERIFY(panels.addStartFolder() == home
                || panels.addStartFolder() == QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
        panels.presentAddPanel();
        // The item arrives only after the event loop has run, so the count is polled instead of
        // read once.
        QTRY_COMPARE(f.model->items().size(), 1);
        QCOMPARE(f.model->items().first()->url(), files.first());
        // The next panel opens where this one added from, while that folder is there.
        QCOMPARE(f.preferences->lastAddFolder(), m_dir.path());
        QCOMPARE(panels.addStartFolder(), m_dir.path());
        // This folder is never created, so the remembered path must be passed over for another
        // one.
        f.preferences->setLastAddFolder(m_dir.filePath(str("gone")));
        QVERIFY(panels.addStartFolder() != m_dir.filePath(str("gone")));

        files.clear(); // cancelled
        panels.presentAddPanel();
        // Without this check the unchanged count below could merely mean that a scan had not
        // finished yet.
        QCOMPARE(f.model->pendingScans(), 0);
        QCOMPARE(f.model->items().size(), 1);
    }

    void toolsPanel()
    {
        auto runner = std::make_shared<FakeToolRunner>();
        ModelFixture f({}, [runner](AppModel::Options &options) {
            options.runner = runner;
            // With no folders to search, tools installed on the machine are not picked up. tools()
            // therefore starts out null, and what it holds later comes from the chosen folder.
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
        // tools() is set as soon as the panel returns, while readiness may follow later and is
        // polled.
        QTRY_VERIFY(f.model->toolsReady());

        // The executable itself stands for its folder.
        f.preferences->setCustomFFmpegPath(QString());
        // The preference was cleared just above, so the check below passes only if this call
        // stores the folder again: an answer of "my tools/ffmpeg" must be kept as "my tools".
        answer = QUrl::fromLocalFile(tools + str("/ffmpeg"));
        panels.chooseFFmpegLocation();
        QCOMPARE(f.preferences->customFFmpegPath(), tools);

        answer.reset(); // cancelled: the location stays
        panels.chooseFFmpegLocation();
        QCOMPARE(f.preferences->customFFmpegPath(), tools);
    }

    // A folder without the tools is refused with a word, and the tools in use stay.
    void toolsPanelRefusesAFolderWithoutThem_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::newRow("empty folder") << QStringList();
        QTest::newRow("only ffprobe") << QStringList{str("ffprobe")};
        // "ffmpeg.txt" is a marker and not a file name: the test turns it into a file called
        // ffmpeg that lacks the execute permission.
        QTest::newRow("ffmpeg not executable") << QStringList{str("ffprobe"), str("ffmpeg.txt")};
    }
    void toolsPanelRefusesAFolderWithoutThem()
    {
        QFETCH(QStringList, present);
        auto runner = std::make_shared<FakeToolRunner>();
        const QString tools = makeToolFolder(m_dir.filePath(str("good tools")));
        ModelFixture f({}, [&](AppModel::Options &options) {
            options.runner = runner;
            options.toolSearchFolders = QStringList();
        });
        // Working tools come first, so that the refusal has something to leave in place.
        f.preferences->setCustomFFmpegPath(tools);
        f.model->refreshTools();
        QVERIFY(f.model->tools());

        QTemporaryDir other;
        for (const QString &name : present) {
            if (name.endsWith(str(".txt")))
                QFile(other.filePath(str("ffmpeg"))).open(QIODevice::WriteOnly);
            else
                writeExecutable(other.filePath(name), "#!/bin/sh\n");
        }
        QStringList warnings;
        AppPanels::Dialogs dialogs;
        dialogs.chooseFFmpeg = [&] { return std::optional(QUrl::fromLocalFile(other.path())); };
        dialogs.warn = [&](const QString &, const QString &text) { warnings << text; };
        AppPanels panels(*f.model, dialogs);
        panels.chooseFFmpegLocation();
        // Exactly one warning is expected, and its text must name the refused folder.
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.first().contains(other.path()));
        QCOMPARE(f.preferences->customFFmpegPath(), tools);
        QCOMPARE(f.model->tools()->ffmpeg, QUrl::fromLocalFile(tools + str("/ffmpeg")));
    }
};

QTEST_MAIN(TestAppPanels)
#include "tst_apppanels.moc"
