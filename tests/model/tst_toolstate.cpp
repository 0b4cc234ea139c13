// The tools in use: found on the disk at once, their details read afterwards, and only the
// latest look counts.
#include "FakeToolRunner.h"
#include "model/ToolState.h"

#include "TestHelpers.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestToolState : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void noToolsIsReadyAtOnce()
    {
        FakeToolRunner runner;
        ToolState state(runner, {QString(), QStringList()});
        QSignalSpy ready(&state, &ToolState::readyChanged);
        state.refresh(m_dir.filePath(str("nothing here")));
        QVERIFY(!state.tools());
        QVERIFY(state.isReady());
        QCOMPARE(ready.size(), 1);
        QVERIFY(!state.ffmpegVersion());
        QVERIFY(state.softwareEncoders().isEmpty());
    }

    void detailsFollowTheTools()
    {
        FakeToolRunner runner;
        runner.holdDetails = true;
        runner.hardware = {{str("h264_vaapi")}, str("/dev/dri/renderD128")};
        const QString folder = makeToolFolder(m_dir.filePath(str("tools")));
        ToolState state(runner, {m_dir.filePath(str("dri")), QStringList()});
        QSignalSpy detailsRead(&state, &ToolState::detailsRead);
        QSignalSpy version(&state, &ToolState::ffmpegVersionChanged);
        state.refresh(folder);
        QCOMPARE(state.tools()->ffmpeg, QUrl::fromLocalFile(folder + str("/ffmpeg")));
        QCOMPARE(state.tools()->ffprobe, QUrl::fromLocalFile(folder + str("/ffprobe")));
        QVERIFY(!state.isReady());

        runner.releaseDetails();
        QTRY_VERIFY(state.isReady());
        QCOMPARE(detailsRead.size(), 1);
        QCOMPARE(state.ffmpegVersion(), str("9.9-fake"));
        QCOMPARE(state.softwareEncoders(), QSet<QString>{str("libx264")});
        QVERIFY(state.hardwareEncoders().contains(str("h264_vaapi")));
        QCOMPARE(version.size(), 1);
    }

    // A program that converts to audio formats only: ready once the tools are found, and ffmpeg
    // is never asked.
    void detailsNotWantedAreNotAskedFor()
    {
        FakeToolRunner runner;
        runner.holdDetails = true;
        const QString folder = makeToolFolder(m_dir.filePath(str("tools")));
        ToolState state(runner, {QString(), QStringList(), false});
        state.refresh(folder);
        QVERIFY(state.tools());
        QVERIFY(state.isReady());
        // A state that wants the details, looking after it on the same runner: once those are
        // read, whatever the first one would have asked for has been asked too.
        ToolState wanting(runner, {QString(), QStringList()});
        QSignalSpy detailsRead(&wanting, &ToolState::detailsRead);
        wanting.refresh(folder);
        runner.releaseDetails();
        QTRY_COMPARE(detailsRead.size(), 1);
        QCOMPARE(runner.detailsAsked(), 3); // the second state's version, software and hardware
        QVERIFY(!state.ffmpegVersion());
        QVERIFY(state.softwareEncoders().isEmpty());
    }

    // A look started while the details of an earlier one are still being read: only the
    // latest makes the tools ready.
    void onlyTheLatestLookCounts()
    {
        FakeToolRunner runner;
        runner.holdDetails = true;
        const QString first = makeToolFolder(m_dir.filePath(str("first")));
        const QString second = makeToolFolder(m_dir.filePath(str("second")));
        ToolState state(runner, {QString(), QStringList()});
        QSignalSpy detailsRead(&state, &ToolState::detailsRead);
        state.refresh(first);
        state.refresh(second);
        QCOMPARE(state.tools()->ffmpeg, QUrl::fromLocalFile(second + str("/ffmpeg")));
        runner.releaseDetails(); // both reads go on
        QTRY_COMPARE(detailsRead.size(), 1);
        QVERIFY(state.isReady());
        QCoreApplication::processEvents();
        QCOMPARE(detailsRead.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestToolState)
#include "tst_toolstate.moc"
