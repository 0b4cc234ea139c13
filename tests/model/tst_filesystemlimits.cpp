// The model against the file system's limits: a full disk, a read-only destination, sources
// that vanish before their turn, and thousands of files at once.
#include "FakeToolRunner.h"
#include "ModelFixture.h"
#include "model/CompanionFiles.h"
#include "model/PartFileJournal.h"

#include "ExfatMount.h"
#include "MediaFixtures.h"
#include "MediaInfoBuilders.h"
#include "TestFiles.h"
#include "TestHelpers.h"
#include "TestProcesses.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Runs a system tool; `output` receives what it printed, trimmed.
bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    // Tools report their errors on stderr; merging the channels lets `output` carry that text into
    // a skip reason.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False covers a program that could not start, one still running after 30 s, a crash and a
    // non-zero exit code. The wait comes first, because exit status and code mean something only
    // once the process has ended.
    const bool ok =
        process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return ok;
}

bool runMount(const QStringList &arguments, QString *error = nullptr)
{
    return runTool(QStringLiteral("mount"), arguments, error);
}

// A small tmpfs mounted for one test and unmounted when it ends.
class ScratchMount
{
public:
    // A constructor cannot return failure, so it leaves m_mounted false and a reason in
    // m_skipReason. The test must ask isMounted() and skip; otherwise it would run against the
    // ordinary folder underneath, without the limit it is about.
    ScratchMount(const QString &folder, const QString &options)
        : m_folder(folder)
    {
        // The mount point has to exist before mount is called, and it stays behind as a plain
        // folder when mounting fails.
        QDir().mkpath(folder);
        if (::geteuid() != 0) {
            m_skipReason = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        QString error;
        if (!runMount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                       QStringLiteral("tmpfs"), folder},
                      &error)) {
            m_skipReason = QStringLiteral("tmpfs could not be mounted here: ") + error;
            return;
        }
        m_mounted = true;
    }
    ~ScratchMount()
    {
        if (!m_mounted)
            return;
        // Waits for umount to end, since the folder lies under the test's temporary directory,
        // which cannot be removed while something is mounted in it.
        QProcess umount;
        umount.start(QStringLiteral("umount"), {m_folder});
        umount.waitForFinished(10000);
    }
    // A copy would unmount the same folder a second time.
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }

private:
    // Kept for the destructor, which unmounts by folder and only when m_mounted says that the
    // mount succeeded.
    QString m_folder;
    QString m_skipReason;
    bool m_mounted = false;
};

} // namespace

class TestFileSystemLimits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // The two source sounds, made once in initTestCase(). Tests copy or link them and must not
    // write to them, because later tests start from the same bytes.
    QString m_shortWav;
    QString m_longWav;
    int m_caseCounter = 0;

    // Gives each call a folder of its own, even for a repeated name: the counter is shared by all
    // tests and not reset, so "stick" might be "stick-9" in one test and "stick-11" in another.
    // Tests that need a disk image read the counter right after this call, which gives the image
    // the same number as its folder.
    QString newFolder(const QString &name)
    {
        const QString folder = m_root.filePath(QStringLiteral("%1-%2").arg(name).arg(++m_caseCounter));
        QDir().mkpath(folder);
        return folder;
    }

    // Wraps paths as the scanner's result. The one `base` applies to all of them; without it the
    // files count as added singly rather than found in a folder.
    static QList<ScannedFile> scanned(const QStringList &paths, const std::optional<QUrl> &base = std::nullopt)
    {
        QList<ScannedFile> files;
        for (const QString &path : paths)
            files.append({QUrl::fromLocalFile(path), base});
        return files;
    }

    static void useDestination(Preferences &preferences, const QString &folder, OutputFormat format)
    {
        preferences.setFormat(format);
        preferences.setOutputLocation(OutputLocation::customFolder);
        preferences.setOutputFolderPath(folder);
        // One job at a time makes the order of conversions predictable: the first item has ended
        // before the second one starts.
        preferences.setMaxConcurrentJobs(1);
        preferences.setPlaySoundWhenDone(false);
    }

