// Runs the built pelorin-cli for real: its output lines, exit codes, output trees, signals
// and what a killed run leaves behind.
#include "FakeTools.h"

#include "CliRun.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include "settings/OutputFormat.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The process whose command line holds `needle`, or 0. Zombies have an empty command line.
qint64 processWithArgument(const QString &needle)
{
    // /proc gives arguments as raw bytes separated by NULs, so the needle is encoded like a file
    // name and must equal one whole argument. A longer argument that merely contains it does not
    // match.
    const QByteArray wanted = QFile::encodeName(needle);
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QList<QByteArray> arguments = contents(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
        if (arguments.contains(wanted))
            return pid;
    }
    return 0;
}

// Copies `source` to a path given byte for byte.
bool copyRaw(const QString &source, const QByteArray &target)
{
    const QByteArray data = contents(source);
    // The bytes go to the system call unchanged, so a name such as `caf\xe9.wav` arrives on disk
    // as written. O_EXCL makes an existing target a failure instead of overwriting it.
    const int fd = ::open(target.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    // A short write counts as a failure, so a test never goes on with a truncated copy.
    const bool written = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ::close(fd);
    return written;
}

// True when the process has no readable stat or is a zombie. Tests poll this after stopping
// pelorin-cli: its ffmpeg may then wait for a new parent to reap it, and a zombie's /proc entry
// would otherwise look like a process that still runs.
bool processIsGone(qint64 pid)
{
    const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.isEmpty())
        return true;
    // "pid (name) S ...": a zombie has finished running, only its parent has not reaped it.
    const qsizetype close = stat.lastIndexOf(')');
    // The name may itself hold parentheses, so the last one counts. In `123 (a) b) Z 1` it is at
    // index 9, and the state letter is two further on, at 11.
    return close > 0 && stat.mid(close + 2, 1) == "Z";
}

} // namespace

