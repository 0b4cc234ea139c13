/*
 * Drives an AppModel through its list, its ffprobe analyses and its choice of output names, and
 * checks what becomes of the items. A typical case builds a ModelFixture, hands the model copies
 * of small generated media and runs the event loop with qWaitFor until the model reports itself
 * idle; results arrive asynchronously, so they are read after that wait. Cases that need a stall
 * or a slow hardware test put shell scripts in the place of ffprobe or ffmpeg through the custom
 * tool path. The naming cases at the end ask the model for folders and addresses directly and
 * start no conversion. One temporary folder serves the whole run, so the cases keep their files in
 * separate subfolders of it.
 */
#include "FakeTools.h"
#include "ModelFixture.h"

#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"
#include "TestProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns the items' states into words, so that a whole list is compared in one QCOMPARE and a
// mismatch prints something readable.
QStringList statuses(const QList<AppModel::Item> &items)
{
    QStringList list;
    for (const auto &item : items) {
        // Indexed by the numeric value of kind(), so the words must stand in the order of its
        // enumerators; a new kind needs a word at the same position, and a value past the last one
        // would read outside the array.
        static const char *const names[] = {"probing", "ready", "waiting", "converting", "done", "failed", "cancelled"};
        list << QString::fromLatin1(names[item->status().kind()]);
    }
    return list;
}

} // namespace

