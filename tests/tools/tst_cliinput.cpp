// What pelorin-cli is given and how it accounts for it: lists read from pipes that a signal can
// always interrupt, "--" before paths, files that are no media by name, places that cannot be
// read, a destination inside the folder being converted, and a destination that is a file.
#include "CliRun.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether process `pid` has a handler of its own for `signalNumber` in place.
bool catchesSignal(qint64 pid, int signalNumber)
{
    const QList<QByteArray> lines = contents(QStringLiteral("/proc/%1/status").arg(pid)).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    return false;
}

} // namespace

class TestCliInput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    MediaFixtures m_media;
    QString m_wav;
    QString m_mp3;
    int m_cases = 0;

    // `unprivileged`: as a user that permissions apply to, even when the tests run as root.
    void prepare(QProcess &process, const QStringList &arguments, bool unprivileged = false) const
    {
        // Another user gets a home of its own that it can write.
        const QString home =
            m_root.filePath(unprivileged ? QStringLiteral("home-unprivileged") : QStringLiteral("home"));
        prepareCli(process, arguments, home);
        if (unprivileged && ::geteuid() == 0) {
            process.setProgram(QStringLiteral("setpriv"));
            process.setArguments(strings({"--reuid=65534", "--regid=65534", "--clear-groups", "--"})
                                 + QStringList{cliProgram()} + arguments);
        }
    }

    CliOutcome run(const QStringList &arguments, bool unprivileged = false) const
    {
        QProcess process;
        prepare(process, arguments, unprivileged);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        return collectCli(process, 60000);
    }

    QString caseFolder(const QStringList &tones = {})
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(++m_cases));
        QDir().mkpath(folder);
        for (const QString &name : tones) {
            const QString path = QDir(folder).filePath(name);
            QDir().mkpath(QFileInfo(path).path());
            QFile::copy(m_wav, path);
        }
        return folder;
    }

    // Every folder and file below `folder` readable and writable by anyone, for a run as
    // another user.
    static void openToAnyone(const QString &folder)
    {
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        for (const QString &entry : filesUnder(folder)) {
            const QString path = QDir(folder).filePath(entry);
            for (QString at = QFileInfo(path).path(); at.startsWith(folder) && at != folder; at = QFileInfo(at).path())
                ::chmod(QFile::encodeName(at).constData(), 0777);
            ::chmod(QFile::encodeName(path).constData(), 0666);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFileInfo(cliProgram()).isExecutable());
        // Another user must reach the case folders.
        ::chmod(QFile::encodeName(m_root.path()).constData(), 0755);
        const QString home = m_root.filePath(QStringLiteral("home-unprivileged"));
        QVERIFY(QDir().mkpath(home));
        ::chmod(QFile::encodeName(home).constData(), 0777);
        m_wav = m_media.toneWav();
        m_mp3 = m_media.toneMp3();
        QVERIFY(!m_wav.isEmpty() && !m_mp3.isEmpty());
    }

    // A list on a pipe or a named pipe is read through the event loop: every stop signal ends
    // the run while nothing, or only part of the list, has arrived.
    void filesFromNeverHoldsASignalBack_data()
    {
        QTest::addColumn<bool>("namedPipe"); // else standard input, kept open by the test
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("named pipe without a writer, SIGINT") << true << int(SIGINT);
        QTest::newRow("named pipe without a writer, SIGTERM") << true << int(SIGTERM);
        QTest::newRow("named pipe without a writer, SIGHUP") << true << int(SIGHUP);
        QTest::newRow("producer still writing, SIGINT") << false << int(SIGINT);
        QTest::newRow("producer still writing, SIGTERM") << false << int(SIGTERM);
    }
    void filesFromNeverHoldsASignalBack()
    {
        QFETCH(bool, namedPipe);
        QFETCH(int, signalNumber);
        const QString folder = caseFolder({str("a.wav")});
        const QString fifo = QDir(folder).filePath(str("list"));
        QVERIFY(!namedPipe || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QProcess process;
        prepare(process,
                strings({"convert", "-f", "mp3", "-o"}) + QStringList{QDir(folder).filePath(str("out"))}
                    + strings({"--files-from"}) + QStringList{namedPipe ? fifo : str("-")});
        if (namedPipe)
            process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        QVERIFY(process.waitForStarted());
        if (!namedPipe) {
            process.write(QFile::encodeName(QDir(folder).filePath(str("a.wav"))) + '\n');
            QVERIFY(process.waitForBytesWritten(5000));
        }
        // A signal before the program takes them in at all would be no test of the reading.
        QVERIFY(QTest::qWaitFor([&] { return catchesSignal(process.processId(), signalNumber); }, 10000));
        ::kill(pid_t(process.processId()), signalNumber);
        QElapsedTimer clock;
        clock.start();
        const CliOutcome outcome = collectCli(process, 10000);
        if (!outcome.finished) {
            process.kill();
            process.waitForFinished();
        }
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 130);
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(str("out"))));
    }

    // A list ends at end of file, wherever its writer stops, and lines ended the Windows way
    // name the same files.
    void filesFromEndsAtEndOfFile_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<bool>("finalSeparator");
        QTest::newRow("line feeds") << QByteArray("\n") << true;
        QTest::newRow("carriage return and line feed") << QByteArray("\r\n") << true;
        QTest::newRow("last line without an ending") << QByteArray("\n") << false;
    }
    void filesFromEndsAtEndOfFile()
    {
        QFETCH(QByteArray, ending);
        QFETCH(bool, finalSeparator);
        const QString folder = caseFolder({str("a.wav"), str("b.wav")});
        const QString out = QDir(folder).filePath(str("out"));
        QProcess process;
        prepare(process, strings({"convert", "-f", "mp3", "-o"}) + QStringList{out} + strings({"--files-from", "-"}));
        process.start();
        QVERIFY(process.waitForStarted());
        process.write(QFile::encodeName(QDir(folder).filePath(str("a.wav"))) + ending);
        QVERIFY(process.waitForBytesWritten(5000));
        QTest::qWait(200); // the second path arrives in a read of its own
        process.write(QFile::encodeName(QDir(folder).filePath(str("b.wav")))
                      + (finalSeparator ? ending : QByteArray()));
        process.closeWriteChannel();
        const CliOutcome outcome = collectCli(process, 60000);
        if (!outcome.finished) {
            process.kill();
            process.waitForFinished();
        }
        QVERIFY(outcome.finished);
        QVERIFY2(outcome.exitCode == 0, outcome.out + outcome.err);
        QCOMPARE(filesUnder(out), strings({"a.mp3", "b.mp3"}));
    }

    // After "--" every argument is a path, even one that looks like an option.
    void argumentsAfterDoubleDashArePaths()
    {
        const QString folder = caseFolder({str("song.wav")});
        const QString out = QDir(folder).filePath(str("out"));
        QProcess process;
        prepare(process,
                strings({"convert", "-f", "mp3", "-o"})
                    + QStringList{out, str("--"), QDir(folder).filePath(str("song.wav")), str("--help")});
        process.setWorkingDirectory(folder);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        const CliOutcome outcome = collectCli(process, 60000);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(!outcome.out.contains("Usage"), outcome.out.constData());
        QVERIFY(outcome.lines().contains(str("failed\t") + QDir(folder).filePath(str("--help"))
                                         + str("\tNo such file or directory")));
        QCOMPARE(filesUnder(out), strings({"song.mp3"}));
    }

    // A file given directly whose name says it is no media gets its own failure, counted.
    void fileNamedAsNoMediaFails_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line"); // "{}" stands for the file's path
        for (const char *name : {"recording.bak", "noext"}) {
            QTest::addRow("convert %s", name)
                << str("convert") << str(name) << str("failed\t{}\tnot an audio or video file");
            QTest::addRow("probe %s", name)
                << str("probe") << str(name) << str("{}\terror: not an audio or video file");
        }
    }
    void fileNamedAsNoMediaFails()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        QFETCH(QString, line);
        const QString folder = caseFolder({str("good.wav")});
        const QString odd = QDir(folder).filePath(name);
        QVERIFY(QFile::copy(m_mp3, odd)); // MP3 data, whatever the name says
        QStringList arguments{command};
        if (command == QLatin1String("convert"))
            arguments << strings({"-f", "mp3", "-o"}) << QDir(folder).filePath(str("out"));
        const CliOutcome outcome = run(arguments + QStringList{odd, QDir(folder).filePath(str("good.wav"))});
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.lines().contains(QString(line).replace(str("{}"), odd)), outcome.out.constData());
        QCOMPARE(outcome.lines().size(), 2);
    }

    // What cannot be read is named on standard error and the exit status says so; files that
    // are no media after all (a playlist) still leave it at 0.
    void unreadablePlacesAreNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("folder without permission") << str("folder") << str("Permission denied") << 1;
        QTest::newRow("file without permission") << str("file") << str("Permission denied") << 1;
        QTest::newRow("tree deeper than a path can be") << str("deep") << str("File name too long") << 1;
        QTest::newRow("playlist: passed over, not missed")
            << str("playlist") << str("This is a playlist, which only names other files: add those files instead") << 0;
    }
    void unreadablePlacesAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(int, exitCode);
        const QString folder = caseFolder({str("album/a.wav")});
        const QString album = QDir(folder).filePath(str("album"));
        QString named;
        if (kind == QLatin1String("folder")) {
            named = QDir(album).filePath(str("locked"));
            QVERIFY(QDir().mkpath(named));
            QVERIFY(QFile::copy(m_wav, QDir(named).filePath(str("b.wav"))));
        } else if (kind == QLatin1String("file")) {
            named = QDir(album).filePath(str("locked.wav"));
            QVERIFY(QFile::copy(m_wav, named));
        } else if (kind == QLatin1String("playlist")) {
            named = QDir(album).filePath(str("mix.m3u"));
            QVERIFY(QFile(named).open(QIODevice::WriteOnly));
        } else {
            // Each level by a path relative to the one before, as no whole path can reach it.
            int at = ::open(QFile::encodeName(album).constData(), O_RDONLY | O_DIRECTORY);
            QVERIFY(at >= 0);
            const QByteArray level(200, 'd');
            named = album;
            while (named.size() < 4200) {
                QVERIFY(::mkdirat(at, level.constData(), 0777) == 0);
                const int next = ::openat(at, level.constData(), O_RDONLY | O_DIRECTORY);
                ::close(at);
                at = next;
                QVERIFY(at >= 0);
                named += QLatin1Char('/') + QString::fromLatin1(level);
            }
            ::close(at);
        }
        openToAnyone(folder);
        if (kind == QLatin1String("folder"))
            ::chmod(QFile::encodeName(named).constData(), 0);
        if (kind == QLatin1String("file"))
            ::chmod(QFile::encodeName(named).constData(), 0);

        const CliOutcome outcome =
            run(strings({"convert", "-f", "mp3", "-o"}) + QStringList{QDir(folder).filePath(str("out")), album}, true);
        ::chmod(QFile::encodeName(named).constData(), 0777);
        if (kind == QLatin1String("deep")) // too deep for the temporary folder's own clean-up
            QProcess::execute(str("rm"), {str("-rf"), QDir(album).filePath(QString(200, QLatin1Char('d')))});
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, exitCode);
        const QString note = str("skipped: ") + named + str(": ") + reason;
        QVERIFY2(outcome.errorLines().contains(note), outcome.err.constData());
        QCOMPARE(outcome.lines().size(), 1); // a.wav, converted
        QVERIFY(outcome.lines().first().startsWith(str("done\t")));
    }

    // A destination inside the folder being converted is never searched for sources, so a
    // second run converts the same files again rather than its own outputs; the destination
    // given as the folder to convert is named and left alone.
    void destinationIsNeverASource()
    {
        const QString folder = caseFolder({str("src/a.wav"), str("src/sub/b.wav")});
        const QString source = QDir(folder).filePath(str("src"));
        const QString out = QDir(source).filePath(str("out"));
        for (int round = 0; round < 2; ++round) {
            const CliOutcome outcome =
                run(strings({"convert", "-f", "wav", "--keep-subfolders", "-o"}) + QStringList{out, source});
            QVERIFY(outcome.finished);
            QVERIFY2(outcome.exitCode == 0, outcome.out + outcome.err);
            QCOMPARE(outcome.lines().size(), 2);
        }
        QCOMPARE(filesUnder(out), strings({"src/a (1).wav", "src/a.wav", "src/sub/b (1).wav", "src/sub/b.wav"}));

        const CliOutcome into = run(strings({"convert", "-f", "wav", "--flat", "-o"}) + QStringList{source, source});
        QVERIFY(into.finished);
        QCOMPARE(into.exitCode, 1);
        QVERIFY2(
            into.errorLines().contains(str("skipped: ") + source
                                       + str(": This is the folder the converted files go to: it is not searched")),
            into.err.constData());
        QVERIFY(into.lines().isEmpty());
    }

    // A name that fits the folder as the source's but not with the output's extension fails
    // before anything is converted, and says why.
    void nameTooLongForTheFolderFailsFirst()
    {
        const QString name = QString(251, QLatin1Char('x')) + str(".wav"); // 255 bytes
        const QString folder = caseFolder({name});
        const QString out = QDir(folder).filePath(str("out"));
        const CliOutcome outcome =
            run(strings({"convert", "-f", "flac", "-o"}) + QStringList{out, QDir(folder).filePath(name)});
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 1);
        const QString output = QDir(out).filePath(QString(251, QLatin1Char('x')) + str(".flac"));
        QCOMPARE(outcome.lines(),
                 QStringList{str("failed\t") + QDir(folder).filePath(name)
                             + str("\tThe converted file's name would be too long for its folder (256 bytes, at most "
                                   "255): ")
                             + output});
        QCOMPARE(filesUnder(out), QStringList());
    }

    // Without a journal crash clean-up is off, said once; the files still convert.
    void unwritableJournalIsNotedOnce()
    {
        const QString folder = caseFolder({str("a.wav"), str("b.wav")});
        const QString notAFolder = QDir(folder).filePath(str("file"));
        QVERIFY(QFile(notAFolder).open(QIODevice::WriteOnly));
        QProcess process;
        prepare(process,
                strings({"convert", "-f", "mp3", "-j", "1", "-o"})
                    + QStringList{QDir(folder).filePath(str("out")), QDir(folder).filePath(str("a.wav")),
                                  QDir(folder).filePath(str("b.wav"))});
        QProcessEnvironment env = process.processEnvironment();
        env.insert(str("XDG_DATA_HOME"), notAFolder);
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        const CliOutcome outcome = collectCli(process, 60000);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.lines().size(), 2);
        const QStringList notes = outcome.errorLines().filter(str("note: The journal folder "));
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.first().contains(str("cannot be written (Not a directory): files left unfinished by a crash "
                                            "will not be cleaned up at the next start")),
                 qPrintable(notes.first()));
    }

    // A destination that is a file is named as such before anything is converted.
    void destinationThatIsAFileIsNamed()
    {
        const QString folder = caseFolder({str("a.wav")});
        const QString file = QDir(folder).filePath(str("taken"));
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        const CliOutcome outcome =
            run(strings({"convert", "-f", "mp3", "-o"}) + QStringList{file, QDir(folder).filePath(str("a.wav"))});
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains((file + str(" is not a folder")).toUtf8()), outcome.err.constData());
        QCOMPARE(filesUnder(folder), strings({"a.wav", "taken"}));
    }
};

QTEST_GUILESS_MAIN(TestCliInput)
#include "tst_cliinput.moc"