// Drives the built program as a child process and checks what it prints, returns and leaves on
// disk. The fixtures are made once by initTestCase and then copied into numbered case folders
// under m_root, so one test's files never mix with another's. Runs without a home of their own
// share one; the tests that look at journals pass a home inside their case folder. A method ending
// in _data fills the table from which Qt Test calls its namesake once per row.
class TestCli : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // The one-second tone is also the reference that sources are compared with, byte for byte, to
    // show that a conversion left them as they were.
    QString m_wav;
    QString m_threeSecondWav;
    // A truncated MP4 that fails analysis: an error when it is given directly, a "skipped" note
    // when it is found in a folder.
    QString m_broken;
    // Analysis succeeds on this one, but it has no audio track, so converting it to an audio
    // format must fail for that reason.
    QString m_silentVideo;
    int m_caseCounter = 0;

    // Homes of the run's own, and a private temporary folder for what a killed run cannot clean up.
    void prepare(QProcess &process, const QStringList &arguments, const QString &home) const
    {
        prepareCli(process, arguments, home);
        // Setting a process environment replaces it as a whole, so this has to follow prepareCli,
        // or anything prepareCli sets there would win.
        process.setProcessEnvironment(cliEnvironmentWithTemporaryFolder(home));
        process.setStandardInputFile(QProcess::nullDevice());
    }

    // Starts the prepared process and collects its outcome.
    static CliOutcome finish(QProcess &process)
    {
        process.start();
        return collectCli(process);
    }

    // An empty `home` means the one shared under m_root. A test that counts journals or part files
    // should pass its own, so that nothing another run left there can change the result.
    CliOutcome run(const QStringList &arguments, const QString &home = {}) const
    {
        QProcess process;
        prepare(process, arguments, home.isEmpty() ? m_root.filePath(QStringLiteral("home")) : home);
        return finish(process);
    }

    // A fresh folder holding the given files, each a copy of `source` (the tone by default).
    QString caseFolder(const QStringList &names = {}, const QString &source = {})
    {
        // The counter goes up before it is used, so the first folder is case1 and no number comes
        // twice, whatever the order of the tests or the rows.
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(++m_caseCounter));
        QDir().mkpath(folder);
        for (const QString &name : names) {
            const QString path = QDir(folder).filePath(name);
            // A name may include subfolders, as in `album/disc 2/a.wav`. QFile::copy does not
            // create them, so they are made first.
            QDir().mkpath(QFileInfo(path).path());
            QFile::copy(source.isEmpty() ? m_wav : source, path);
        }
        return folder;
    }

    // A case folder with a.wav and b.wav (copies of `source`, the one-second tone by default),
    // fake tools whose every run takes `seconds`, and where the outputs and the program's home go.
    struct TwoFiles
    {
        // twoFiles fills these by position. They all have the same type, so changing the order
        // here without changing the initialiser there would still compile and silently swap paths.
        QString tools, out, home, a, b;
    };
    TwoFiles twoFiles(double seconds, const QString &source = {})
    {
        // filePath only joins names: `out` does not exist until a conversion writes there, which
        // is why tests can wait for the first file to appear in it.
        const QDir folder(caseFolder({str("a.wav"), str("b.wav")}, source));
        return {makeFakeTools(folder.filePath(str("tools")), seconds), folder.filePath(str("out")),
                folder.filePath(str("home")), folder.filePath(str("a.wav")), folder.filePath(str("b.wav"))};
    }

    // Every `{}` is replaced, so `done\t{}/tone.wav\t{}/tone.mp3` gets the folder twice. The text
    // is taken by value because replace changes it in place.
    static QString expand(QString text, const QString &folder) { return text.replace(QStringLiteral("{}"), folder); }

    // Standard error holds exactly one "skipped: PATH: reason" line per expected path.
    static void checkSkipped(const CliOutcome &result, const QStringList &skipped, const QString &folder)
    {
        const QStringList lines = QString::fromUtf8(result.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The lines are compared by index, so a row must list its skipped paths in the order the
        // program names them. A failed check returns from this helper only: the test is marked as
        // failed, but its caller carries on.
        QCOMPARE(lines.size(), skipped.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString prefix = str("skipped: ") + expand(skipped.at(i), folder) + str(": ");
            // The line must be longer than its prefix, so a note without a reason fails. The
            // wording of the reason is left open.
            QVERIFY2(lines.at(i).startsWith(prefix) && lines.at(i).size() > prefix.size(), qPrintable(lines.at(i)));
        }
    }

    // Like run(), with one more argument given byte for byte: a path that is not valid UTF-8
    // cannot travel through a QStringList, so a shell spells it out from octal escapes.
    CliOutcome runWithRawLast(const QStringList &arguments, const QByteArray &rawLast) const
    {
        // Each byte becomes a backslash and exactly three octal digits: 0xe9 gives `\351`, and a
        // slash, 57 in octal, gives `\057`. The padding keeps a digit that follows from being read
        // as part of the escape. The cast matters where char is signed, since 0xe9 would otherwise
        // be a negative number.
        QByteArray escaped;
        for (const char c : rawLast)
            escaped += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        QProcess process;
        prepare(process, arguments, m_root.filePath(QStringLiteral("home")));
        process.setProgram(str("/bin/sh"));
        // With `sh -c`, the first argument after the script is `$0` and the others are `$@`, so
        // the program and its arguments pass through untouched and the printed path comes last.
        // `exec` puts the program in the shell's place, so its exit code and output are what
        // finish() collects. Command substitution drops trailing newlines, so `rawLast` must not
        // end in one.
        const QString script = str("exec \"$0\" \"$@\" \"$(printf '") + QString::fromLatin1(escaped) + str("')\"");
        process.setArguments(QStringList{str("-c"), script, cliProgram()} + arguments);
        return finish(process);
    }

private Q_SLOTS:
    // Qt Test runs this once before the tests and runs none of them if it fails, so a missing
    // program or fixture shows up as one clear failure here instead of many further on.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav(QStringLiteral("tone.wav"), 1.0);
        m_threeSecondWav = fixtures.toneWav(QStringLiteral("tone-3s.wav"), 3.0);
        m_broken = fixtures.truncatedMp4(QStringLiteral("broken.mp4"));
        m_silentVideo = fixtures.testsrcMp4(QStringLiteral("silent.mp4"), 160, 120, 1.0, false);
        QVERIFY(!m_wav.isEmpty() && !m_threeSecondWav.isEmpty() && !m_broken.isEmpty() && !m_silentVideo.isEmpty());
    }

    void helpAndVersion()
    {
        const CliOutcome help = run({str("--help")});
        QVERIFY(help.finished);
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage:"));
        QVERIFY(help.out.contains("pelorin-cli convert -f FORMAT"));
        QVERIFY(help.err.isEmpty());

        const CliOutcome version = run({str("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY2(QRegularExpression(str("^pelorin-cli \\d+\\.\\d+(\\.\\d+)?\\n$"))
                     .match(QString::fromUtf8(version.out))
                     .hasMatch(),
                 version.out.constData());

        // No arguments at all is a usage error, not a request for help: the same usage text goes
        // to standard error with exit code 2, and standard output stays empty for scripts.
        const CliOutcome nothing = run({});
        QCOMPARE(nothing.exitCode, 2);
        QVERIFY(nothing.out.isEmpty());
        QVERIFY(nothing.err.contains("Usage:"));
    }

    // The expected list comes from the OutputFormat linked into this test, so a new format needs
    // no change here. The order counts as well: the program must print the formats as allCases()
    // gives them.
    void formatsFollowTheCatalogue()
    {
        const CliOutcome result = run({str("formats")});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.err.isEmpty());
        QStringList rawValues;
        for (const QString &line : result.lines())
            rawValues << line.section(QLatin1Char('\t'), 0, 0);
        QStringList catalogue;
        for (OutputFormat format : OutputFormat::allCases())
            catalogue << format.rawValue();
        QCOMPARE(rawValues, catalogue);
        // Four tabs make five fields: the value for -f, the display name, the file extension, the
        // presets and the sample rates.
        for (const QString &line : result.lines())
            QCOMPARE(line.count(QLatin1Char('\t')), 4);
    }

    void formatLine_data()
    {
        // Whole lines are compared, so the order of the presets and the place of the `*` are part
        // of what scripts may rely on. One preset in each row carries the star. A 0 in the last
        // field is the source's own rate, which is all that the Opus row offers.
        QTest::addColumn<QString>("line");
        QTest::newRow("mp3: bit rates, no 96 kHz") << str("mp3\tMP3\tmp3\t320*,256,192,128,v0,v2\t0,44100,48000");
        QTest::newRow("flac: depth presets, 96 kHz") << str("flac\tFLAC\tflac\tauto*,16,24\t0,44100,48000,96000");
        QTest::newRow("aac: extension m4a") << str("aac\tAAC (M4A)\tm4a\t320,256*,192,128,96\t0,44100,48000");
        QTest::newRow("opus: original rate only") << str("opus\tOpus\topus\t256,192,160,128*,96,64\t0");
        QTest::newRow("mkv: copy first") << str("mkv\tMKV (H.264)\tmkv\tcopy,high,medium*,low\t0,44100,48000");
        QTest::newRow("gif: translated name") << str("gif\tAnimated GIF\tgif\thigh,medium*,low\t0,44100,48000");
    }
    void formatLine()
    {
        QFETCH(QString, line);
        const CliOutcome result = run({str("formats")});
        QVERIFY(result.lines().contains(line));
    }

    void probe_data()
    {
        // "{}" stands for the case folder; every file listed is a copy of a fixture.
        QTest::addColumn<QStringList>("tones");
        QTest::addColumn<QStringList>("broken");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("skipped"); // files named on standard error
        QTest::addColumn<int>("exitCode");

        // The tail of the line for every copy of the tone. It starts with the tab that ends the
        // path, so a row only puts a path before it.
        const QString summary = str("\tPCM · 44.1 kHz · Stereo · 16 bit · 0:01");
        QTest::newRow("good file") << strings({"tone.wav"}) << QStringList() << strings({"{}/tone.wav"})
                                   << QStringList{str("{}/tone.wav") + summary} << QStringList() << 0;
        QTest::newRow("unreadable file given directly")
            << QStringList() << strings({"broken.mp4"}) << strings({"{}/broken.mp4"})
            << strings({"{}/broken.mp4\terror: "}) << QStringList() << 1;
        QTest::newRow("list order kept, one error")
            << strings({"b.wav", "a.wav"}) << strings({"broken.mp4"})
            << strings({"{}/b.wav", "{}/broken.mp4", "{}/a.wav"})
            << QStringList{str("{}/b.wav") + summary, str("{}/broken.mp4\terror: "), str("{}/a.wav") + summary}
            << QStringList() << 1;
        // The order expected is by number, 1, 2, 10, where plain text order would put 10 before 2.
        // notes.txt is a copy of the tone here, so its name must be what keeps it out, and it is
        // not mentioned on either stream. The broken file was found, not given, so it is named on
        // standard error and the exit code stays 0.
        QTest::newRow("folder drops unreadable files, naming them on standard error")
            << strings({"album/1.wav", "album/10.wav", "album/2.wav", "album/notes.txt"})
            << strings({"album/broken.mp4"}) << strings({"{}/album"})
            << QStringList{str("{}/album/1.wav") + summary, str("{}/album/2.wav") + summary,
                           str("{}/album/10.wav") + summary}
            << strings({"{}/album/broken.mp4"}) << 0;
        // Both spellings lead to the same file; the line shows the first one given.
        QTest::newRow("file listed twice appears once")
            << strings({"tone.wav"}) << QStringList() << strings({"{}/tone.wav", "{}/./tone.wav"})
            << QStringList{str("{}/tone.wav") + summary} << QStringList() << 0;
        QTest::newRow("missing path is an error")
            << strings({"tone.wav"}) << QStringList() << strings({"{}/gone.wav", "{}/tone.wav"})
            << QStringList{str("{}/gone.wav\terror: No such file or directory"), str("{}/tone.wav") + summary}
            << QStringList() << 1;
    }
    void probe()
    {
        QFETCH(QStringList, tones);
        QFETCH(QStringList, broken);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, skipped);
        QFETCH(int, exitCode);

        const QString folder = caseFolder(tones);
        // The tones are copied first, and that creates the subfolders. A row that puts a broken
        // file in a subfolder therefore needs a tone in the same one, or this copy fails.
        for (const QString &name : broken)
            QVERIFY(QFile::copy(m_broken, QDir(folder).filePath(name)));
        QStringList expanded{str("probe")};
        for (const QString &argument : arguments)
            expanded << expand(argument, folder);

        const CliOutcome result = run(expanded);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, exitCode);
        checkSkipped(result, skipped, folder);
        const QStringList lines = result.lines();
        // The counts are compared before the loop, so that `expected.at(i)` stays in range and an
        // extra or missing line fails by itself.
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString wanted = expand(expected.at(i), folder);
            if (wanted.endsWith(QLatin1String("\terror: "))) {
                // The message is ffprobe's own; it must be there, whatever its words.
                QVERIFY2(lines.at(i).startsWith(wanted), qPrintable(lines.at(i)));
                QVERIFY(lines.at(i).size() > wanted.size());
            } else {
                QCOMPARE(lines.at(i), wanted);
            }
        }
    }

    void convertOutputTree_data()
    {
        // Paths relative to the case folder, which holds album/a.wav, album/disc 2/a.wav and
        // album/notes.txt; expected lines are "source TAB output", in any order.
        QTest::addColumn<QStringList>("options");
        // The test sorts the reported lines but not this column, so the entries of a row must be
        // written in sorted order.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("keep subfolders under -o")
            << strings({"-o", "{}/out", "--keep-subfolders"})
            << strings({"album/a.wav\tout/album/a.mp3", "album/disc 2/a.wav\tout/album/disc 2/a.mp3"});
        // Both files want the name a.mp3. The first in the list gets it and the second becomes `a
        // (1).mp3`, although two jobs run at once: the numbers follow the list, not whichever
        // conversion ends first.
        QTest::newRow("flat under -o numbers equal names in list order")
            << strings({"-o", "{}/out", "--flat"})
            << strings({"album/a.wav\tout/a.mp3", "album/disc 2/a.wav\tout/a (1).mp3"});
        QTest::newRow("beside the sources without -o")
            << QStringList() << strings({"album/a.wav\talbum/a.mp3", "album/disc 2/a.wav\talbum/disc 2/a.mp3"});
    }
    void convertOutputTree()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        const QString folder = caseFolder({str("album/a.wav"), str("album/disc 2/a.wav")});
        QFile notes(QDir(folder).filePath(str("album/notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not media");
        notes.close();
        // Taken before the run so that the sources can be subtracted afterwards; what remains is
        // exactly what the run created.
        const QStringList sourcesBefore = filesUnder(folder);

        QStringList arguments = strings({"convert", "-f", "mp3", "-j", "2"});
        for (const QString &option : options)
            arguments << expand(option, folder);
        arguments << QDir(folder).filePath(str("album"));
        const CliOutcome result = run(arguments);
        QVERIFY(result.finished);
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        QCOMPARE(result.exitCode, 0);

        QStringList reported;
        for (const QString &line : result.lines()) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 3);
            QCOMPARE(fields.at(0), str("done"));
            // Paths are made relative to the case folder, so the rows need not know where the
            // temporary folder is.
            reported << QDir(folder).relativeFilePath(fields.at(1)) + QLatin1Char('\t')
                    + QDir(folder).relativeFilePath(fields.at(2));
        }
        reported.sort();
        QCOMPARE(reported, expected);

        QStringList outputs;
        // Takes everything after the first tab, the output half: `album/a.wav\tout/a.mp3` gives
        // `out/a.mp3`.
        for (const QString &line : std::as_const(expected))
            outputs << line.section(QLatin1Char('\t'), 1);
        QStringList onDisk = filesUnder(folder);
        for (const QString &source : sourcesBefore)
            onDisk.removeOne(source);
        outputs.sort();
        // This also catches a part file or a stray copy left behind, since anything that is
        // neither a source nor a reported output makes the lists differ.
        QCOMPARE(onDisk, outputs);
        // A final name can be claimed by an empty placeholder before the result is moved there, so
        // the existence of a file does not prove a conversion; its size does.
        for (const QString &output : std::as_const(outputs))
            QVERIFY(QFileInfo(QDir(folder).filePath(output)).size() > 1000);
        for (const QString &source : sourcesBefore)
            if (source.endsWith(QLatin1String(".wav")))
                QCOMPARE(contents(QDir(folder).filePath(source)), contents(m_wav));
    }

    void secondRunNeverOverwrites()
    {
        const QString folder = caseFolder({str("tone.wav")});
        const QString source = QDir(folder).filePath(str("tone.wav"));
        const QString out = QDir(folder).filePath(str("out"));
        const QStringList arguments{str("convert"), str("-f"), str("mp3"), str("-o"), out, source};

        const CliOutcome first = run(arguments);
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.lines(), QStringList{str("done\t") + source + QLatin1Char('\t') + out + str("/tone.mp3")});
        // Read before the second run, so that the later comparison shows the first output was
        // neither replaced nor rewritten.
        const QByteArray firstOutput = contents(out + str("/tone.mp3"));
        QVERIFY(!firstOutput.isEmpty());

        const CliOutcome second = run(arguments);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.lines(), QStringList{str("done\t") + source + QLatin1Char('\t') + out + str("/tone (1).mp3")});
        QCOMPARE(contents(out + str("/tone.mp3")), firstOutput);
        // A space sorts before a dot, so `tone (1).mp3` comes ahead of `tone.mp3`.
        QCOMPARE(filesUnder(out), strings({"tone (1).mp3", "tone.mp3"}));
    }

    // Every file given or found gets a line (or a "skipped" note on standard error when a
    // folder's file is no media after all); nothing vanishes and nothing stalls the batch.
    void convertAccountsForEveryFile_data()
    {
        // The case folder holds tone.wav, a file whose name is not UTF-8 (caf\xe9.wav), a pipe
        // named pipe.wav, an empty playlist mix.m3u, withBroken/{a.wav,broken.mp4} and
        // withBadName/{a.wav,caf\xe9.wav}.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("rawLast"); // relative to the case folder; empty: none
        QTest::addColumn<QStringList>("expected"); // standard output, in any order
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<int>("exitCode");
        const QString badName = str("\tThe file name cannot be read: rename it and add it again");
        QTest::newRow("missing path") << strings({"{}/gone.wav", "{}/tone.wav"}) << QByteArray()
                                      << strings({"failed\t{}/gone.wav\tNo such file or directory",
                                                  "done\t{}/tone.wav\t{}/tone.mp3"})
                                      << QStringList() << 1;
        // A lone 0xe9 byte is not valid UTF-8, so the report shows U+FFFD in its place. The name
        // on disk keeps the byte, which is why runWithRawLast has to pass it.
        QTest::newRow("name not UTF-8 given directly")
            << strings({"{}/tone.wav"}) << QByteArray("caf\xe9.wav")
            << QStringList{str("failed\t{}/caf\uFFFD.wav") + badName, str("done\t{}/tone.wav\t{}/tone.mp3")}
            << QStringList() << 1;
        QTest::newRow("name not UTF-8 in a folder")
            << strings({"{}/withBadName"}) << QByteArray()
            << QStringList{str("failed\t{}/withBadName/caf\uFFFD.wav") + badName,
                           str("done\t{}/withBadName/a.wav\t{}/withBadName/a.mp3")}
            << QStringList() << 1;
        QTest::newRow("pipe given directly")
            << strings({"{}/pipe.wav", "{}/tone.wav"}) << QByteArray()
            << QStringList{str("failed\t{}/pipe.wav\tThis is not a regular file (it is a pipe, socket or device) "
                               "and cannot be converted"),
                           str("done\t{}/tone.wav\t{}/tone.mp3")}
            << QStringList() << 1;
        QTest::newRow("folder file that fails analysis")
            << strings({"{}/withBroken"}) << QByteArray() << strings({"done\t{}/withBroken/a.wav\t{}/withBroken/a.mp3"})
            << strings({"{}/withBroken/broken.mp4"}) << 0;
        // A file's fate depends on how it was reached. The pipe that fails when given directly is
        // only skipped when found in a folder, and so are the empty playlist and the broken video.
        // The names that cannot be read still count as failures, and they alone make the exit code
        // 1 here.
        QTest::newRow("whole folder with a pipe and a playlist")
            << strings({"{}"}) << QByteArray()
            << QStringList{str("done\t{}/tone.wav\t{}/tone.mp3"), str("failed\t{}/caf\uFFFD.wav") + badName,
                           str("done\t{}/withBroken/a.wav\t{}/withBroken/a.mp3"),
                           str("done\t{}/withBadName/a.wav\t{}/withBadName/a.mp3"),
                           str("failed\t{}/withBadName/caf\uFFFD.wav") + badName}
            << strings({"{}/mix.m3u", "{}/pipe.wav", "{}/withBroken/broken.mp4"}) << 1;
        // Unlike the pipe, an empty playlist is no failure even when it is given directly: it gets
        // a "skipped" note and the exit code stays 0.
        QTest::newRow("playlist given directly")
            << strings({"{}/mix.m3u", "{}/tone.wav"}) << QByteArray() << strings({"done\t{}/tone.wav\t{}/tone.mp3"})
            << strings({"{}/mix.m3u"}) << 0;
    }
    void convertAccountsForEveryFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, rawLast);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, skipped);
        QFETCH(int, exitCode);
        const QString folder = caseFolder({str("tone.wav"), str("withBroken/a.wav"), str("withBadName/a.wav")});
        QVERIFY(QFile::copy(m_broken, QDir(folder).filePath(str("withBroken/broken.mp4"))));
        const QByteArray root = QFile::encodeName(folder);
        // Must be declared before the cleanup guard, which holds a reference to it: locals are
        // destroyed in reverse order, so the list is still there when the guard runs.
        const QList<QByteArray> rawFiles{root + "/caf\xe9.wav", root + "/withBadName/caf\xe9.wav"};
        // Qt cannot name these files to delete them: they go by their bytes.
        const auto cleanup = qScopeGuard([&rawFiles] {
            for (const QByteArray &path : rawFiles)
                ::unlink(path.constData());
        });
        // The guard already exists at this point, so if the second copy fails and the test returns
        // early, the first file is still removed.
        for (const QByteArray &path : rawFiles)
            QVERIFY(copyRaw(m_wav, path));
        // Opening a pipe that nobody writes to blocks the reader. A run that tried to analyse this
        // one would hang, so the test also shows that pipes are recognised before they are opened.
        QCOMPARE(::mkfifo((root + "/pipe.wav").constData(), 0600), 0);
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement, which leaves an empty playlist.
        QVERIFY(QFile(QDir(folder).filePath(str("mix.m3u"))).open(QIODevice::WriteOnly));

        QStringList expanded = strings({"convert", "-f", "mp3"});
        for (const QString &argument : std::as_const(arguments))
            expanded << expand(argument, folder);
        const CliOutcome result = rawLast.isEmpty() ? run(expanded) : runWithRawLast(expanded, root + '/' + rawLast);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, exitCode);
        checkSkipped(result, skipped, folder);
        QStringList lines = result.lines();
        QStringList wanted;
        for (const QString &line : std::as_const(expected))
            wanted << expand(line, folder);
        // Conversions may finish in any order, so both lists are sorted. The comparison is still
        // exact: a missing, doubled or unexpected line fails.
        lines.sort();
        wanted.sort();
        QCOMPARE(lines, wanted);
    }

    void failuresGiveExitOne()
    {
        const QString folder = caseFolder({str("tone.wav")});
        const QString tone = QDir(folder).filePath(str("tone.wav"));
        const QString silent = QDir(folder).filePath(str("silent.mp4"));
        const QString broken = QDir(folder).filePath(str("broken.mp4"));
        QVERIFY(QFile::copy(m_silentVideo, silent));
        QVERIFY(QFile::copy(m_broken, broken));
        const QString out = QDir(folder).filePath(str("out"));

        // The good file comes last, after two that must fail, so its "done" line shows that a
        // failure does not stop the batch.
        const CliOutcome result = run({str("convert"), str("-f"), str("mp3"), str("-o"), out, silent, broken, tone});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.isEmpty(), result.err.constData());
        const QStringList lines = result.lines();
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.contains(str("failed\t") + silent + str("\tThe file has no audio tracks")));
        QVERIFY(lines.contains(str("done\t") + tone + QLatin1Char('\t') + out + str("/tone.mp3")));
        const QStringList brokenLines = lines.filter(str("failed\t") + broken + QLatin1Char('\t'));
        QCOMPARE(brokenLines.size(), 1);
        // `failed`, two tabs and the path are the least such a line can hold. Anything longer
        // means that a reason was given, whatever its words.
        QVERIFY(brokenLines.first().size() > QStringLiteral("failed\t\t").size() + broken.size());
        // The two failed files must leave nothing here, neither a part file nor an empty file
        // under their final names.
        QCOMPARE(filesUnder(out), strings({"tone.mp3"}));
    }

    void outputFolderThatCannotBeMadeFailsTheItem()
    {
        const QString folder = caseFolder({str("tone.wav")});
        const QString source = QDir(folder).filePath(str("tone.wav"));
        // The output folder would lie inside tone.wav, which is a regular file, so it cannot be
        // created by any user. A folder without write permission would not stop a test run as
        // root.
        const CliOutcome result = run({str("convert"), str("-f"), str("mp3"), str("-o"), source + str("/out"), source});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.lines().size(), 1);
        QVERIFY2(result.lines().first().startsWith(str("failed\t") + source + QLatin1Char('\t')),
                 result.out.constData());
        QCOMPARE(contents(source), contents(m_wav));
        QCOMPARE(filesUnder(folder), strings({"tone.wav"}));
    }

    void usageErrors_data()
    {
        // "{}" is a real tone file; each error must name the valid values.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("mentioned");
        // The fragments come from the start and the end of the list of formats, which shows that
        // the message lists them through to the last without fixing every name between.
        QTest::newRow("unknown format") << strings({"convert", "-f", "mp9", "{}"})
                                        << strings({"\"mp9\"", "mp3, aac, alac", "wmv, gif"});
        QTest::newRow("preset of another format") << strings({"convert", "-f", "mp3", "-p", "lossless", "{}"})
                                                  << strings({"\"lossless\"", "320, 256, 192, 128, v0, v2"});
        QTest::newRow("video preset for flac")
            << strings({"convert", "-f", "flac", "-p", "high", "{}"}) << strings({"\"high\"", "auto, 16, 24"});
        QTest::newRow("jobs not a number")
            << strings({"convert", "-f", "mp3", "-j", "two", "{}"}) << strings({"\"two\"", "1 to 64"});
        QTest::newRow("jobs zero") << strings({"convert", "-f", "mp3", "-j", "0", "{}"}) << strings({"1 to 64"});
        // The message is expected to include 96000, although the `formats` line for mp3 does not
        // offer that rate.
        QTest::newRow("sample rate not offered") << strings({"convert", "-f", "mp3", "--sample-rate", "22050", "{}"})
                                                 << strings({"\"22050\"", "0, 44100, 48000, 96000"});
        QTest::newRow("channels") << strings({"convert", "-f", "mp3", "--channels", "quad", "{}"})
                                  << strings({"\"quad\"", "original, stereo, mono"});
        QTest::newRow("resolution") << strings({"convert", "-f", "mp4", "--resolution", "4k", "{}"})
                                    << strings({"\"4k\"", "p1080"});
        QTest::newRow("cue sheet encoding not offered")
            << strings({"convert", "-f", "mp3", "--cue-encoding", "UTF-7", "{}"})
            << strings({"\"UTF-7\"", "automatic, ISO-8859-1, windows-1252", "windows-1251"});
        QTest::newRow("probe with a cue sheet encoding not offered")
            << strings({"probe", "--cue-encoding", "latin9", "{}"}) << strings({"\"latin9\"", "Shift_JIS"});
        QTest::newRow("no format") << strings({"convert", "{}"}) << strings({"-f FORMAT"});
        QTest::newRow("option without its value") << strings({"convert", "{}", "-f"}) << strings({"-f"});
        QTest::newRow("unknown option") << strings({"convert", "-f", "mp3", "--fast", "{}"}) << strings({"--fast"});
        QTest::newRow("no paths") << strings({"convert", "-f", "mp3"}) << strings({"no files"});
        QTest::newRow("unknown command") << strings({"transcode", "{}"}) << strings({"transcode", "Usage:"});
        QTest::newRow("probe without paths") << strings({"probe"}) << strings({"no files"});
        // The first `{}` is the value of --ffmpeg and the second is the file to convert. The
        // message must name both programs it looked for.
        QTest::newRow("--ffmpeg beside no tools") << strings({"convert", "-f", "mp3", "--ffmpeg", "{}", "{}"})
                                                  << strings({"--ffmpeg", "/ffmpeg", "/ffprobe"});
        QTest::newRow("--ffmpeg that does not exist")
            << strings({"convert", "-f", "mp3", "--ffmpeg", "/nonexistent/tools", "{}"})
            << strings({"/nonexistent/tools/ffmpeg", "/nonexistent/tools/ffprobe"});
        QTest::newRow("probe with --ffmpeg that does not exist")
            << strings({"probe", "--ffmpeg", "/nonexistent/tools", "{}"}) << strings({"/nonexistent/tools/ffmpeg"});
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, mentioned);
        const QString folder = caseFolder({str("tone.wav")});
        for (QString &argument : arguments)
            argument.replace(str("{}"), QDir(folder).filePath(str("tone.wav")));

        const CliOutcome result = run(arguments);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.out.isEmpty());
        for (const QString &text : std::as_const(mentioned))
            QVERIFY2(QString::fromUtf8(result.err).contains(text), result.err.constData());
        // The source is still the only file, so the arguments are rejected before anything is
        // written.
        QCOMPARE(filesUnder(folder), strings({"tone.wav"}));
    }

    void signalStopsTheBatch_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP, the terminal closing") << int(SIGHUP);
    }
    void signalStopsTheBatch()
    {
        QFETCH(int, signalNumber);
        // The fake tools take 60 seconds, longer than the limits set below for stopping, so a run
        // that ends in time was ended by the signal and not by finishing its work.
        const TwoFiles c = twoFiles(60);
        const QString &tools = c.tools, &out = c.out, &a = c.a, &b = c.b;
        const QString &home = c.home;

        QProcess process;
        prepare(
            process,
            {str("convert"), str("-f"), str("mp3"), str("-j"), str("1"), str("--ffmpeg"), tools, str("-o"), out, a, b},
            home);
        process.start();
        QVERIFY(process.waitForStarted());
        // One run of both files, or the first file's own run, depending on how soon the second
        // is analysed.
        QVERIFY(QTest::qWaitFor([&] { return !partFilesUnder(out).isEmpty(); }, 30000));
        const QString part = QDir(out).filePath(partFilesUnder(out).first());
        // The part file's path is one of ffmpeg's arguments and unique to this run, so it
        // identifies the process even when other ffmpegs are running.
        const qint64 ffmpeg = processWithArgument(part);
        QVERIFY(ffmpeg > 0);

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(process.processId()), signalNumber);
        // The wait is longer than the 10 seconds allowed on the next line, so a stop that takes 12
        // seconds is reported as too slow and not as a program that never ended.
        QVERIFY(process.waitForFinished(15000));
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // 130 is the shell's convention for Ctrl-C, 128 plus signal number 2. The program returns
        // it for all three signals, and it exits by itself: a process killed by the signal would
        // report CrashExit.
        QCOMPARE(process.exitCode(), 130);

        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Both files get a line in list order, including the second, whose conversion may not have
        // begun when the signal came.
        QCOMPARE(lines, QStringList({str("cancelled\t") + a, str("cancelled\t") + b}));
        QVERIFY(process.readAllStandardError().isEmpty());
        QCOMPARE(filesUnder(out), QStringList());
        QVERIFY(QTest::qWaitFor([&] { return processIsGone(ffmpeg); }, 5000));
        // A clean stop leaves no journal for the next run to recover.
        QCOMPARE(filesUnder(home + str("/data/Pelorin/journal")), QStringList());
    }

    // Without descriptors for the channel its signal handler writes to, a run would not hear
    // Ctrl-C and would leave its part files behind: it refuses to start, and says why.
    void noRoomForTheSignalChannelIsAnError()
    {
        const QString folder = caseFolder({str("tone.wav")});
        const QString out = m_root.filePath(str("no-signal-channel"));
        QProcess process;
        prepare(process, {str("convert"), str("-f"), str("mp3"), str("-o"), out, folder}, m_root.filePath(str("home")));
        // One descriptor free beyond the standard three: enough for the loader, never a pair.
        // Descriptors the test itself inherited (from ctest, say) do not reach the program.
        process.setChildProcessModifier([] {
            // This runs between fork and exec, so it is limited to plain system calls. Marking the
            // descriptors instead of closing them keeps QProcess's own pipe to the parent working
            // until the program is started. Numbers that are not open just make fcntl fail.
            for (int fd = 3; fd < 1024; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            // The limit is one more than the highest number allowed: 4 permits descriptors 0 to 3.
            // One new descriptor fits at 3, while a pair would also need 4.
            const rlimit limit{4, 4};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        const CliOutcome result = finish(process);
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("pelorin-cli: could not prepare for interruptions: "), result.err.constData());
        QVERIFY(result.out.isEmpty());
        // The refusal must come before any work, so not even the output folder may exist.
        QVERIFY(!QFileInfo::exists(out));
    }

    // On a terminal, standard error carries one live status line that is cleared before every
    // line of standard output, so what scripts read stays exactly as it is without a terminal.
    void statusLineOnATerminal_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::newRow("terminal") << false;
        QTest::newRow("terminal, --quiet") << true;
    }
    void statusLineOnATerminal()
    {
        QFETCH(bool, quiet);
        // The time left is shown only after a second of the batch, so the files last long enough
        // to be still converting then however quickly the program starts.
        const TwoFiles c = twoFiles(3.5, m_threeSecondWav);
        const QString &tools = c.tools, &out = c.out, &a = c.a, &b = c.b;

        // Both outputs go to one raw terminal, so their order is what a user would see.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // The other end of a new terminal can be opened only after it has been granted and
        // unlocked, in that order.
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString terminal = QString::fromLocal8Bit(::ptsname(master));
        const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        // The test keeps this end open for the whole run. Otherwise reads from the master would
        // fail as soon as the program closed its own copies, and the last output could be lost.
        QVERIFY(slave >= 0);
        const auto closeTerminal = qScopeGuard([master, slave] {
            ::close(slave);
            ::close(master);
        });
        termios settings{};
        QCOMPARE(::tcgetattr(slave, &settings), 0);
        ::cfmakeraw(&settings);
        // Without raw mode the terminal would turn each newline into a carriage return and a
        // newline, and the exact comparisons below would fail.
        QCOMPARE(::tcsetattr(slave, TCSANOW, &settings), 0);

        QByteArray screen;
        // Reads until nothing is waiting. The master has to be non-blocking for this, or the last
        // read would wait for output that may never come.
        const auto readScreen = [&] {
            char buffer[4096];
            ssize_t got;
            while ((got = ::read(master, buffer, sizeof buffer)) > 0)
                screen.append(buffer, got);
        };
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        // The screen is read while the program runs: a terminal holds only a limited amount, and a
        // program that fills it blocks on its next write.
        QSocketNotifier notifier(master, QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, this, readScreen);

        QStringList arguments{str("convert"), str("-f"), str("mp3"), str("-j"), str("1"), str("--ffmpeg"),
                              tools,          str("-o"), out,        a,         b};
        // Position 1 is just after `convert`, so the option belongs to that command.
        if (quiet)
            arguments.insert(1, str("--quiet"));
        QProcess process;
        prepare(process, arguments, c.home);
        process.setStandardOutputFile(terminal);
        process.setStandardErrorFile(terminal);
        // Created before the start, so that a program that ends at once cannot finish unnoticed.
        QSignalSpy finished(&process, &QProcess::finished);
        process.start();
        // The spy's wait runs the event loop, which the notifier needs to deliver output.
        // QProcess::waitForFinished would not run it, and the terminal could fill up.
        QVERIFY(finished.wait(60000));
        // Picks up what arrived after the notifier last fired; the end of the process may be
        // reported before its final lines have been read.
        readScreen();
        QCOMPARE(process.exitCode(), 0);

        const QByteArray expected = QFile::encodeName(str("done\t") + a + QLatin1Char('\t') + out + str("/a.mp3\n")
                                                      + str("done\t") + b + QLatin1Char('\t') + out + str("/b.mp3\n"));
        if (quiet) {
            QCOMPARE(screen, expected);
            return;
        }
        // Each drawing starts with a carriage return and ends by erasing the rest of the line.
        static const QRegularExpression drawing(str("\r[^\r\n]*\x1b\\[K"));
        // With the drawings removed, the rest must be the same bytes as under --quiet. The pattern
        // crosses neither a carriage return nor a newline, so it cannot swallow a result line.
        QCOMPARE(QString::fromUtf8(screen).remove(drawing).toUtf8(), expected);
        // The speeds of the files being converted add up: 2.5x for one file at a time, 5.0x for
        // both files in one run, each advancing at the run's 2.5x.
        const bool speedShown = screen.contains("2.5x") || screen.contains("5.0x");
        QVERIFY2(screen.contains("/2 done") && speedShown && screen.contains(" left"), screen.constData());
        QVERIFY2(screen.contains(QFile::encodeName(str("a.wav "))), screen.constData());
        // Each line of output starts on a line the status was cleared from.
        for (qsizetype at = screen.indexOf("done\t"); at >= 0; at = screen.indexOf("done\t", at + 1)) {
            // The clearing sequence is four bytes long: carriage return, escape, `[` and `K`. A
            // result line may also open the output or directly follow another line.
            const bool cleared = at == 0 || screen.at(at - 1) == '\n' || screen.mid(at - 4, 4) == "\r\x1b[K";
            QVERIFY2(cleared, screen.left(at).right(80).constData());
        }
    }

    // pelorin-cli killed outright: its ffmpeg dies with it, and the next run deletes the
    // part file it left. Nothing ever appears under the final name.
    void killedRunLeavesNothingAfterTheNextStart()
    {
        const QString folder = caseFolder({str("a.wav")});
        const QString tools = makeFakeTools(QDir(folder).filePath(str("tools")), 60);
        const QString out = QDir(folder).filePath(str("out"));
        const QString home = QDir(folder).filePath(str("home"));
        const QString journals = home + str("/data/Pelorin/journal");
        const QString source = QDir(folder).filePath(str("a.wav"));

        QProcess process;
        prepare(process, {str("convert"), str("-f"), str("mp3"), str("--ffmpeg"), tools, str("-o"), out, source}, home);
        process.start();
        QVERIFY(process.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return partFilesUnder(out).size() == 1; }, 30000));
        const QString part = QDir(out).filePath(partFilesUnder(out).first());
        // The part file can appear before its ffmpeg shows up in /proc, so the process is waited
        // for separately.
        QVERIFY(QTest::qWaitFor([&] { return processWithArgument(part) > 0; }, 5000));
        const qint64 ffmpeg = processWithArgument(part);
        const QStringList journalNames = QDir(journals).entryList({str("*.json")}, QDir::Files);
        QCOMPARE(journalNames.size(), 1);
        const QString journal = QDir(journals).filePath(journalNames.first());
        // The journal has to name the part file while the conversion runs: after a kill, this is
        // the only record the next run has of it.
        QVERIFY(contents(journal).contains(QFile::encodeName(part)));

        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QVERIFY2(QTest::qWaitFor([&] { return processIsGone(ffmpeg); }, 5000), "ffmpeg outlived pelorin-cli");
        // Nobody was left to clean up: the part file and the journal are still there.
        QCOMPARE(filesUnder(out), QStringList{QFileInfo(part).fileName()});
        // Checked before the next run, so that the empty folders afterwards are shown to be that
        // run's work.
        QVERIFY(QFileInfo::exists(journal));

        // A plain probe that is told nothing of the output folder must still clean up. It is given
        // the same home, so it finds the journal and through it the part file.
        const CliOutcome next = run({str("probe"), str("--ffmpeg"), tools, source}, home);
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(filesUnder(out), QStringList());
        QCOMPARE(filesUnder(journals), QStringList());
        QCOMPARE(contents(source), contents(m_wav));
    }

    // A second run in another process-id namespace (a container, a sandbox) cannot see the
    // first one's process, yet must leave the part files of its running batch alone.
    void runInAnotherPidNamespaceLeavesARunningBatchAlone()
    {
        QProcess probeUnshare;
        // A new process-id namespace applies only to children, hence --fork. With --mount-proc,
        // /proc shows that namespace alone, so the first run's process is out of sight there.
        probeUnshare.start(str("unshare"), {str("--pid"), str("--fork"), str("--mount-proc"), str("true")});
        if (!probeUnshare.waitForFinished(10000) || probeUnshare.exitStatus() != QProcess::NormalExit
            || probeUnshare.exitCode() != 0)
            QSKIP("unshare --pid --fork --mount-proc does not work here (it needs root)");

        const TwoFiles c = twoFiles(3);
        const QString &tools = c.tools, &out = c.out, &a = c.a, &b = c.b;
        const QString &home = c.home;

        QProcess converting;
        const QStringList arguments{str("convert"), str("-f"), str("mp3"), str("-j"), str("2"), str("--ffmpeg"),
                                    tools,          str("-o"), out,        a,         b};
        prepare(converting, arguments, home);
        converting.start();
        QVERIFY(converting.waitForStarted());
        // Two jobs convert both files at once, so two part files are on disk together when the
        // second run starts.
        QVERIFY(QTest::qWaitFor([&] { return partFilesUnder(out).size() == 2; }, 30000));

        QProcess elsewhere;
        // The same home lets the second run find the first one's journal, which is what could lead
        // it to delete the part files.
        elsewhere.setProcessEnvironment(cliEnvironmentWithTemporaryFolder(home));
        elsewhere.setStandardInputFile(QProcess::nullDevice());
        elsewhere.start(
            str("unshare"),
            {str("--pid"), str("--fork"), str("--mount-proc"), cliProgram(), str("probe"), str("--ffmpeg"), tools, a});
        QVERIFY(elsewhere.waitForFinished(60000));
        QCOMPARE(elsewhere.exitCode(), 0);
        // The part files exist only while both conversions run, so the probe has to end within the
        // 3 seconds given to twoFiles. If either had been deleted or already finished, the count
        // would be lower.
        QCOMPARE(partFilesUnder(out).size(), 2);

        QVERIFY(converting.waitForFinished(60000));
        const QStringList lines =
            QString::fromUtf8(converting.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(converting.exitCode(), 0);
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(str("done\t")), qPrintable(line));
        // The batch finishes normally after the probe, with both results under their final names
        // and no part file left.
        QCOMPARE(filesUnder(out), strings({"a.mp3", "b.mp3"}));
    }
};

// The guiless main needs no display but still provides the event loop that qWaitFor, the signal
// spy and the socket notifier depend on. The class is defined in a source file, so its moc output
// must be included after it.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