// The fixtures are generated once and copied by the cases, so a case may replace or add files
// without changing what the next one starts from.
class TestAppModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    // One second of tone, the source behind nearly every copy made here.
    QString m_wav;
    QString m_wav2;
    QString m_video;

    // Copies a fixture to a path below m_media, with its parent folders, and returns the absolute
    // path. A failed copy ends the program through qFatal, because QVERIFY returns without a value
    // and so cannot be used in a function that returns a QString.
    QString copyTo(const QString &source, const QString &relative)
    {
        const QString target = m_media.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy refuses to overwrite, so a copy left by an earlier data row has to go first.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            qFatal("copy failed");
        return target;
    }
    static QUrl url(const QString &path) { return QUrl::fromLocalFile(path); }

    // Fake tools in `folder` whose ffprobe stays silent for a minute on arguments matching the
    // shell pattern `stallOn`, and runs the real one otherwise. Empty when they cannot be made.
    QString toolsWhoseProbeStalls(const QString &folder, const QByteArray &stallOn)
    {
        // The ffmpeg made here reports progress for about a second: int(1.0 / 0.05) gives 20 steps
        // of 50 ms.
        const QString tools = makeFakeTools(m_media.filePath(folder), 1.0);
        // The pattern is matched against all arguments joined by spaces, so it needs a leading and
        // a trailing star to find part of a path. With exec the shell turns into sleep or ffprobe,
        // so a signal to the process reaches that program and not a shell around it.
        if (!writeExecutable(tools + str("/ffprobe"),
                             "#!/bin/sh\ncase \"$*\" in " + stallOn + ") exec sleep 60 ;; esac\nexec '"
                                 + QFile::encodeName(QStandardPaths::findExecutable(str("ffprobe"))) + "' \"$@\"\n"))
            return {};
        return tools;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MediaFixtures fixtures(m_media.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav(QStringLiteral("tone.wav"), 1.0);
        m_wav2 = fixtures.toneWav(QStringLiteral("long.wav"), 3.0);
        m_video = fixtures.testsrcMp4(QStringLiteral("silent.mp4"), 160, 120, 1.0, false);
        // An empty path marks a fixture that could not be made. A failure in initTestCase keeps Qt
        // Test from running the cases, which would otherwise fail in less obvious ways.
        QVERIFY(!m_wav.isEmpty() && !m_wav2.isEmpty() && !m_video.isEmpty());
    }

    // ---- the list ---------------------------------------------------------------------------

    void appendSkipsListedPaths()
    {
        ModelFixture f;
        AppModel &model = *f.model;
        // Five addresses leave three items: "./a.mp3" and "sub/../a.mp3" reduce to the path of the
        // first, while A.mp3 differs in case and counts as another file. The comparison is one of
        // paths, so the files need not exist.
        model.append({{url(str("/Music/a.mp3")), std::nullopt},
                      {url(str("/Music/./a.mp3")), std::nullopt},
                      {url(str("/Music/A.mp3")), std::nullopt},
                      {url(str("/Music/sub/../a.mp3")), std::nullopt},
                      {url(str("/Music/b.mp3")), url(str("/Music"))}});
        QCOMPARE(model.items().size(), 3);
        QCOMPARE(model.items().at(0)->url(), url(str("/Music/a.mp3")));
        QCOMPARE(model.items().at(1)->url(), url(str("/Music/A.mp3")));
        QCOMPARE(model.items().at(2)->baseFolder(), url(str("/Music")));
        // Paths from an earlier append count as listed too, even when the address now comes
        // without the base folder it had then.
        model.append({{url(str("/Music/b.mp3")), std::nullopt}});
        QCOMPARE(model.items().size(), 3);
        const auto &first = model.items().first();
        // Read without a turn of the event loop since append, so these are the values an item
        // starts with.
        QVERIFY(!first->info() && !first->speed() && !first->outputURL() && !first->outputSize());
        QCOMPARE(first->progress(), 0.0);
    }

    void folderAndFileInsideItInOneAdd_data()
    {
        QTest::addColumn<bool>("folderFirst");
        QTest::newRow("folder first keeps the base folder") << true;
        QTest::newRow("file first has no base folder") << false;
    }
    // The same file is reached twice in one add, by its own address and through its folder. The
    // first mention wins as a whole: its base folder, or the lack of one, is kept and the later
    // duplicate changes nothing.
    void folderAndFileInsideItInOneAdd()
    {
        QFETCH(bool, folderFirst);
        const QString file = copyTo(m_wav, str("Album/one.wav"));
        const QUrl folder = url(m_media.filePath(str("Album")));
        ModelFixture f;
        AppModel &model = *f.model;
        model.add(folderFirst ? QList<QUrl>{folder, url(file)} : QList<QUrl>{url(file), folder});
        // The list may still be empty when add returns, so this wait has to come before the count
        // and before first().
        QVERIFY(QTest::qWaitFor([&] { return !model.items().isEmpty(); }, 30000));
        QCOMPARE(model.items().size(), 1);
        QCOMPARE(model.items().first()->baseFolder().has_value(), folderFirst);
        // Lets the analysis end before the fixture is destroyed with the case.
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
    }

    // How a failed analysis shows depends on how the file came. Given directly, it stays in the
    // list as failed with a message; met in a folder, it is left out and itemDropped reports it.
    // The spy listens during both halves, so its final count of one also shows that the direct
    // route emits nothing.
    void analysisOutcomes()
    {
        const QString good = copyTo(m_wav, str("Mixed/good.wav"));
        const QString bad = m_media.filePath(str("Mixed/broken.wav"));
        QFile junk(bad);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("this is not audio");
        // Closing flushes the bytes, so ffprobe sees the whole file.
        junk.close();

        ModelFixture f;
        AppModel &model = *f.model;
        QVERIFY(model.tools());
        QSignalSpy dropped(&model, &AppModel::itemDropped);
        // The same unreadable file, given directly and found in a folder.
        model.add({url(bad)});
        // Idle alone would not do, since a model whose list is still empty could already report
        // it.
        QVERIFY(QTest::qWaitFor([&] { return model.items().size() == 1 && model.isAnalysisIdle(); }, 30000));
        QVERIFY(model.items().first()->status().is(ConversionStatus::failed));
        QVERIFY(!model.items().first()->status().message().isEmpty());
        QVERIFY(!model.items().first()->info());

        // The broken file must leave the list first, or the folder's copy of its address would
        // count as already listed and be skipped.
        model.removeAll();
        model.add({url(m_media.filePath(str("Mixed")))});
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.items().size() == 1; }, 30000));
        QCOMPARE(model.items().first()->url(), url(good));
        QVERIFY(model.items().first()->status().is(ConversionStatus::ready));
        QVERIFY(model.items().first()->info()->audio);
        // The window drops it silently, but the model says which file went and why.
        QCOMPARE(dropped.size(), 1);
        // The signal carries the address first and the reason second.
        QCOMPARE(dropped.first().at(0).toUrl(), url(bad));
        QVERIFY(!dropped.first().at(1).toString().isEmpty());
    }

    // An address that is not a file here (a share a file manager did not mount) never joins the
    // list, and whoever listens is told which one went and why, beside the files that came.
    void addressesElsewhereAreAnnounced()
    {
        const QString good = copyTo(m_wav, str("Remote/good.wav"));
        ModelFixture f;
        AppModel &model = *f.model;
        QSignalSpy dropped(&model, &AppModel::itemDropped);
        // The scheme is not file, so the address has no local path to scan. It comes before the
        // good file to show that it does not hold up the rest of the same add.
        const QUrl remote(str("sftp://nas/music/a.flac"));
        model.add({remote, url(good)});
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.items().size() == 1; }, 30000));
        QCOMPARE(model.items().first()->url(), url(good));
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.first().at(0).toUrl(), remote);
        QCOMPARE(dropped.first().at(1).toString(), errorDescription(ScanProblem::notLocalFile));
    }

    // Files that could never be opened by name fail at once, unanalysed, instead of vanishing
    // or stalling the analysis.
    void unusableFilesBecomeFailedItems_data()
    {
        QTest::addColumn<QByteArray>("rawName"); // inside the case folder, byte for byte
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<bool>("giveFolder"); // the folder instead of the file
        QTest::addColumn<int>("problem");
        // 0xE9 opens a three-byte sequence in UTF-8, but the dot after it is no continuation byte,
        // so the name cannot be decoded.
        QTest::newRow("name not UTF-8 given directly")
            << QByteArray("caf\xe9.wav") << false << false << int(ScanProblem::unreadableName);
        QTest::newRow("name not UTF-8 in a folder")
            << QByteArray("caf\xe9.wav") << false << true << int(ScanProblem::unreadableName);
        // Opening a pipe for reading blocks until somebody writes to it, so an analysis that tried
        // would hang.
        QTest::newRow("pipe given directly")
            << QByteArray("pipe.wav") << true << false << int(ScanProblem::notRegularFile);
    }
    void unusableFilesBecomeFailedItems()
    {
        QFETCH(QByteArray, rawName);
        QFETCH(bool, fifo);
        QFETCH(bool, giveFolder);
        QFETCH(int, problem);
        // The data rows share m_media. A new number for each gives Unusable1, Unusable2 and so on,
        // which keeps the count of two items true for the row that adds a folder.
        static int counter = 0;
        const QString folder = m_media.filePath(QStringLiteral("Unusable%1").arg(++counter));
        const QString good = copyTo(m_wav, QDir(m_media.path()).relativeFilePath(folder) + str("/good.wav"));
        // Built as bytes and used with POSIX calls below, because the byte 0xE9 does not survive a
        // trip through QString and QFile would then name another file.
        const QByteArray raw = QFile::encodeName(folder) + '/' + rawName;
        // Removes the entry by the same bytes on every way out, including a QVERIFY that returns
        // early.
        const auto cleanup = qScopeGuard([&raw] { ::unlink(raw.constData()); });
        if (fifo) {
            QCOMPARE(::mkfifo(raw.constData(), 0600), 0);
        } else {
            const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        // Encodes the raw bytes and spares the slashes, so the address names the file byte for
        // byte: the name ends as caf%E9.wav.
        const QUrl rawUrl = QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"));

        ModelFixture f;
        AppModel &model = *f.model;
        model.add(giveFolder ? QList<QUrl>{url(folder)} : QList<QUrl>{url(good), rawUrl});
        QVERIFY(QTest::qWaitFor([&] { return model.items().size() == 2 && model.isAnalysisIdle(); }, 30000));
        // From a folder the unusable file stands first; given directly, the list keeps the order
        // of add, where good.wav comes first.
        const auto unusable = model.items().at(giveFolder ? 0 : 1);
        QCOMPARE(unusable->url(), rawUrl);
        QCOMPARE(unusable->status(), ConversionStatus::failure(errorDescription(ScanProblem(problem))));
        QVERIFY(!unusable->info());
        QVERIFY(model.items().at(giveFolder ? 1 : 0)->status().is(ConversionStatus::ready));
        // Never a candidate: only the good file would be converted.
        model.remove({model.items().at(giveFolder ? 1 : 0)->id()});
        QVERIFY(!model.canStart());
    }

    // An analysis that stalls ends after the idle limit: the file fails and a batch waiting
    // for it ends and lets the computer sleep again. The limit leaves a loaded machine's
    // ffprobe, which writes only at its end, time to analyse the good file.
    void stalledAnalysisFailsAndTheBatchEnds()
    {
        // The shell compares with case and sees the whole path, so the pattern hits
        // Stall/stall.wav but not Stall/good.wav.
        const QString tools = toolsWhoseProbeStalls(str("stalling-tools"), "*stall*");
        QVERIFY(!tools.isEmpty());
        const QString good = copyTo(m_wav, str("Stall/good.wav"));
        const QString stalling = copyTo(m_wav, str("Stall/stall.wav"));

        ModelFixture f([&](Preferences &p) { p.setCustomFFmpegPath(tools); },
                       [](AppModel::Options &options) { options.probeIdleLimit = std::chrono::seconds(5); });
        AppModel &model = *f.model;
        model.add({url(good)});
        // The tools have to be ready as well as the file, so that the batch is not held up by the
        // encoder tests when it starts.
        QVERIFY(QTest::qWaitFor(
            [&] { return model.isAnalysisIdle() && model.toolsReady() && !model.items().isEmpty(); }, 30000));
        model.start();
        QVERIFY(model.isConverting());
        // Added while the batch runs, so the batch has to wait for this analysis. Added before
        // start(), the file would have stalled the wait for idle instead.
        model.add({url(stalling)});
        // The script stays silent for 60 s, so a batch that ends within 30 s was ended by the
        // limit of 5 s.
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 30000));
        QCOMPARE(model.items().size(), 2);
        QVERIFY(model.items().at(0)->status().is(ConversionStatus::done));
        QVERIFY(model.items().at(1)->status().is(ConversionStatus::failed));
        // The wording tells the idle limit apart from other ways in which an analysis can fail.
        QVERIFY2(model.items().at(1)->status().message().contains(str("no answer")),
                 qPrintable(model.items().at(1)->status().message()));
        QCOMPARE(f.fakes.activity->activeCount(), 0);
    }

    // The check of a finished output is an analysis too: one that stalls fails the item, leaves
    // no part file and lets the batch end.
    void stalledOutputCheckFailsAndTheBatchEnds()
    {
        // The source is analysed under its own name and passes. The output is checked while it
        // still bears its part name, and that is the call this pattern stalls.
        const QString tools = toolsWhoseProbeStalls(str("stalling-check-tools"), "*pelorin-part*");
        QVERIFY(!tools.isEmpty());
        const QString source = copyTo(m_wav, str("StallCheck/tone.wav"));

        ModelFixture f([&](Preferences &p) { p.setCustomFFmpegPath(tools); },
                       [](AppModel::Options &options) { options.probeIdleLimit = std::chrono::seconds(5); });
        AppModel &model = *f.model;
        model.add({url(source)});
        QVERIFY(QTest::qWaitFor(
            [&] { return model.isAnalysisIdle() && model.toolsReady() && !model.items().isEmpty(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
        QVERIFY(model.items().at(0)->status().is(ConversionStatus::failed));
        // Neither a part file nor an output stands beside the source.
        QCOMPARE(filesUnder(QFileInfo(source).path()), strings({"tone.wav"}));
        QCOMPARE(f.fakes.activity->activeCount(), 0);
    }

    // A batch started while the hardware encoders are still being tested waits for them
    // instead of settling for software encoding.
    void batchStartedBeforeDetectionUsesTheHardwareEncoder()
    {
        // This case writes its own ffmpeg, since the script of makeFakeTools lists only libx264
        // and has no slow answer for a test frame.
        const QString tools = m_media.filePath(str("vaapi-tools"));
        QDir().mkpath(tools);
        QFile::link(QStandardPaths::findExecutable(str("ffprobe")), tools + str("/ffprobe"));
        const QString calls = m_media.filePath(str("vaapi-calls"));
        const QString video = copyTo(m_video, str("Vaapi/clip.mp4"));
        // The case arms answer the model's questions: the version, an encoder list with h264_vaapi
        // beside libx264, and the test frame. A call that matches none of them is a conversion. It
        // notes its arguments one to a line, and the empty for loop leaves the last argument, the
        // output path, in `out`.
        QVERIFY(writeExecutable(tools + str("/ffmpeg"),
                                "#!/bin/bash\n"
                                "case \"$*\" in\n"
                                "  *-version*) echo 'ffmpeg version 9.9-fake'; exit 0 ;;\n"
                                "  *-encoders*) printf ' V....D libx264 x\\n V....D h264_vaapi x\\n'; exit 0 ;;\n"
                                "  *lavfi*) sleep 8; exit 0 ;;\n" // the slow test frame, outlasting the analysis
                                "esac\n"
                                "printf '%s\\n' \"$@\" > '"
                                    + QFile::encodeName(calls)
                                    + "'\n"
                                      "for out; do :; done\n"
                                      // Finished outputs are checked: the source itself passes for a converted clip.
                                      "cp '"
                                    + QFile::encodeName(video)
                                    + "' \"$out\"\n"
                                      "printf 'progress=end\\n'\n"));
        // An empty regular file with the name of a render node is enough, because the script never
        // opens the device it is given.
        const QString dri = m_media.filePath(str("dri"));
        QDir().mkpath(dri);
        QFile node(dri + str("/renderD128"));
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();

        // Folder and profile are set here so that the outcome does not depend on the graphics
        // hardware of the machine that runs the test.
        ModelFixture f(
            [&](Preferences &p) {
                p.setCustomFFmpegPath(tools);
                p.setFormat(OutputFormat::mp4);
                p.setHardwareAcceleration(true);
            },
            [&](AppModel::Options &options) {
                options.renderNodeDirectory = dri;
                options.encoderProfile = EncoderProfile::vaapi;
            });
        AppModel &model = *f.model;
        QSignalSpy ready(&model, &AppModel::toolsReadyChanged);
        model.add({url(video)});
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && !model.items().isEmpty(); }, 30000));
        // If the 8 s of the test frame are already over, the case fails here and does not pass
        // without having tested the wait.
        QVERIFY2(!model.toolsReady(), "the test frame ended before the batch could start");
        model.start();
        QVERIFY(model.isConverting());
        // The batch counts as converting, yet no job may run before the encoders are known.
        QCOMPARE(model.runningJobs(), 0);
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 30000));
        QVERIFY(model.toolsReady());
        QVERIFY(!ready.isEmpty());
        QVERIFY(model.items().first()->status().is(ConversionStatus::done));
        const QStringList arguments = QString::fromUtf8(contents(calls)).split(QLatin1Char('\n'));
        QVERIFY2(arguments.contains(str("h264_vaapi")), qPrintable(arguments.join(QLatin1Char(' '))));
        const qsizetype device = arguments.indexOf(str("-vaapi_device"));
        QVERIFY(device >= 0);
        // value() returns an empty string past the end, so an option without its device fails the
        // comparison and does not read outside the list.
        QCOMPARE(arguments.value(device + 1), dri + str("/renderD128"));
    }

    void atMostFourAnalysesAtOnce()
    {
        ModelFixture f;
        AppModel &model = *f.model;
        QList<ScannedFile> files;
        for (int i = 0; i < 10; ++i)
            files.append({url(copyTo(m_wav, QStringLiteral("Ten/%1.wav").arg(i))), std::nullopt});
        // Sampled at each activityChanged and connected before append, so a short peak is caught
        // even if the waits below miss it.
        int most = 0;
        QObject::connect(&model, &AppModel::activityChanged, &model,
                         [&] { most = std::max(most, model.activeProbes()); });
        model.append(files);
        // Idle ends this wait too, or fast analyses that are over before the condition is tried
        // would let it time out. The limit itself is judged by `most`.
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
        // Keeps the item within reach after the list has let go of it, for the last check.
        const AppModel::Item item = model.items().first();
        model.remove({item->id()});
        QVERIFY(model.items().isEmpty());
        // The analysis goes on after the removal; the list can show that it stays empty only once
        // the result has come in.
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
        // With the custom location off, neither the folder /D nor the wish to keep the structure
        // has an effect.
        QTest::newRow("beside the source") << false << str("/D") << true << str("/Users/x/Album/CD1/t.flac")
                                           << str("/Users/x/Album") << str("/Users/x/Album/CD1");
        // The base folder's own name is kept along with what lies below it: Album and CD1 are both
        // rebuilt under /D.
        QTest::newRow("custom with structure") << true << str("/D") << true << str("/Users/x/Album/CD1/t.flac")
                                               << str("/Users/x/Album") << str("/D/Album/CD1");
        // The slash at the end must not make the last part of the base path empty, which would
        // lose Album.
        QTest::newRow("custom with structure, trailing slash on base")
            << true << str("/D") << true << str("/Users/x/Album/t.flac") << str("/Users/x/Album/") << str("/D/Album");
        QTest::newRow("custom without structure")
            << true << str("/D") << false << str("/Users/x/Album/CD1/t.flac") << str("/Users/x/Album") << str("/D");
        QTest::newRow("custom, file given directly")
            << true << str("/D") << true << str("/Users/x/t.flac") << QString() << str("/D");
        // Without a chosen folder the output falls back to the place beside the source.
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
        // cleanPath evens out the spelling, so a slash too many in the result does not count as a
        // difference.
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
        // The file a.mp3 and the folder a (1).mp3 are both in the way, so 2 is the first free
        // number.
        QCOMPARE(model.makeOutputURL(item, OutputFormat::mp3)->toLocalFile(), m_media.filePath(str("Names/a (2).mp3")));
        // Converting into the source's own format never picks the source.
        QCOMPARE(model.makeOutputURL(item, OutputFormat::wav)->toLocalFile(), m_media.filePath(str("Names/a (1).wav")));
        // Only the last extension goes.
        const ConversionItem dotted(url(m_media.filePath(str("Names/a.b.flac"))), std::nullopt);
        QCOMPARE(model.makeOutputURL(dotted, OutputFormat::ogg)->toLocalFile(), m_media.filePath(str("Names/a.b.ogg")));
    }

    void outputFolderThatCannotBeCreated()
    {
        // A regular file stands where a parent folder is needed, so nothing can be created below
        // it whatever rights the user has. A read-only folder would not stop root.
        const QString blocker = copyTo(m_wav, str("Blocked/file-in-the-way"));
        ModelFixture f([&](Preferences &p) {
            p.setOutputLocation(OutputLocation::customFolder);
            p.setOutputFolderPath(blocker + str("/sub"));
        });
        const ConversionItem item(url(m_wav), std::nullopt);
        const auto result = f.model->makeOutputURL(item, OutputFormat::mp3);
        QVERIFY(!result);
        QVERIFY(result.error().is(OutputFileError::folderNotCreated));
        QVERIFY(!result.error().errorDescription().isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included after the class
// because a class with Q_OBJECT in a .cpp file needs its definition in sight there.
QTEST_GUILESS_MAIN(TestAppModel)
#include "tst_appmodel.moc"