private Q_SLOTS:
    void initTestCase()
    {
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        // A fiftieth of the long sound's length, so about 35 KB: small enough for each of the
        // small disks.
        m_shortWav = fixtures.toneWav(QStringLiteral("short.wav"), 0.2);
        // 10 s of 16-bit stereo PCM: about 1.7 MB, far beyond the small disks below.
        m_longWav = fixtures.toneWav(QStringLiteral("long.wav"), 10.0);
        // A failure here makes Qt Test skip the test functions, so none of them runs with an empty
        // source path.
        QVERIFY(!m_shortWav.isEmpty() && !m_longWav.isEmpty());
    }

    void fullDiskFailsTheItemAndLosesNothing()
    {
        const QString disk = newFolder(QStringLiteral("disk"));
        // 256 KB lies between the two sounds: the long one needs about 1.7 MB and cannot fit, the
        // short one needs about 35 KB. Declared before the fixture, the mount is also destroyed
        // after it, so the model is gone when the disk is unmounted.
        ScratchMount mount(disk, QStringLiteral("size=256k"));
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.skipReason()));
        QFile kept(disk + QStringLiteral("/kept.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("already here");
        kept.close();

        const QString sources = newFolder(QStringLiteral("sources"));
        const QString big = sources + QStringLiteral("/big.wav");
        const QString small = sources + QStringLiteral("/small.wav");
        QVERIFY(QFile::copy(m_longWav, big));
        QVERIFY(QFile::copy(m_shortWav, small));

        // WAV output stays as large as its source. A compressed format could escape the limit: 10
        // s at 128 kbit/s is only 160 KB.
        ModelFixture f([&](Preferences &p) { useDestination(p, disk, OutputFormat::wav); });
        AppModel &model = *f.model;
        model.append(scanned({big, small}));
        // qWaitFor() runs the event loop, on which the model's work proceeds, and gives up after
        // the timeout with false. Starting after the analysis keeps the conversion as the only
        // thing under test.
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));

        const auto bigItem = model.items().at(0);
        const auto smallItem = model.items().at(1);
        QVERIFY(bigItem->status().is(ConversionStatus::failed));
        QVERIFY2(bigItem->status().message().contains(QLatin1String("No space left on device")),
                 qPrintable(bigItem->status().message()));
        QVERIFY(!bigItem->outputURL());
        // The space the failed part file held is free again: the next item fits.
        QVERIFY2(smallItem->status().is(ConversionStatus::done), qPrintable(smallItem->status().message()));
        // The whole listing is compared, so an output left behind for big.wav would show up as an
        // extra name.
        QCOMPARE(filesUnder(disk), strings({"kept.txt", "small.wav"}));
        QCOMPARE(contents(disk + QStringLiteral("/kept.txt")), QByteArray("already here"));
        QCOMPARE(contents(big), contents(m_longWav));
        QCOMPARE(contents(small), contents(m_shortWav));
        // Names reserved for outputs must be given up by the failed item as well as by the
        // finished one, and the journal must hold no entry once the batch has ended.
        QVERIFY(model.reservedOutputs().isEmpty());
        QCOMPARE(filesUnder(f.journalDirectory()), QStringList());
    }

    void readOnlyDestination_data()
    {
        // Decides where the refusal strikes. Without subfolders the output goes straight to the
        // disk's root and ffmpeg is the first to write; with them the model has to create a folder
        // before that.
        QTest::addColumn<bool>("keepSubfolders");
        QTest::newRow("ffmpeg cannot write its part file") << false;
        QTest::newRow("the subfolder cannot be made") << true;
    }
    void readOnlyDestination()
    {
        QFETCH(bool, keepSubfolders);
        const QString disk = newFolder(QStringLiteral("readonly"));
        // The mount itself is read-only because this test runs as root, whom a folder's permission
        // bits would not stop from writing.
        ScratchMount mount(disk, QStringLiteral("size=1m,ro"));
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.skipReason()));

        const QString sources = newFolder(QStringLiteral("album"));
        const QStringList paths{sources + QStringLiteral("/1.wav"), sources + QStringLiteral("/2.wav"),
                                sources + QStringLiteral("/3.wav")};
        for (const QString &path : paths)
            QVERIFY(QFile::copy(m_shortWav, path));

        ModelFixture f([&](Preferences &p) {
            useDestination(p, disk, OutputFormat::mp3);
            p.setPreserveFolderStructure(keepSubfolders);
        });
        AppModel &model = *f.model;
        int finished = 0;
        connect(&model, &AppModel::itemFinished, this, [&] { ++finished; });
        // Found in a folder: with subfolders kept, each output goes to "<disk>/album-N/".
        model.append(scanned(paths, QUrl::fromLocalFile(sources)));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));

        // One signal per item, three in all: a failed item counts as finished, and none is
        // reported twice.
        QCOMPARE(finished, 3);
        for (const auto &item : model.items()) {
            QVERIFY(item->status().is(ConversionStatus::failed));
            const QString message = item->status().message();
            QVERIFY2(message.contains(QLatin1String("Read-only file system")), qPrintable(message));
            // The message names the output the user asked for, never the hidden part file.
            QVERIFY2(!message.contains(QLatin1String(".pelorin-part-")), qPrintable(message));
            // Only the flat layout has an output path that can be put together here: "1.wav"
            // becomes "<disk>/1.mp3". With subfolders it is the folder that is refused, so the
            // output's name is not demanded.
            if (!keepSubfolders) {
                const QString output = disk + QLatin1Char('/') + QFileInfo(item->url().toLocalFile()).completeBaseName()
                    + QStringLiteral(".mp3");
                QVERIFY2(message.contains(output), qPrintable(message));
            }
        }
        QCOMPARE(filesUnder(disk), QStringList());
        QVERIFY(model.reservedOutputs().isEmpty());
        // Whatever activity the batch announced to the platform has to be ended even when every
        // file fails.
        QCOMPARE(f.fakes.activity->activeCount(), 0);
    }

    // A part file that cannot be deleted at quit (its folder was made read-only while ffmpeg
    // wrote in it) stays in the journal, so the next start deletes it once it can.
    void aPartFileThatCannotBeDeletedAtQuitStaysInTheJournal()
    {
        const QString disk = newFolder(QStringLiteral("quit"));
        ScratchMount mount(disk, QStringLiteral("size=1m"));
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.skipReason()));
        const QString source = newFolder(QStringLiteral("quit-source")) + QStringLiteral("/a.wav");
        QVERIFY(QFile::copy(m_shortWav, source));
        // Shared with the model, so that the test can go on asking the runner about its
        // conversions after the options were handed over.
        auto runner = std::make_shared<FakeToolRunner>();
        runner->probeAnswer = [](const QUrl &) {
            return std::expected<MediaInfo, ProbeFailure>(audioFile("pcm_s16le", 44100, 16));
        };
        const QString tools = makeToolFolder(newFolder(QStringLiteral("tools")));
        ModelFixture f([&](Preferences &p) { useDestination(p, disk, OutputFormat::mp3); },
                       [&](AppModel::Options &options) {
                           options.runner = runner;
                           options.toolSearchFolders = QStringList{tools};
                       });
        AppModel &model = *f.model;
        model.append(scanned({source}));
        // Both conditions are needed: the tools' readiness is a state of its own and does not
        // follow from an idle analysis.
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle() && model.toolsReady(); }, 10000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !runner->runningConversions().isEmpty(); }, 10000));
        // The path given to ffmpeg is the hidden part file, not the final output. The fake runner
        // writes nothing, so the test puts half an output there itself.
        const QString part = runner->runningConversions().first()->outputPath();
        QFile written(part);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write("half") == 4);
        // The file must be closed before the remount: Linux refuses to make a file system
        // read-only while a file on it is open for writing.
        written.close();
        QVERIFY(runMount({QStringLiteral("-o"), QStringLiteral("remount,ro"), disk}));

        model.cancelAllForTermination();
        // The deletion was tried on a read-only disk and failed, which is the situation the
        // journal entry exists for.
        QVERIFY(QFileInfo::exists(part));
        // Ends the model as a quit would, while the fixture and its journal directory live on for
        // the second journal below.
        f.model.reset();
        QVERIFY(runMount({QStringLiteral("-o"), QStringLiteral("remount,rw"), disk}));
        PartFileJournal next(f.journalDirectory());
        // recoverAbandoned() returns the part files it dealt with. The list must hold exactly this
        // one, and the next check shows that it was really deleted.
        QCOMPARE(next.recoverAbandoned(), QStringList{part});
        QVERIFY(!QFileInfo::exists(part));
    }

    // A companion is copied through a hidden, journalled part file only: no other name ever
    // appears in the output folder. QFile::copy writes through a visible qt_temp file of its own
    // where the file system has no unnamed temporary files (exFAT), which a kill leaves behind.
    void companionsAppearOnlyUnderTheirPartAndFinalNames()
    {
        const QString stick = newFolder(QStringLiteral("companions"));
        ExfatMount mount(stick, m_root.filePath(QStringLiteral("companions-%1.img").arg(m_caseCounter)));
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.skipReason()));
        const QString album = newFolder(QStringLiteral("album"));
        const QString output = stick + QStringLiteral("/album");
        QVERIFY(QDir().mkpath(output));
        QFile cover(album + QStringLiteral("/cover.jpg"));
        QVERIFY(cover.open(QIODevice::WriteOnly) && cover.write(QByteArray(300000, 'c')) == 300000);
        cover.close();
        // Non-blocking, so that the read loop below ends with an error once the queue is empty
        // instead of waiting for more events.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // Watches before the copying begins, so even a name that exists only for a moment is
        // recorded. IN_CREATE reports new files, IN_MOVED_TO the names that files get by renaming;
        // a look at the folder afterwards would miss both kinds if they were gone again.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(output).constData(), IN_CREATE | IN_MOVED_TO) >= 0);

        PartFileJournal journal(newFolder(QStringLiteral("journal")));
        CompanionFiles companions(journal);
        // Only notes which source folder belongs to which output folder. Nothing is copied until
        // copyNoted(), whose coroutine waitFor() drives to its end with a nested event loop.
        companions.noteConverted(album + QStringLiteral("/1.wav"), output + QStringLiteral("/1.mp3"));
        const CompanionFiles::Outcome outcome = QCoro::waitFor(companions.copyNoted(false));
        QCOMPARE(outcome.copied.size(), 1);
        QVERIFY(outcome.notes.isEmpty());

        QStringList names;
        char events[16384];
        for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < got;) {
                // A read returns several records of varying length, one after another, so the
                // position has to advance by the header plus this record's own `len`. For
                // "cover.jpg" that is 16 bytes of header and a name padded with zeros to 16,
                // together 32.
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                if (event->len > 0)
                    names << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        ::close(watch);
        // Proves that the watch worked. With no events at all the loop below would pass without
        // checking anything.
        QVERIFY(names.contains(QStringLiteral("cover.jpg")));
        for (const QString &name : std::as_const(names))
            QVERIFY2(name == QLatin1String("cover.jpg") || PartFileJournal::isPartFileName(name), qPrintable(name));
        // Hidden files are listed too, because a part file left behind would be one.
        QCOMPARE(QDir(output).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cover.jpg")});
    }

    // Outputs on exFAT get their names although the file system can neither rename without
    // replacing nor link; a file already there is still never replaced.
    void exfatStickWithoutExclusiveRenameOrLinks()
    {
        const QString stick = newFolder(QStringLiteral("stick"));
        ExfatMount mount(stick, m_root.filePath(QStringLiteral("stick-%1.img").arg(m_caseCounter)));
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.skipReason()));
        // Occupies the name that a.wav would get, so its output has to move on to "a (1).mp3"
        // while b.wav keeps the plain "b.mp3".
        QFile kept(stick + QStringLiteral("/a.mp3"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("already here");
        kept.close();

        const QString sources = newFolder(QStringLiteral("sources"));
        const QStringList paths{sources + QStringLiteral("/a.wav"), sources + QStringLiteral("/b.wav")};
        for (const QString &path : paths)
            QVERIFY(QFile::copy(m_shortWav, path));

        ModelFixture f([&](Preferences &p) { useDestination(p, stick, OutputFormat::mp3); });
        AppModel &model = *f.model;
        model.append(scanned(paths));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));

        for (const auto &item : model.items()) {
            QVERIFY2(item->status().is(ConversionStatus::done), qPrintable(item->status().message()));
            // `outputURL` is optional; the check above returns from the test first if the item is
            // not done, so a value is expected here.
            QVERIFY(QFileInfo(item->outputURL()->toLocalFile()).size() > 0);
        }
        QCOMPARE(model.items().at(0)->outputURL()->toLocalFile(), stick + QStringLiteral("/a (1).mp3"));
        QCOMPARE(filesUnder(stick), strings({"a (1).mp3", "a.mp3", "b.mp3"}));
        QCOMPARE(contents(stick + QStringLiteral("/a.mp3")), QByteArray("already here"));
    }

    // exFAT holds no "?" in a name: the file fails before it is converted, saying which
    // character, instead of ffmpeg's "No such file or directory" for the part file.
    void exfatRefusesACharacterOfTheName()
    {
        const QString stick = newFolder(QStringLiteral("stick"));
        ExfatMount mount(stick, m_root.filePath(QStringLiteral("stick-%1.img").arg(m_caseCounter)));
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.skipReason()));
        const QString sources = newFolder(QStringLiteral("sources"));
        // The "?" is allowed where the sources are, and only the exFAT destination refuses it. The
        // second file shows that one refused name does not stop the batch.
        const QStringList paths{sources + QStringLiteral("/what?.wav"), sources + QStringLiteral("/fine.wav")};
        for (const QString &path : paths)
            QVERIFY(QFile::copy(m_shortWav, path));

        ModelFixture f([&](Preferences &p) { useDestination(p, stick, OutputFormat::mp3); });
        AppModel &model = *f.model;
        model.append(scanned(paths));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));

        const auto &refused = model.items().at(0);
        QVERIFY(refused->status().is(ConversionStatus::failed));
        // The exact text is compared: it names the character and the output as the user would see
        // it, not the part file.
        QCOMPARE(refused->status().message(),
                 QStringLiteral("The destination cannot hold the character \u201c?\u201d in a file name: ") + stick
                     + QStringLiteral("/what?.mp3"));
        QVERIFY(model.items().at(1)->status().is(ConversionStatus::done));
        QCOMPARE(filesUnder(stick), strings({"fine.mp3"}));
    }

    void sourceVanishedBeforeItsTurn()
    {
        const QString folder = newFolder(QStringLiteral("vanish"));
        const QString gone = folder + QStringLiteral("/gone.wav");
        const QString stays = folder + QStringLiteral("/stays.wav");
        QVERIFY(QFile::copy(m_shortWav, gone));
        QVERIFY(QFile::copy(m_shortWav, stays));

        // No output folder is chosen here, and the outputs land beside their sources, as the
        // listing at the end shows.
        ModelFixture f([](Preferences &p) {
            p.setFormat(OutputFormat::mp3);
            p.setMaxConcurrentJobs(1);
        });
        AppModel &model = *f.model;
        model.append(scanned({gone, stays}));
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 30000));
        // The file must have been analysed while it was still there. Removed earlier, it would
        // fail in the analysis and the test would not reach the conversion.
        QVERIFY(model.items().at(0)->status().is(ConversionStatus::ready));
        QVERIFY(QFile::remove(gone));
        model.start();
        QVERIFY(QTest::qWaitFor([&] { return !model.isConverting(); }, 60000));

        const auto goneItem = model.items().at(0);
        QVERIFY(goneItem->status().is(ConversionStatus::failed));
        QVERIFY2(goneItem->status().message().contains(QLatin1String("No such file or directory")),
                 qPrintable(goneItem->status().message()));
        QVERIFY2(model.items().at(1)->status().is(ConversionStatus::done),
                 qPrintable(model.items().at(1)->status().message()));
        // No "gone.mp3" may appear: the failed conversion leaves nothing under the output's name.
        QCOMPARE(filesUnder(folder), strings({"stays.mp3", "stays.wav"}));
    }

    // Thousands of names for one small file (hard links cost nothing): all are analysed, at
    // most four at a time, and each is listed once, even when the same files come again.
    // A real ffprobe costs about 0.2 s to start on a busy machine, so here it is a script that
    // replays the real ffprobe's report of the file, after checking the file is there.
    void thousandsOfFilesAtOnce()
    {
        constexpr int count = 3000;
        const QString tools = newFolder(QStringLiteral("tools"));
        // QFile::link() makes a symbolic link, enough to place the real ffmpeg in the same folder
        // as the scripted ffprobe.
        QVERIFY(QFile::link(MediaFixtures::ffmpegPath(), tools + QStringLiteral("/ffmpeg")));
        QProcess realProbe;
        realProbe.start(MediaFixtures::ffprobePath(),
                        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                         QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"),
                         m_shortWav});
        QVERIFY(realProbe.waitForFinished(30000) && realProbe.exitCode() == 0);
        QFile report(tools + QStringLiteral("/report.json"));
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write(realProbe.readAllStandardOutput());
        report.close();
        // The empty loop runs through the arguments and leaves the last one, the file to probe, in
        // `last`. A missing file gives exit code 1; otherwise the script prints the report lying
        // beside it, found through its own path in $0.
        QVERIFY(writeExecutable(tools + QStringLiteral("/ffprobe"),
                                "#!/bin/sh\nfor last; do :; done\n[ -f \"$last\" ] || exit 1\nexec cat \"$(dirname "
                                "\"$0\")/report.json\"\n"));

        const QString folder = newFolder(QStringLiteral("many"));
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            // Padded to four digits, so 7 gives "take 0007.wav" and the order by name is the order
            // by number for all 3000.
            const QString path = folder + QStringLiteral("/take %1.wav").arg(i, 4, 10, QLatin1Char('0'));
            QVERIFY(::link(QFile::encodeName(m_shortWav).constData(), QFile::encodeName(path).constData()) == 0);
            paths << path;
        }

        ModelFixture f([&](Preferences &p) { p.setCustomFFmpegPath(tools); });
        AppModel &model = *f.model;
        QVERIFY(model.tools());
        // Makes sure the script was picked up; an ffprobe found elsewhere would make the test slow
        // without making it fail.
        QCOMPARE(model.tools()->ffprobe.toLocalFile(), tools + QStringLiteral("/ffprobe"));
        int mostProbes = 0;
        // Samples the number of running probes at each change and keeps the highest, as the number
        // at the end says nothing about the peak.
        connect(&model, &AppModel::activityChanged, this,
                [&] { mostProbes = std::max(mostProbes, model.activeProbes()); });
        QElapsedTimer clock;
        clock.start();
        model.append(scanned(paths, QUrl::fromLocalFile(folder)));
        // Offers the first 100 again, 3100 in all. The count is checked before the event loop
        // runs, so the duplicates must be dropped by append() itself and not later.
        model.append(scanned(paths.mid(0, 100), QUrl::fromLocalFile(folder)));
        QCOMPARE(model.items().size(), count);
        QVERIFY(QTest::qWaitFor([&] { return model.isAnalysisIdle(); }, 240000));
        qInfo("%d files analysed in %.1f s", count, double(clock.elapsed()) / 1000);

        // Exactly four: more would break the limit, and fewer would mean that the probes did not
        // run side by side as far as they may.
        QCOMPARE(mostProbes, 4);
        QCOMPARE(model.items().size(), count);
        QSet<QString> listed;
        for (qsizetype i = 0; i < model.items().size(); ++i) {
            const auto &item = model.items().at(i);
            // Items keep the order in which they were appended, although their probes may end in
            // another order.
            QCOMPARE(item->url().toLocalFile(), paths.at(i));
            QVERIFY2(item->status().is(ConversionStatus::ready), qPrintable(item->status().message()));
            QVERIFY(item->info() && item->info()->audio);
            listed.insert(item->url().toLocalFile());
        }
        // A set drops repeats, so a size of 3000 means that no path was listed twice.
        QCOMPARE(listed.size(), count);
    }
};

QTEST_GUILESS_MAIN(TestFileSystemLimits)
#include "tst_filesystemlimits.moc"
