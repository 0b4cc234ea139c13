/*
 * Runs whole batches through an AppModel, from listed files to finished outputs, and checks the
 * items, the files on disk and the fakes that record sounds, attention requests, the dock badge
 * and the activity held during a batch. The usual path is to copy a generated source into a fresh
 * folder, append it, wait for the analysis, call start() and wait until the model no longer
 * converts. ffmpeg is the real program, a wrapper that logs its runs, or a script whose duration
 * and exit status the case chooses. Outputs are first written under a hidden part name, so many
 * cases end by looking for leftover part files.
 */
#include "FakeTools.h"
#include "ModelFixture.h"

#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/wait.h>

namespace {

// A tool folder whose ffmpeg is the real one, noting the arguments of every conversion it runs
// (one line each, in `runs.log` beside it), and whose ffprobe is the real one.
QString recordingTools(const QString &folder)
{
    QDir().mkpath(folder);
    QFile::link(QStandardPaths::findExecutable(QStringLiteral("ffprobe")), folder + QStringLiteral("/ffprobe"));
    // Only command lines that name a part file are logged, which leaves out questions such as the
    // version or the encoder list. With exec the real ffmpeg takes over the shell's process, so
    // signals and the exit status pass straight through. Both paths go into one arg() call, so a
    // percent sign in the first is not taken for a placeholder.
    writeExecutable(folder + QStringLiteral("/ffmpeg"),
                    QStringLiteral("#!/bin/sh\n"
                                   "case \"$*\" in *.pelorin-part-*) printf '%s\\n' \"$*\" >> '%1/runs.log' ;; esac\n"
                                   "exec '%2' \"$@\"\n")
                        .arg(folder, QStandardPaths::findExecutable(QStringLiteral("ffmpeg")))
                        .toUtf8());
    return folder;
}

// How many files each conversion run by recordingTools read, in order.
QList<int> inputsPerRun(const QString &tools)
{
    // Counts the option with a space on either side, so longer options that begin with the same
    // letters are left out. A run that reads three files gives 3.
    QList<int> runs;
    // The log ends with a newline, so split leaves an empty last piece that must not count as a
    // run.
    for (const QByteArray &line : contents(tools + QStringLiteral("/runs.log")).split('\n'))
        if (!line.isEmpty())
            runs << int(line.count(" -i "));
    return runs;
}

// What ffprobe says of a finished output's audio and length.
QString describeOutput(const QString &path)
{
    // The compact format prints one line for each section, which lets two outputs be compared as
    // plain text. A failed analysis can leave the text empty, so a caller has to check that it
    // holds something before it trusts a match.
    QProcess probe;
    probe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format=duration:stream=codec_name,sample_rate,channels,channel_layout"),
                 QStringLiteral("-of"), QStringLiteral("compact"), path});
    probe.waitForFinished(30000);
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// Part names begin with a dot, so QDir::Hidden is needed to see them at all. System adds broken
// links and special files. Subfolders are not searched.
QStringList partFilesIn(const QString &folder)
{
    QStringList parts;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries)
        if (entry.fileName().contains(QLatin1String(".pelorin-part-")))
            parts << entry.fileName();
    return parts;
}

} // namespace

