// pelorin-cli after a crash: killed while a finished output on an exFAT stick was between the
// placeholder claiming its name and the rename onto it, and killed mid-batch in output folders
// it had made. The next start finishes or clears what was left, and touches nothing else.
#include "FakeTools.h"

#include "CliRun.h"
#include "ExfatMount.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Every folder under `folder`, relative to it and sorted.
QStringList foldersUnder(const QString &folder)
{
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(folder).relativeFilePath(it.next());
    folders.sort();
    return folders;
}

// The length ffprobe reads from a file, or a negative number when it reads none.
double secondsIn(const QString &path)
{
    QProcess probe;
    probe.start(MediaFixtures::ffprobePath(),
                {str("-v"), str("error"), str("-show_entries"), str("format=duration"), str("-of"),
                 str("default=nw=1:nk=1"), path});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// The sanitizer runtime this test runs with, if any: it must come first among the libraries
// the program loads, before the preloaded hook, and it is the same one the program was built with.
QString sanitizerRuntime()
{
    const QList<QByteArray> maps = contents(str("/proc/self/maps")).split('\n');
    for (const QByteArray &line : maps) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && (line.contains("/libasan.so") || line.contains("/libtsan.so")))
            return QFile::decodeName(line.mid(path));
    }
    return {};
}

} // namespace

class TestCliCrash : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_wav;
    int m_caseCounter = 0;

    QString caseFolder()
    {
        const QString folder = m_root.filePath(str("case%1").arg(++m_caseCounter));
        QDir().mkpath(folder);
        return folder;
    }

    static void prepare(QProcess &process, const QStringList &arguments, const QProcessEnvironment &env)
    {
        process.setProgram(cliProgram());
        process.setArguments(arguments);
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
    }

    // The program's lines on standard output once it ended by itself; empty with a failure
    // otherwise. `notes` gets its `note:` lines on standard error.
    static QStringList linesOf(const QStringList &arguments, const QString &home, QStringList *notes = nullptr)
    {
        QProcess process;
        prepare(process, arguments, cliEnvironmentWithTemporaryFolder(home));
        process.start();
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return {str("did not finish")};
        if (notes)
            *notes = QString::fromUtf8(process.readAllStandardError())
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                         .filter(QRegularExpression(str("^note: ")));
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFileInfo::exists(cliProgram()));
        MediaFixtures fixtures(m_root.filePath(str("fixtures")));
        m_wav = fixtures.toneWav();
        QVERIFY(!m_wav.isEmpty());
    }

    // exFAT renames only by replacing, so the output's name is claimed by an empty file first.
    // Killed right before the finished part file is renamed over it: the next start renames it
    // after all, while that empty file is still the one it left; once another program has it,
    // it stays, and the output takes the next free name; a part file changed since it was
    // checked is not trusted and goes, with its placeholder. `--skip-existing` then counts only
    // a complete output as converted. An output finished so is told on standard error.
    void killedBetweenPlaceholderAndRename_data()
    {
        QTest::addColumn<QString>("meanwhile"); // what changes before the next start
        QTest::addColumn<QString>("expectedLine"); // {src} the source, {} the stick
        QTest::addColumn<QStringList>("expectedFiles");
        QTest::addColumn<QString>("output"); // the complete output among them
        QTest::addColumn<QString>("recovered"); // the output the start finished, if any

        QTest::newRow("nothing: the output is finished") << QString() << str("skipped\t{src}\t{}/song.mp3")
                                                         << strings({"song.mp3"}) << str("song.mp3") << str("song.mp3");
        QTest::newRow("another program has the empty file now")
            << str("placeholder") << str("skipped\t{src}\t{}/song (1).mp3") << strings({"song (1).mp3", "song.mp3"})
            << str("song (1).mp3") << str("song (1).mp3");
        QTest::newRow("the part file changed after its check")
            << str("part") << str("done\t{src}\t{}/song.mp3") << strings({"song.mp3"}) << str("song.mp3") << QString();
    }
    void killedBetweenPlaceholderAndRename()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, expectedLine);
        QFETCH(QStringList, expectedFiles);
        QFETCH(QString, output);
        QFETCH(QString, recovered);

        const QString folder = caseFolder();
        const QString stick = folder + str("/stick");
        ExfatMount mount(stick, folder + str("/stick.img"));
        if (!mount.isMounted())
            QSKIP(qPrintable(mount.skipReason()));
        const QString source = folder + str("/song.wav");
        QVERIFY(QFile::copy(m_wav, source));
        const QString home = folder + str("/home");
        const QString journals = home + str("/data/Pelorin/journal");
        const QStringList convert{str("convert"), str("-f"), str("mp3"), str("-o"), stick, source};

        QProcessEnvironment killed = cliEnvironmentWithTemporaryFolder(home);
        const QString runtime = sanitizerRuntime();
        killed.insert(str("LD_PRELOAD"),
                      (runtime.isEmpty() ? QString() : runtime + QLatin1Char(':')) + str(PELORIN_KILL_AT_PLACEHOLDER));
        QProcess first;
        prepare(first, convert, killed);
        first.start();
        QVERIFY(first.waitForFinished(120000));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        // Killed at the step: the empty placeholder has the name, the finished part file is beside it.
        const QString placeholder = stick + str("/song.mp3");
        QCOMPARE(QFileInfo(placeholder).size(), 0);
        const QStringList parts = partFilesUnder(stick);
        QCOMPARE(parts.size(), 1);
        const QString part = QDir(stick).filePath(parts.first());
        QVERIFY(QFileInfo(part).size() > 0);

        if (meanwhile == QLatin1String("placeholder")) {
            QVERIFY(::utime(QFile::encodeName(placeholder).constData(), nullptr) == 0);
        } else if (meanwhile == QLatin1String("part")) {
            QFile changed(part);
            QVERIFY(changed.open(QIODevice::Append) && changed.write("more") == 4);
        }

        QStringList notes;
        const QStringList lines = linesOf(convert + QStringList{str("--skip-existing")}, home, &notes);
        QCOMPARE(lines, QStringList{QString(expectedLine).replace(str("{src}"), source).replace(str("{}"), stick)});
        QCOMPARE(notes,
                 recovered.isEmpty() ? QStringList()
                                     : QStringList{str("note: finished after an interruption: ") + stick
                                                   + QLatin1Char('/') + recovered});
        QCOMPARE(filesUnder(stick), expectedFiles);
        QVERIFY2(std::abs(secondsIn(stick + QLatin1Char('/') + output) - 1.0) < 0.1, qPrintable(output));
        if (meanwhile == QLatin1String("placeholder"))
            QCOMPARE(QFileInfo(placeholder).size(), 0); // never ours to remove
        QCOMPARE(filesUnder(journals), QStringList());
    }

    // Killed mid-batch with `--keep-subfolders`: the next start removes the output folders the
    // run made that hold nothing once its part files went, the deepest first; one that holds a
    // file of the user's stays, as does a folder that was there before the run.
    void outputFoldersOfAKilledRunGoWhenEmpty_data()
    {
        QTest::addColumn<bool>("userFileAdded");
        QTest::addColumn<QStringList>("expectedFolders");
        QTest::newRow("every folder it made is empty") << false << strings({"music"});
        QTest::newRow("a folder it made holds a file of the user's") << true << strings({"music", "music/a"});
    }
    void outputFoldersOfAKilledRunGoWhenEmpty()
    {
        QFETCH(bool, userFileAdded);
        QFETCH(QStringList, expectedFolders);

        const QString folder = caseFolder();
        const QString source = folder + str("/music/a/deep/x.wav");
        QVERIFY(QDir().mkpath(QFileInfo(source).path()));
        QVERIFY(QFile::copy(m_wav, source));
        const QString tools = makeFakeTools(folder + str("/tools"), 60);
        const QString out = folder + str("/out");
        QVERIFY(QDir().mkpath(out + str("/music"))); // there before the run
        const QString home = folder + str("/home");

        QProcess process;
        prepare(process,
                {str("convert"), str("-f"), str("mp3"), str("--ffmpeg"), tools, str("-o"), out,
                 str("--keep-subfolders"), folder + str("/music")},
                cliEnvironmentWithTemporaryFolder(home));
        process.start();
        QVERIFY(process.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return partFilesUnder(out).size() == 1; }, 30000));
        QCOMPARE(QFileInfo(partFilesUnder(out).first()).path(), str("music/a/deep"));
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(foldersUnder(out), strings({"music", "music/a", "music/a/deep"}));
        const QString notes = out + str("/music/a/notes.txt");
        if (userFileAdded) {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
        }

        // Any start recovers, a look at a file too.
        QCOMPARE(linesOf({str("probe"), str("--ffmpeg"), tools, source}, home).size(), 1);
        QCOMPARE(foldersUnder(out), expectedFolders);
        QCOMPARE(filesUnder(out), userFileAdded ? strings({"music/a/notes.txt"}) : QStringList());
        QCOMPARE(filesUnder(home + str("/data/Pelorin/journal")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCliCrash)
#include "tst_clicrash.moc"