// The cases share m_root and the two sources and stay apart through numbered folders. Tool folders
// made directly in m_root need a name that no other case uses, or one case would rewrite the
// script of another.
class TestBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_wav;
    // Has no audio track, so a conversion to an audio format must fail.
    QString m_silentVideo;
    // Raised on each call of folderWith and never reset, so data rows of one case get different
    // folders too.
    int m_folderCounter = 0;

    // A fresh folder holding copies of `sources` under the given names.
    QString folderWith(const QStringList &names, const QString &source = {})
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(++m_folderCounter));
        QDir().mkpath(folder);
        for (const QString &name : names)
            QFile::copy(source.isEmpty() ? m_wav : source, QDir(folder).filePath(name));
        return folder;
    }
    // Entries without a base folder, as for files given directly. The model lists them in this
    // order, and the cases rely on that when they address items by index.
    static QList<ScannedFile> scanned(const QString &folder, const QStringList &names)
    {
        QList<ScannedFile> files;
        for (const QString &name : names)
            files.append({QUrl::fromLocalFile(QDir(folder).filePath(name)), std::nullopt});
        return files;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav(QStringLiteral("tone.wav"), 1.0);
        m_silentVideo = fixtures.testsrcMp4(QStringLiteral("silent.mp4"), 160, 120, 1.0, false);
        // An empty path means that a fixture could not be made; a failure here keeps the cases
        // from running.
        QVERIFY(!m_wav.isEmpty() && !m_silentVideo.isEmpty());
    }

    void wholeBatchOnRealFFmpeg()
    {
        const QStringList names{str("a.wav"), str("b.wav"), str("c.wav")};
        const QString folder = folderWith(names);
        // Both sources ask for a.mp3, which forces a numbered name. The bytes are still those of a
        // WAV file, and ffprobe goes by content.
        QFile::copy(m_wav, QDir(folder).filePath(str("a.flac"))); // same base name as a.wav
        ModelFixture f([](Preferences &p) {
            p.setFormat(OutputFormat::mp3);
            p.setMaxConcurrentJobs(2);
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, names + QStringList{str("a.flac")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        QVERIFY(model.canStart());

        int mostJobs = 0;
        // Counted at each change and connected before start(), so even a brief third job would be
        // noticed. With four files and a limit of two, the peak has to be exactly 2.
        connect(&model, &AppModel::activityChanged, this, [&] { mostJobs = std::max(mostJobs, model.runningJobs()); });
        model.start();
        QVERIFY(model.isConverting());
        // The activity is begun inside start() itself, since no event has been handled in between,
        // and once for the batch rather than once for each file.
        QCOMPARE(f.fakes.activity->begunReasons().size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));

        QCOMPARE(mostJobs, 2);
        QStringList outputs;
        for (const auto &item : model.items()) {
            QVERIFY2(item->status().is(ConversionStatus::done), qPrintable(item->status().message()));
            QCOMPARE(item->progress(), 1.0);
            QVERIFY(!item->speed());
            // An empty optional compares less than any number, so this line also proves that a
            // size is set before the next one dereferences it.
            QVERIFY(item->outputSize() > 0);
            QCOMPARE(*item->outputSize(), QFileInfo(item->outputURL()->toLocalFile()).size());
            outputs << QFileInfo(item->outputURL()->toLocalFile()).fileName();
        }
        // Which of the two sources gets the plain name is left open here. In the sorted list "a
        // (1).mp3" comes first, because a space sorts before a dot.
        outputs.sort();
        QCOMPARE(outputs, strings({"a (1).mp3", "a.mp3", "b.mp3", "c.mp3"}));
        QCOMPARE(model.batchFinishedCount(), 4);
        QCOMPARE(model.batchProgress(), 1.0);
        QVERIFY(partFilesIn(folder).isEmpty());
        // Names are reserved while files convert and must be given back afterwards, or a later
        // batch would avoid them for no reason.
        QVERIFY(model.reservedOutputs().isEmpty());
        // One sound and one request for attention stand for the whole batch, not for each of its
        // four files.
        QCOMPARE(f.fakes.sounds->played, strings({"Glass"}));
        QCOMPARE(f.fakes.attention->requestCount, 1);
        QCOMPARE(f.fakes.activity->activeCount(), 0);
        QCOMPARE(f.fakes.dockBadge->counts.last(), 0);
        // Finished items can be converted once more, so a list that is done still allows a start.
        QVERIFY(model.canStart());
    }

    // A converted file remembers the settings it was made with; a change that makes another
    // output marks it outdated, and converting it again makes a new file beside the old one.
    void convertingAgainWithOtherSettings_data()
    {
        QTest::addColumn<std::function<void(Preferences &)>>("change");
        QTest::addColumn<QStringList>("outdated");
        QTest::addColumn<QStringList>("outputsAfter");
        // Serves twice: as the outputs expected when nothing has to be made again, and as the
        // names of the outdated files when something has.
        const QStringList before{str("a.mp3"), str("b.mp3")};
        QTest::newRow("same settings") << std::function<void(Preferences &)>([](Preferences &) {}) << QStringList()
                                       << before;
        // The resolution belongs to video, so the MP3 files would come out the same and stay up to
        // date.
        QTest::newRow("an option the format does not use")
            << std::function<void(Preferences &)>([](Preferences &p) { p.setResolution(VideoResolution::p480); })
            << QStringList() << before;
        // The new extension makes the plain names free, so no numbers are needed.
        QTest::newRow("another format") << std::function<void(Preferences &)>([](Preferences &p) {
            p.setFormat(OutputFormat::flac);
        }) << before << strings({"a.flac", "a.mp3", "b.flac", "b.mp3"});
        // The extension stays the same and a.mp3 is taken, so the second output becomes a (1).mp3.
        // The two rows after this one work alike.
        QTest::newRow("another preset") << std::function<void(Preferences &)>([](Preferences &p) {
            p.setPresetID(str("128"));
        }) << before << strings({"a (1).mp3", "a.mp3", "b (1).mp3", "b.mp3"});
        QTest::newRow("mono") << std::function<void(Preferences &)>([](Preferences &p) {
            p.setChannels(AudioChannels::mono);
        }) << before << strings({"a (1).mp3", "a.mp3", "b (1).mp3", "b.mp3"});
        QTest::newRow("normalized") << std::function<void(Preferences &)>([](Preferences &p) {
            p.setNormalization(LoudnessTarget::podcast);
        }) << before << strings({"a (1).mp3", "a.mp3", "b (1).mp3", "b.mp3"});
        // Album mode without normalising makes the same files.
        QTest::newRow("album mode alone")
            << std::function<void(Preferences &)>([](Preferences &p) { p.setNormalizeAlbums(true); }) << QStringList()
            << before;
    }
    void convertingAgainWithOtherSettings()
    {
        QFETCH(std::function<void(Preferences &)>, change);
        QFETCH(QStringList, outdated);
        QFETCH(QStringList, outputsAfter);
        const QString folder = folderWith({str("a.wav"), str("b.wav")});
        ModelFixture f([](Preferences &p) {
            p.setFormat(OutputFormat::mp3);
            p.setPresetID(str("320"));
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, {str("a.wav"), str("b.wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.canStart(); }, 30000));
        QSet<QUuid> all;
        for (const auto &item : model.items())
            all.insert(item->id());
        QVERIFY(model.outdated(all).isEmpty()); // nothing converted yet
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
        // The first outputs by path with their bytes, read before anything changes, for the
        // comparison at the end.
        QHash<QString, QByteArray> first;
        for (const auto &item : model.items()) {
            QVERIFY2(item->status().is(ConversionStatus::done), qPrintable(item->status().message()));
            QVERIFY(item->convertedWith());
            // The item keeps the settings of its own conversion, which is what outdated() holds
            // against the current ones.
            QCOMPARE(item->convertedWith()->presetID, str("320"));
            first.insert(item->outputURL()->toLocalFile(), contents(item->outputURL()->toLocalFile()));
        }

        // Edits the preferences the model was built with; outdated() then answers for the new
        // settings without any further call.
        change(*f.preferences);
        QStringList found;
        for (const auto &item : model.outdated(all))
            found << QFileInfo(item->outputURL()->toLocalFile()).fileName();
        // Compared without sorting, so outdated() has to return the items in list order although
        // the ids come as an unordered set.
        QCOMPARE(found, outdated);
        if (!outdated.isEmpty()) {
            model.convertAgain(all);
            QVERIFY(model.isConverting());
            QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
            for (const auto &item : model.items())
                QVERIFY2(item->status().is(ConversionStatus::done), qPrintable(item->status().message()));
            // Each item now remembers the new settings, so the same question finds nothing.
            QVERIFY(model.outdated(all).isEmpty());
        }
        // Both extensions are listed, so files of the first format are counted after a change of
        // format as well.
        QStringList outputs = QDir(folder).entryList({str("*.mp3"), str("*.flac")}, QDir::Files);
        outputs.sort();
        QCOMPARE(outputs, outputsAfter);
        // The first outputs are never touched.
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QCOMPARE(contents(it.key()), it.value());
    }

    // Only the files converted with other settings are outdated, when the list was converted in
    // two batches.
    void onlyTheFilesThatDifferAreOutdated()
    {
        const QString folder = folderWith({str("a.wav"), str("b.wav")});
        ModelFixture f([](Preferences &p) {
            p.setFormat(OutputFormat::mp3);
            p.setPresetID(str("320"));
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, {str("a.wav"), str("b.wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.canStart(); }, 30000));
        const QUuid a = model.items().at(0)->id();
        const QUuid b = model.items().at(1)->id();
        // Given ids, start() converts only these; b stays unconverted although it is ready.
        model.start({a});
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
        // Changed between the two batches: a was made with preset 320, b will be made with 128,
        // and 128 is still set when outdated() is asked.
        f.preferences->setPresetID(str("128"));
        model.start({b});
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
        const QList<AppModel::Item> outdated = model.outdated({a, b});
        QCOMPARE(outdated.size(), 1);
        QCOMPARE(outdated.first()->id(), a);
        // Those not asked about are not outdated.
        QVERIFY(model.outdated({b}).isEmpty());
    }

    // An exit status of 0 does not make an item done. An output with nothing in it is treated as a
    // failure: the item gets a message and no output address, and neither the part file nor a file
    // under the final name is left. The good file behind it in the batch converts as usual.
    void emptyOutputFailsAndIsDeleted()
    {
        const QString folder = folderWith({str("good.wav")});
        MediaFixtures fixtures(folder);
        // ffmpeg converts a file without samples with status 0 and leaves an MP3 with nothing in it.
        QVERIFY(!fixtures
                     .make(str("empty.wav"),
                           {str("-f"), str("lavfi"), str("-i"), str("sine"), str("-t"), str("0"), str("-c:a"),
                            str("pcm_s16le")})
                     .isEmpty());
        ModelFixture f([](Preferences &p) { p.setFormat(OutputFormat::mp3); });
        AppModel &model = *f.model;
        // The empty file comes first, so the good one shows that the batch goes on after the
        // failure.
        model.append(scanned(folder, {str("empty.wav"), str("good.wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
        QCOMPARE(model.items().at(0)->status(),
                 ConversionStatus::failure(str("Nothing could be converted: the source is too short or damaged")));
        QVERIFY(!model.items().at(0)->outputURL());
        QVERIFY(model.items().at(1)->status().is(ConversionStatus::done));
        QVERIFY(!QFile::exists(QDir(folder).filePath(str("empty.mp3"))));
        QVERIFY(QFile::exists(QDir(folder).filePath(str("good.mp3"))));
        QVERIFY(partFilesIn(folder).isEmpty());
    }

    void failedFileKeepsTheBatchGoingAndPlaysBasso_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off still asks for attention") << false;
    }
    // A video without sound cannot become an MP3, so the first item fails while the second
    // converts. One failure is enough to change the closing sound from Glass, heard after a batch
    // that went well, to Basso. The request for attention does not depend on the sound setting.
    void failedFileKeepsTheBatchGoingAndPlaysBasso()
    {
        QFETCH(bool, sound);
        const QString folder = folderWith({str("good.wav")});
        QFile::copy(m_silentVideo, QDir(folder).filePath(str("silent.mp4")));
        ModelFixture f([&](Preferences &p) {
            p.setFormat(OutputFormat::mp3);
            p.setPlaySoundWhenDone(sound);
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, {str("silent.mp4"), str("good.wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
        QCOMPARE(model.items().at(0)->status(), ConversionStatus::failure(str("The file has no audio tracks")));
        QVERIFY(model.items().at(1)->status().is(ConversionStatus::done));
        QCOMPARE(f.fakes.sounds->played, sound ? strings({"Basso"}) : QStringList());
        QCOMPARE(f.fakes.attention->requestCount, 1);
        QVERIFY(partFilesIn(folder).isEmpty());
    }

    void ffmpegFailureDeletesThePartFile()
    {
        const QString folder = folderWith({str("x.wav")});
        // int(0.1 / 0.05) gives 2 progress steps, then the script exits with 1. It makes real
        // media only for status 0, so the part file never holds more than the text "partial
        // output".
        const QString tools = makeFakeTools(m_root.filePath(str("failing-tools")), 0.1, 1);
        ModelFixture f([&](Preferences &p) { p.setCustomFFmpegPath(tools); });
        AppModel &model = *f.model;
        model.append(scanned(folder, {str("x.wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 30000));
        const auto &item = model.items().first();
        QVERIFY(item->status().is(ConversionStatus::failed));
        QVERIFY(!item->outputURL());
        QVERIFY(partFilesIn(folder).isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(str("x.mp3"))));
    }

    void stopCancelsRunningAndReturnsWaiting()
    {
        const QStringList names{str("1.wav"), str("2.wav"), str("3.wav")};
        const QString folder = folderWith(names);
        // Long enough that the first conversion is surely still running when stop() is called.
        const QString tools = makeFakeTools(m_root.filePath(str("slow-tools")), 30);
        ModelFixture f([&](Preferences &p) {
            p.setCustomFFmpegPath(tools);
            p.setMaxConcurrentJobs(1);
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        // The badge shows how many files are still to be done, and start() sets it before it
        // returns.
        QCOMPARE(f.fakes.dockBadge->counts.last(), 3);
        // The part file shows that ffmpeg is writing. The script's first report says
        // out_time_us=0, so progress leaves 0 only with a later one.
        QVERIFY(QTest::qWaitFor(
            [&] { return partFilesIn(folder).size() == 1 && model.items().first()->progress() > 0; }, 30000));
        QVERIFY(model.items().first()->speed());
        // The script prints speed=2.5x; the model keeps the number without the x.
        QCOMPARE(*model.items().first()->speed(), 2.5);

        // stop() does not wait for ffmpeg to end. The two waiting items are ready again and the
        // badge is cleared as soon as it returns, while the state of the running one is read after
        // its job has gone.
        model.stop();
        QVERIFY(!model.isConverting());
        QVERIFY(model.items().at(1)->status().is(ConversionStatus::ready));
        QVERIFY(model.items().at(2)->status().is(ConversionStatus::ready));
        QCOMPARE(f.fakes.dockBadge->counts.last(), 0);
        QVERIFY(QTest::qWaitFor([&] { return model.runningJobs() == 0; }, 30000));
        QVERIFY(model.items().at(0)->status().is(ConversionStatus::cancelled));
        QVERIFY(!model.items().at(0)->outputURL());
        QVERIFY(partFilesIn(folder).isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(str("1.mp3"))));
        // A batch that was stopped is not announced, neither by a sound nor by a request for
        // attention.
        QVERIFY(f.fakes.sounds->played.isEmpty());
        QCOMPARE(f.fakes.attention->requestCount, 0);
        QCOMPARE(f.fakes.activity->activeCount(), 0);
    }

    void removeAllDuringABatch()
    {
        const QStringList names{str("1.wav"), str("2.wav")};
        const QString folder = folderWith(names);
        const QString tools = makeFakeTools(m_root.filePath(str("slow-tools-2")), 30);
        ModelFixture f([&](Preferences &p) {
            p.setCustomFFmpegPath(tools);
            p.setMaxConcurrentJobs(2);
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        // Two part files mean that both ffmpeg runs are writing when the list is cleared, so there
        // is something to clean up.
        QVERIFY(QTest::qWaitFor([&] { return partFilesIn(folder).size() == 2; }, 30000));
        model.removeAll();
        QVERIFY(model.items().isEmpty());
        QVERIFY(model.isConverting()); // ends when the cancelled jobs report back
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 30000));
        QVERIFY(partFilesIn(folder).isEmpty());
        // QDir::Files alone does not list hidden names, so this count could not reveal a part
        // file; the line before does that.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2); // the sources only
    }

    void retryTwiceDuringABatchJoinsOnce()
    {
        const QStringList names{str("1.wav"), str("2.wav")};
        const QString folder = folderWith(names);
        // A second per file, which leaves time for both calls of retry while the first file
        // converts.
        const QString tools = makeFakeTools(m_root.filePath(str("medium-tools")), 1.0);
        ModelFixture f([&](Preferences &p) {
            p.setCustomFFmpegPath(tools);
            p.setMaxConcurrentJobs(1);
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        const AppModel::Item second = model.items().at(1);
        // First a one-item batch of the first file, then retry the second twice while it runs.
        model.retry(model.items().at(0));
        QVERIFY(model.isConverting());
        // With no batch running, retry starts one for this item alone; 2.wav is ready but is not
        // drawn in.
        QCOMPARE(model.batch().size(), 1);
        model.retry(second);
        model.retry(second);
        // The first call joins the running batch, the second finds the item already there. Were it
        // added twice, the size would be 3 and so would the finished count at the end.
        QCOMPARE(model.batch().size(), 2);
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 20000));
        QVERIFY(second->status().is(ConversionStatus::done));
        QCOMPARE(model.batchFinishedCount(), 2);
    }

    // What a batch writes never joins it as a source, even when its folder is added again
    // while the batch runs.
    void outputsOfTheBatchNeverJoinIt()
    {
        const QStringList names{str("a.wav"), str("b.wav")};
        const QString folder = folderWith(names);
        // Slow enough that the second file still converts when the folder's scan is back.
        const QString tools = makeFakeTools(m_root.filePath(str("joining-tools")), 1.5);
        // A group size of 1 gives each file its own ffmpeg run. In a shared run both could finish
        // together, and there would be no moment with one output made and the batch still going.
        ModelFixture f(
            [&](Preferences &p) {
                p.setCustomFFmpegPath(tools);
                p.setMaxConcurrentJobs(1);
            },
            [](AppModel::Options &options) { options.maxGroupSize = 1; });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 30000));
        model.start();
        const AppModel::Item first = model.items().at(0);
        QVERIFY(QTest::qWaitFor([&] { return first->status().is(ConversionStatus::done); }, 20000));
        // Precondition of the case: the batch must still be running when the folder is added.
        QVERIFY(model.isConverting());
        // The folder now holds a.mp3 beside the sources. The sources are skipped because they are
        // listed, and a.mp3 because this batch wrote it, so the count stays at 2.
        model.add({QUrl::fromLocalFile(folder)});
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 20000));
        QCOMPARE(model.items().size(), 2);
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 20000));
        // Counted once more after the end, so an output that joins late would show as well.
        QCOMPARE(model.items().size(), 2);
    }

    // A destination replaced by a file after it was made is named as no folder.
    void destinationReplacedByAFileIsNamed()
    {
        const QString folder = folderWith({str("a.wav"), str("b.wav")});
        // Does not exist yet; the first batch creates it.
        const QString destination = QDir(folder).filePath(str("out"));
        const QString tools = makeFakeTools(m_root.filePath(str("replaced-tools")), 0.1);
        ModelFixture f([&](Preferences &p) {
            p.setCustomFFmpegPath(tools);
            p.setOutputLocation(OutputLocation::customFolder);
            p.setOutputFolderPath(destination);
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, {str("a.wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 20000));
        QVERIFY(model.items().at(0)->status().is(ConversionStatus::done));
        // The folder has been used once with success and is now swapped for a file of the same
        // name, so the second batch must look at the path again and not rely on what it found
        // before.
        QVERIFY(QDir(destination).removeRecursively());
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement.
        QVERIFY(QFile(destination).open(QIODevice::WriteOnly));

        model.append(scanned(folder, {str("b.wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 20000));
        const AppModel::Item second = model.items().at(1);
        QVERIFY(second->status().is(ConversionStatus::failed));
        // The message names the path that is in the way, so the user can tell what to move.
        QCOMPARE(second->status().message(), destination + str(" is not a folder"));
    }

    void nameTakenWhileConvertingIsNeverOverwritten()
    {
        const QString folder = folderWith({str("song.wav")});
        // Half a second of converting leaves time to put a file in the way before the output gets
        // its final name.
        const QString tools = makeFakeTools(m_root.filePath(str("half-second-tools")), 0.5);
        ModelFixture f([&](Preferences &p) { p.setCustomFFmpegPath(tools); });
        AppModel &model = *f.model;
        model.append(scanned(folder, {str("song.wav")}));
        // Launching waits for the encoders; once they are known, start() launches at once.
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 30000));
        model.start();
        const QString reserved = QDir(folder).filePath(str("song.mp3"));
        // start() has already chosen the name, but nothing exists under it: ffmpeg writes to the
        // part file. The case sets no format, so the name also relies on MP3 being the default.
        QCOMPARE(model.items().first()->outputURL()->toLocalFile(), reserved);
        // Made after the name was chosen, so the clash can be noticed only when the finished part
        // file is about to take that name.
        QFile intruder(reserved);
        QVERIFY(intruder.open(QIODevice::WriteOnly));
        intruder.write("someone else's file");
        intruder.close();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 30000));
        QCOMPARE(contents(reserved), QByteArray("someone else's file"));
        const auto &item = model.items().first();
        QVERIFY(item->status().is(ConversionStatus::done));
        // The item's address moves from the reserved name to the one really used.
        QCOMPARE(item->outputURL()->toLocalFile(), QDir(folder).filePath(str("song (1).mp3")));
        // The tag written by makeFakeTools proves that this is the converted file.
        QVERIFY(contents(item->outputURL()->toLocalFile()).contains("fake-output"));
    }

    // The hidden part file's name is longer than the output's; it must still fit the file system.
    void longNamesConvert_data()
    {
        QTest::addColumn<QString>("stem");
        // 236 letters and ".wav" make 240 bytes, below the usual limit of 255 for a name. A part
        // name in the form used further down adds a dot, ".pelorin-part-" and 12 characters, 27 in
        // all: 236 + 27 + 4 = 267, which is too long unless the stem is cut.
        QTest::newRow("240-byte name") << QString(236, QLatin1Char('a'));
        // Each of these characters takes three bytes in UTF-8, so the stem has 240 bytes although
        // it counts 80 characters. A limit measured in characters would let it through.
        QTest::newRow("80 CJK characters") << QString(80, QChar(0x97F3));
    }
    void longNamesConvert()
    {
        QFETCH(QString, stem);
        const QString folder = folderWith({stem + str(".wav")});
        ModelFixture f([](Preferences &p) { p.setFormat(OutputFormat::mp3); });
        AppModel &model = *f.model;
        model.append(scanned(folder, {stem + str(".wav")}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 30000));
        const auto &item = model.items().first();
        QVERIFY2(item->status().is(ConversionStatus::done), qPrintable(item->status().message()));
        // Any shortening concerns the part file; the finished output keeps the full stem.
        QCOMPARE(item->outputURL()->toLocalFile(), QDir(folder).filePath(stem + str(".mp3")));
        QVERIFY(QFileInfo(item->outputURL()->toLocalFile()).size() > 0);
        QVERIFY(partFilesIn(folder).isEmpty());
    }

    void toolsLostDuringABatchEndItQuietly()
    {
        const QStringList names{str("1.wav"), str("2.wav")};
        const QString folder = folderWith(names);
        const QString tools = makeFakeTools(m_root.filePath(str("vanishing-tools")), 0.6);
        // An empty folder for the tool path. Together with the cleared search folders it leaves
        // refreshTools nowhere to find ffmpeg, even on a machine that has it installed.
        const QString empty = m_root.filePath(str("no-tools"));
        QDir().mkpath(empty);
        ModelFixture f(
            [&](Preferences &p) {
                p.setCustomFFmpegPath(tools);
                p.setMaxConcurrentJobs(1);
            },
            [](AppModel::Options &options) { options.toolSearchFolders = QStringList(); });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        // With the tools ready, start() launches the first file at once, so it is already running
        // when the tools go away.
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 30000));
        model.start();
        f.preferences->setCustomFFmpegPath(empty);
        model.refreshTools();
        QVERIFY(!model.tools());
        // Read directly after refreshTools, before any event is handled: the waiting file is given
        // back within that call.
        QVERIFY(model.items().at(1)->status().is(ConversionStatus::ready));
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 30000));
        // The conversion already under way is not cut off and still ends as done.
        QVERIFY(model.items().at(0)->status().is(ConversionStatus::done));
        QVERIFY(model.items().at(1)->status().is(ConversionStatus::ready));
        // Part of the batch was never converted, so its end is not announced.
        QVERIFY(f.fakes.sounds->played.isEmpty());
        QCOMPARE(f.fakes.activity->activeCount(), 0);
    }

    void quittingWaitsBrieflyAndDeletesUnfinishedOutput()
    {
        const QStringList names{str("1.wav"), str("2.wav")};
        const QString folder = folderWith(names);
        // The arguments after the folder are 60 s, exit status 0 and ignoreTerm. The script then
        // ignores SIGTERM, so asking politely does not end it, and waiting for it would take a
        // minute.
        const QString tools = makeFakeTools(m_root.filePath(str("stubborn-tools")), 60, 0, true);
        ModelFixture f([&](Preferences &p) {
            p.setCustomFFmpegPath(tools);
            p.setMaxConcurrentJobs(2);
        });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return partFilesIn(folder).size() == 2; }, 30000));
        QElapsedTimer timer;
        timer.start();
        // The model has to finish its work inside this call, because a program that quits returns
        // to no event loop. The checks below therefore follow without a wait.
        model.cancelAllForTermination();
        // Far below the 60 s of the script, so the call cannot have waited for it to end by
        // itself.
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY(partFilesIn(folder).isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(str("1.mp3"))));
    }

    // Short files of one batch share an ffmpeg run, and each output is what the file's own run
    // makes: the same codec, rate, channels and length.
    void runsOfSeveralFilesEncodeAsSingleRuns_data()
    {
        QTest::addColumn<int>("format");
        for (const OutputFormat::Case format :
             {OutputFormat::mp3, OutputFormat::flac, OutputFormat::opus, OutputFormat::aac})
            QTest::newRow(qPrintable(OutputFormat(format).rawValue())) << int(format);
    }
    void runsOfSeveralFilesEncodeAsSingleRuns()
    {
        QFETCH(int, format);
        const OutputFormat outputFormat(static_cast<OutputFormat::Case>(format));
        const QStringList names{str("a.wav"), str("b.wav"), str("c.wav")};
        QMap<int, QString> folders; // by group size
        // The same three files are converted twice, once sharing a run and once with a group size
        // of 1, whose outputs serve as the reference.
        for (const int groupSize : {BatchScheduler::defaultGroupSize, 1}) {
            const QString folder = folderWith({});
            MediaFixtures fixtures(folder);
            // The sources differ in length, and the second and third also ask for other rates and
            // channel counts. If a setting of one file slipped into the output of its neighbour in
            // the shared run, the descriptions would differ.
            QVERIFY(!fixtures.toneWav(names.at(0), 1.0).isEmpty());
            QVERIFY(!fixtures.toneWav(names.at(1), 2.5, 48000, 1).isEmpty());
            QVERIFY(!fixtures.toneWav(names.at(2), 0.4, 22050, 2).isEmpty());
            // Lies inside the case folder, so each group size starts with a log of its own; the
            // wrapper appends to it.
            const QString tools = recordingTools(QDir(folder).filePath(str("tools")));
            ModelFixture f(
                [&](Preferences &p) {
                    p.setCustomFFmpegPath(tools);
                    p.setFormat(outputFormat);
                    // One job at a time keeps the log lines in the order of the runs.
                    p.setMaxConcurrentJobs(1);
                },
                [&](AppModel::Options &options) { options.maxGroupSize = groupSize; });
            AppModel &model = *f.model;
            model.append(scanned(folder, names));
            QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 30000));
            model.start();
            QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
            for (const auto &item : model.items()) {
                QVERIFY2(item->status().is(ConversionStatus::done), qPrintable(item->status().message()));
                QCOMPARE(item->progress(), 1.0);
            }
            // Shows that the files really were spread as meant: one run with three inputs, or
            // three runs with one. Without this check the comparison below could hold single runs
            // against single runs and still pass.
            QCOMPARE(inputsPerRun(tools), (groupSize == 1 ? QList<int>{1, 1, 1} : QList<int>{3}));
            QVERIFY(partFilesIn(folder).isEmpty());
            folders.insert(groupSize, folder);
        }
        for (const QString &name : names) {
            const QString output = QFileInfo(name).completeBaseName() + QLatin1Char('.') + outputFormat.fileExtension();
            const QString grouped =
                describeOutput(QDir(folders.value(BatchScheduler::defaultGroupSize)).filePath(output));
            // Two failed analyses could give equal empty texts, so one description is first shown
            // to hold a duration.
            QVERIFY2(grouped.contains(QLatin1String("duration=")), qPrintable(grouped));
            QCOMPARE(grouped, describeOutput(QDir(folders.value(1)).filePath(output)));
        }
    }

    // A file that went bad after its analysis fails the run it shares; its neighbours are then
    // converted by runs of their own and done, and it fails with the message of its own run.
    void aDamagedFileInARunFailsAlone_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("message");
        // The system's own wording for a missing file, which ffmpeg passes on.
        QTest::newRow("deleted") << true << str("No such file or directory");
        QTest::newRow("garbage") << false << QString();
    }
    void aDamagedFileInARunFailsAlone()
    {
        QFETCH(bool, deleted);
        QFETCH(QString, message);
        const QStringList names{str("a.wav"), str("b.wav"), str("c.wav")};
        const QString folder = folderWith(names);
        const QString tools = recordingTools(QDir(folder).filePath(str("tools")));
        ModelFixture f(
            [&](Preferences &p) {
                p.setCustomFFmpegPath(tools);
                p.setFormat(OutputFormat::mp3);
                p.setMaxConcurrentJobs(1);
            },
            [](AppModel::Options &options) { options.maxGroupSize = BatchScheduler::defaultGroupSize; });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 30000));
        // The damage is done after the analysis, so the model still takes b.wav for a good file
        // and puts it in the shared run.
        const QString damaged = QDir(folder).filePath(names.at(1));
        if (deleted) {
            QVERIFY(QFile::remove(damaged));
        } else {
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Without a WAV header the bytes cannot be opened as the file they were.
            file.write(QByteArray(4096, '\x17'));
        }
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));
        // The shared run with three inputs fails first; then each file gets a run of its own, the
        // two good ones included.
        QCOMPARE(inputsPerRun(tools), (QList<int>{3, 1, 1, 1}));
        const auto &items = model.items();
        QVERIFY2(items.at(0)->status().is(ConversionStatus::done), qPrintable(items.at(0)->status().message()));
        QVERIFY2(items.at(2)->status().is(ConversionStatus::done), qPrintable(items.at(2)->status().message()));
        QVERIFY(items.at(1)->status().is(ConversionStatus::failed));
        const QString failure = items.at(1)->status().message();
        QVERIFY2(failure.contains(message), qPrintable(failure));
        // An error text from the shared run could mention the neighbours. The message has to come
        // from the run that read this file alone.
        QVERIFY2(!failure.contains(names.at(0)) && !failure.contains(names.at(2)), qPrintable(failure));
        QVERIFY(items.at(1)->failureDetails());
        // A single input shows that the stored command is that of the file's own run, so the
        // details match the message.
        QCOMPARE(items.at(1)->failureDetails()->command.count(str("-i")), 1);
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(str("a.mp3"))));
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(str("b.mp3"))));
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(str("c.mp3"))));
        QVERIFY(partFilesIn(folder).isEmpty());
    }

    // Stop during a run of several files cancels each of them and leaves no part file.
    void stopDuringARunLeavesNoPartFile()
    {
        const QStringList names{str("1.wav"), str("2.wav"), str("3.wav")};
        const QString folder = folderWith(names);
        // The script would go on for about 30 s, so the run is still under way when stop() comes.
        const QString tools = makeFakeTools(m_root.filePath(str("slow-group-tools")), 30);
        ModelFixture f(
            [&](Preferences &p) {
                p.setCustomFFmpegPath(tools);
                p.setMaxConcurrentJobs(1);
            },
            [](AppModel::Options &options) { options.maxGroupSize = BatchScheduler::defaultGroupSize; });
        AppModel &model = *f.model;
        model.append(scanned(folder, names));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return partFilesIn(folder).size() == 3; }, 30000));
        // Counts files and not ffmpeg processes: the limit is one job at a time, yet a shared run
        // of three files counts as 3.
        QCOMPARE(model.runningJobs(), 3);
        model.stop();
        // stop() has returned, but ffmpeg still has to end; isStopping covers the time until then.
        QVERIFY(model.isStopping());
        QVERIFY(QTest::qWaitFor([&] { return !model.isStopping(); }, 30000));
        // All three files were in the run, so none goes back to ready as a waiting file would.
        for (const auto &item : model.items())
            QVERIFY(item->status().is(ConversionStatus::cancelled));
        QVERIFY(partFilesIn(folder).isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 3); // the sources only
    }

    void partFilesOfADeadRunAreDeletedAtStart()
    {
        const QString folder = folderWith({});
        // The form of a part name: a dot, the stem, the marker with 12 characters, and the
        // extension of the output.
        const QString abandoned = QDir(folder).filePath(str(".song.pelorin-part-0123456789ab.mp3"));
        // Stands in the journal like the other, but its name lacks the part marker. The entry
        // alone must not be enough to delete a file.
        const QString innocent = QDir(folder).filePath(str("listed-but-not-ours.mp3"));
        for (const QString &path : {abandoned, innocent}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Supplies the journal folder, and the options with which the second model is built on the
        // same folder.
        ModelFixture first;
        // A journal left by a process that is gone: take the id of one that has just ended.
        QProcess gone;
        gone.start(str("true"));
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        QDir().mkpath(first.journalDirectory());
        // The journal is named after the id of the process that wrote it, so the next start can
        // tell one left behind from one still in use.
        QFile journal(
            QDir(first.journalDirectory()).filePath(QString::number(deadPid > 0 ? deadPid : 999999) + str(".json")));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        // One compact JSON array to a line, with "+" when a part file is begun and "-" when it is
        // finished with, for example ["+","/x/.song.pelorin-part-0123456789ab.mp3"].
        const auto event = [](const char *kind, const QString &path) {
            return QJsonDocument(QJsonArray{QString::fromLatin1(kind), path}).toJson(QJsonDocument::Compact) + '\n';
        };
        const QString finished = QDir(folder).filePath(str(".done.pelorin-part-0123456789ab.mp3"));
        QFile(finished).open(QIODevice::WriteOnly); // added, then removed: no longer in flight
        // The last entry breaks off inside its string, as when a process dies while writing. It
        // must be passed over without spoiling the entries before it.
        journal.write(event("+", abandoned) + event("+", innocent) + event("+", finished) + event("-", finished)
                      + "[\"+\", \"/cut-short");
        journal.close();

        // The clean-up happens while the model is constructed, so the checks follow without
        // running the event loop.
        AppModel second(first.options());
        QVERIFY(!QFileInfo::exists(abandoned));
        QVERIFY(QFileInfo::exists(innocent)); // never deletes a file that is not one of its part files
        // Its name has the form of a part file, but the "-" entry took it back, so it is kept.
        QVERIFY(QFileInfo::exists(finished));
        // The journal goes too once it has been dealt with, so a later start does not work through
        // it again.
        QVERIFY(!journal.exists());
    }
};

// Sounds, attention requests and the dock badge are fakes here, so an application without a
// display is enough.
QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
