// pelorin-cli over a library: shards that together give one run's tree, paths read from a
// list, kept dates, companion files beside the music, already converted files left alone, and
// the GNU parallel example of docs/scale-out.md run as written.
#include "settings/OutputFormat.h"

#include "CliRun.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets a file's modification and access time, in whole seconds since the epoch.
bool setModified(const QString &path, qint64 seconds)
{
    // The first entry is the access time and the second the modification time. Both get zero
    // nanoseconds, because modified() reads whole seconds and must give the same number back.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Returns the modification time in whole seconds, or -1 when stat fails. In datesKept a missing
// output therefore fails both the equality check and the "later than" check.
qint64 modified(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_mtim.tv_sec) : -1;
}

// Creates the parent folders, replaces an existing file, and returns true only if the file opened
// and took every byte. Empty data counts as success (0 == 0), which is how skipExisting makes its
// zero-length output.
bool write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

// initTestCase makes the media files once; the tests then start pelorin-cli as a separate process
// and judge it by exit code, tab-separated outcome lines and the files left on disk. Tests that
// write files do so in a numbered folder of their own under m_root, so they share nothing but the
// fixtures, the counter and the home folder, and can run alone.
class TestCliLibrary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Paths of the fixtures, set once by initTestCase. Later tests only read or copy them; a test
    // that needs other dates or names must change its own copy, or it would alter the input of the
    // tests after it.
    QString m_wav;
    QString m_flac;
    QString m_clip;
    QString m_longWav;
    // Raised before use, so the first folder is case1 and no two calls of caseFolder() share one.
    int m_cases = 0;

    QString home() const { return m_root.filePath(QStringLiteral("home")); }

    CliOutcome run(const QStringList &arguments, const QByteArray &input = {}) const
    {
        return runCli(arguments, home(), input);
    }

    // Each call makes a new folder, so a test calls this once and keeps the result; a second call
    // would not lead back to the same place.
    QString caseFolder()
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(++m_cases));
        QDir().mkpath(folder);
        return folder;
    }

    // A small library with names that compete for one output: a.flac and a.wav side by side.
    QString library()
    {
        // The library sits in a "lib" subfolder of its case folder, which leaves room beside it
        // for output folders. Callers reach that place with QFileInfo(lib).path().
        const QDir lib(caseFolder() + QStringLiteral("/lib"));
        // Only the two files in Album 1 compete for a.mp3; the a.wav files in Album 2 and CD2 have
        // mirrored folders of their own. shardsGiveOneRunsTree counts these nine music files, so a
        // change here needs a change there.
        for (const char *name : {"Album 1/a.flac", "Album 1/a.wav", "Album 1/b.wav", "Album 2/a.wav", "Album 2/c.wav",
                                 "Album 2/CD2/a.wav", "e.wav", "f.wav", "g.wav"}) {
            const QString path = lib.filePath(str(name));
            QDir().mkpath(QFileInfo(path).path());
            QFile::copy(QString::fromUtf8(name).endsWith(QLatin1String(".flac")) ? m_flac : m_wav, path);
        }
        // The one companion file of the library, which is why the shards together must report
        // exactly one "copied" line.
        write(lib.filePath(str("Album 1/cover.jpg")), "jpeg");
        return lib.path();
    }

    // Source path -> output path, both relative to their roots, from done lines.
    static QMap<QString, QString> conversions(const QList<CliOutcome> &runs, const QString &lib, const QString &out)
    {
        // A QMap is ordered by key, so two results compare equal whatever order the runs reported
        // their files in.
        QMap<QString, QString> done;
        for (const CliOutcome &run : runs)
            for (const QStringList &fields : run.withStatus(str("done"))) {
                // Field 1 of a line is the source and field 2 the output. Taking the source
                // relative to the parent of lib gives keys such as "lib/Album 1/a.wav", which do
                // not depend on the case folder.
                const QString source = QDir(QFileInfo(lib).path()).relativeFilePath(fields.at(1));
                // A file converted twice shows as a second line for one source.
                if (done.contains(source))
                    done.insert(source + QStringLiteral(" (twice)"), fields.at(2));
                else
                    done.insert(source, QDir(out).relativeFilePath(fields.at(2)));
            }
        return done;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // When this slot fails, Qt Test runs none of the tests, so a program that was not built
        // gives one message with its path instead of a failure in each test.
        QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav(QStringLiteral("tone.wav"), 0.3);
        // As long as the WAV, 0.3 seconds: skipExistingAmongCompetingNames needs two sources that
        // their length cannot tell apart.
        m_flac = fixtures.make(QStringLiteral("tone.flac"),
                               strings({"-f", "lavfi", "-i", "sine=frequency=330:duration=0.3", "-c:a", "flac"}));
        m_clip = fixtures.testsrcMp4(QStringLiteral("clip.mp4"), 64, 48, 0.4, true);
        // Clearly longer than m_wav, so that skipExisting has a source whose length does not fit
        // an output made from the short tone.
        m_longWav = fixtures.toneWav(QStringLiteral("long.wav"), 0.8);
        QVERIFY(!m_wav.isEmpty() && !m_flac.isEmpty() && !m_clip.isEmpty() && !m_longWav.isEmpty());
    }

    // Three shards started together into one folder name every output as one run does, and
    // between them convert each file once.
    void shardsGiveOneRunsTree()
    {
        const QString lib = library();
        // Both output folders lie beside lib and not inside it, so the files made by the first run
        // are not sources for the shards.
        const QString single = QFileInfo(lib).path() + QStringLiteral("/single");
        const QString shared = QFileInfo(lib).path() + QStringLiteral("/shared");
        const CliOutcome one = run({str("convert"), str("-f"), str("mp3"), str("-q"), str("-o"), single, lib});
        QCOMPARE(one.exitCode, 0);

        // QProcess cannot be copied, so the list holds shared pointers; they also keep the
        // processes alive past the loop that prepares them.
        QList<std::shared_ptr<QProcess>> shards;
        for (int k = 1; k <= 3; ++k) {
            auto process = std::make_shared<QProcess>();
            // Shards count from 1, giving 1/3, 2/3 and 3/3. All three get the same library and the
            // same output folder, so they have to agree on names without seeing each other's
            // results.
            prepareCli(*process,
                       {str("convert"), str("-f"), str("mp3"), str("-q"), str("-j"), str("1"), str("--shard"),
                        QStringLiteral("%1/3").arg(k), str("-o"), shared, lib},
                       home());
            process->setStandardInputFile(QProcess::nullDevice());
            shards << process;
        }
        // Starting is a loop of its own so that the three processes overlap. Starting and
        // collecting in one loop would run them one after another and would not test shards
        // sharing a folder.
        for (const auto &process : shards)
            process->start();
        QList<CliOutcome> outcomes;
        for (const auto &process : shards) {
            outcomes << collectCli(*process);
            QCOMPARE(outcomes.last().exitCode, 0);
        }

        QCOMPARE(filesUnder(shared), filesUnder(single));
        // Shows that a.flac and a.wav really did compete. Without a numbered name in the tree, the
        // comparison above could pass with the hard case never reached.
        QVERIFY(filesUnder(single).contains(str("lib/Album 1/a (1).mp3")));
        const QMap<QString, QString> sharded = conversions(outcomes, lib, shared);
        // Stricter than comparing the trees: if a.flac and a.wav swapped a.mp3 and "a (1).mp3"
        // between them, the file names would match but these maps would not.
        QCOMPARE(sharded, conversions({one}, lib, single));
        // One entry for each music file of library(). A file converted by two shards would add a
        // "(twice)" entry and make ten; a file that no shard took would leave eight.
        QCOMPARE(sharded.size(), 9);
        // Summed over the shards, because the test does not fix which of them copies cover.jpg,
        // only that one of them does so once.
        qsizetype copied = 0;
        for (const CliOutcome &outcome : outcomes)
            copied += outcome.withStatus(str("copied")).size();
        QCOMPARE(copied, 1);
    }

    void badShardIsUsageError_data()
    {
        // A valid value is k/n with k from 1 to n. 0/3 and 4/3 fall just outside that range, 1/0
        // has no valid k at all, and the last two are not two numbers with a slash.
        QTest::addColumn<QString>("shard");
        QTest::newRow("zero") << str("0/3");
        QTest::newRow("beyond the count") << str("4/3");
        QTest::newRow("no shards") << str("1/0");
        QTest::newRow("no count") << str("2");
        QTest::newRow("words") << str("first/three");
    }
    void badShardIsUsageError()
    {
        QFETCH(QString, shard);
        const CliOutcome outcome = run({str("convert"), str("-f"), str("mp3"), str("--shard"), shard, m_wav});
        // Exit code 2 marks a usage error, apart from the 1 that a failed file gives. Standard
        // output must stay empty, so no outcome line was written for m_wav before the option was
        // refused.
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY2(outcome.err.startsWith("pelorin-cli: --shard " + shard.toUtf8()), outcome.err.constData());
    }

    void filesFromStandardInput_data()
    {
        // Names are raw bytes, because a file name on disk need not be valid UTF-8 and a QString
        // could not carry such a name unchanged.
        QTest::addColumn<QList<QByteArray>>("names");
        QTest::addColumn<bool>("nul");
        QTest::addColumn<QStringList>("expected"); // sorted outcome lines, {} for the folder
        // The leading space must survive the reading of the list. Expected lines are written in
        // sorted order, since the test sorts only the actual ones; the space sorts before the "t"
        // of "two".
        QTest::newRow("lines with spaces") << QList<QByteArray>{"two words.wav", " leading.wav"} << false
                                           << QStringList{str("done\t{}/ leading.wav\t{}/out/ leading.mp3"),
                                                          str("done\t{}/two words.wav\t{}/out/two words.mp3")};
        // With newline as the separator this name would be read as two paths, so the row needs NUL
        // separators and the -0 option.
        QTest::newRow("NUL-separated with a newline in a name")
            << QList<QByteArray>{"line\nbreak.wav", "plain.wav"} << true
            << QStringList{str("done\t{}/line\nbreak.wav\t{}/out/line\nbreak.mp3"),
                           str("done\t{}/plain.wav\t{}/out/plain.mp3")};
        // The lone byte e9 is not valid UTF-8 and is shown as U+FFFD in the outcome line. The
        // other file in the list must still convert.
        QTest::newRow("name that is not UTF-8")
            << QList<QByteArray>{"caf\xe9.wav", "plain.wav"} << true
            << QStringList{str("done\t{}/plain.wav\t{}/out/plain.mp3"),
                           str("failed\t{}/caf\uFFFD.wav\tThe file name cannot be read: rename it and add it again")};
    }
    void filesFromStandardInput()
    {
        QFETCH(QList<QByteArray>, names);
        QFETCH(bool, nul);
        QFETCH(QStringList, expected);
        const QString folder = caseFolder();
        const QByteArray root = QFile::encodeName(folder);
        QByteArray list;
        for (const QByteArray &name : names) {
            const QByteArray path = root + '/' + name;
            const QByteArray data = contents(m_wav);
            // Opened with the system call because the path must reach the file system byte for
            // byte. O_EXCL makes a name used twice in one row fail here and not overwrite the
            // first file.
            const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, data.constData(), size_t(data.size())), ssize_t(data.size()));
            ::close(fd);
            // Each entry ends with its separator, the last one included.
            list += path + (nul ? '\0' : '\n');
        }
        // Removes the sources by their raw bytes, since the temporary folder is cleaned up through
        // QString names, which cannot hold the byte e9. As a guard it also runs when a failed
        // check returns early.
        const auto cleanup = qScopeGuard([&] {
            for (const QByteArray &name : names)
                ::unlink((root + '/' + name).constData());
        });
        QStringList arguments = strings({"convert", "-f", "mp3", "-q", "--files-from", "-"});
        if (nul)
            arguments << str("-0");
        const CliOutcome outcome = run(arguments + QStringList{str("-o"), folder + str("/out")}, list);
        // A name with a newline spans two lines of output; compare whole records.
        QStringList records = QString::fromUtf8(outcome.out)
                                  .split(QRegularExpression(QStringLiteral("\n(?=done|failed)")), Qt::SkipEmptyParts);
        // The split takes only newlines that stand before "done" or "failed", so the last record
        // still ends in one; trimming drops it.
        for (QString &record : records)
            record = record.trimmed();
        records.sort();
        // The same folder goes into each line, so filling it in does not disturb the sorted order.
        for (QString &line : expected)
            line.replace(str("{}"), folder);
        QCOMPARE(records, expected);
        // "failed" sorts after "done", so the last expected line alone tells whether the row has a
        // failure and the exit code must be 1.
        QCOMPARE(outcome.exitCode, expected.last().startsWith(str("failed")) ? 1 : 0);
    }

    void datesKept_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("keep");
        QTest::newRow("mp3") << str("mp3") << false << true;
        QTest::newRow("flac") << str("flac") << false << true;
        QTest::newRow("opus") << str("opus") << false << true;
        QTest::newRow("mp4 video") << str("mp4") << true << true;
        QTest::newRow("mp3 with dates off") << str("mp3") << false << false;
    }
    void datesKept()
    {
        QFETCH(QString, format);
        QFETCH(bool, video);
        QFETCH(bool, keep);
        const QString folder = caseFolder();
        const QString source = folder + (video ? str("/clip.mp4") : str("/tone.wav"));
        QVERIFY(QFile::copy(video ? m_clip : m_wav, source));
        const qint64 then = QDateTime(QDate(2004, 5, 6), QTime(7, 8, 9), Qt::UTC).toSecsSinceEpoch();
        // Set after the copy, since the copy is a new file with a date of its own. The date lies
        // years back, so an output dated at conversion time cannot be mistaken for one with a kept
        // date.
        QVERIFY(setModified(source, then));
        const CliOutcome outcome =
            run({str("convert"), str("-f"), format, str("-q"), keep ? str("--keep-dates") : str("--no-keep-dates"),
                 str("-o"), folder + str("/out"), source});
        QCOMPARE(outcome.exitCode, 0);
        const QList<QStringList> done = outcome.withStatus(str("done"));
        QCOMPARE(done.size(), 1);
        // With dates off the output must be more than an hour later than the source's date, which
        // its real writing time easily is.
        if (keep)
            QCOMPARE(modified(done.first().at(2)), then);
        else
            QVERIFY(modified(done.first().at(2)) > then + 3600);
        QCOMPARE(modified(source), then); // the source is never touched
    }

    // Covers, lyrics and a rewritten cue sheet follow the music, once, and never over a file
    // that is already there; a folder that gave no converted file gets nothing.
    void companionFiles()
    {
        const QString base = caseFolder();
        const QDir album(base + str("/lib/Album"));
        QVERIFY(QDir().mkpath(album.path()));
        QVERIFY(QFile::copy(m_wav, album.filePath(str("01 Intro.wav"))));
        QVERIFY(QFile::copy(m_flac, album.filePath(str("02 Song.flac"))));
        QVERIFY(write(album.filePath(str("Cover.JPG")), "new cover"));
        QVERIFY(write(album.filePath(str("albumart_small.png")), "art"));
        QVERIFY(write(album.filePath(str("02 Song.lrc")), "[00:00.00] la"));
        QVERIFY(write(album.filePath(str("back.jpg")), "not a companion"));
        // The first FILE line spells the name in another case than "01 Intro.wav" on disk, to
        // check that the match ignores case.
        QVERIFY(write(album.filePath(str("Album.cue")),
                      "TITLE \"Album\"\nFILE \"01 intro.WAV\" WAVE\n  TRACK 01 AUDIO\nFILE \"02 Song.flac\" WAVE\n"));
        // A cover in a folder without music, which must not bring that folder into the output.
        QVERIFY(write(base + str("/lib/Empty/cover.jpg"), "lonely"));
        const QString out = base + str("/out");
        const QDir mirrored(out + str("/lib/Album"));
        // Placed before the run so that the copy of Cover.JPG finds its name taken.
        QVERIFY(write(mirrored.filePath(str("Cover.JPG")), "user's own"));

        const QStringList arguments{str("convert"), str("-f"), str("mp3"),        str("-q"),
                                    str("-o"),      out,       base + str("/lib")};
        const CliOutcome first = run(arguments);
        QCOMPARE(first.exitCode, 0);
        QStringList copied;
        for (const QStringList &fields : first.withStatus(str("copied"))) {
            QCOMPARE(QFileInfo(fields.at(2)).fileName(), QFileInfo(fields.at(1)).fileName());
            copied << QDir(out).relativeFilePath(fields.at(2));
        }
        copied.sort();
        // Sorted by character code: digits, then capitals, then small letters. Cover.JPG is absent
        // because its target existed, and back.jpg because it is not treated as a companion.
        QCOMPARE(copied, strings({"lib/Album/02 Song.lrc", "lib/Album/Album.cue", "lib/Album/albumart_small.png"}));
        QCOMPARE(contents(mirrored.filePath(str("Cover.JPG"))), QByteArray("user's own"));
        QCOMPARE(contents(mirrored.filePath(str("albumart_small.png"))), QByteArray("art"));
        // Only the FILE lines change: each takes the output's name with the spelling found on
        // disk, and WAVE becomes MP3. The TITLE and TRACK lines stay as they were.
        QCOMPARE(
            contents(mirrored.filePath(str("Album.cue"))),
            QByteArray("TITLE \"Album\"\nFILE \"01 Intro.mp3\" MP3\n  TRACK 01 AUDIO\nFILE \"02 Song.mp3\" MP3\n"));
        QVERIFY(!mirrored.exists(str("back.jpg")));
        QVERIFY(!QFileInfo::exists(out + str("/lib/Empty")));

        // A second run converts again under free names and copies nothing.
        const CliOutcome second = run(arguments);
        QCOMPARE(second.exitCode, 0);
        // Without --skip-existing both tracks convert again, while the companions copied by the
        // first run now hold their names and are left alone.
        QCOMPARE(second.withStatus(str("done")).size(), 2);
        QVERIFY(second.withStatus(str("copied")).isEmpty());

        // Flat outputs have no mirrored folders to bring anything into.
        const CliOutcome flat = run({str("convert"), str("-f"), str("mp3"), str("-q"), str("--flat"), str("-o"),
                                     base + str("/flat"), base + str("/lib")});
        QCOMPARE(flat.exitCode, 0);
        QVERIFY(flat.withStatus(str("copied")).isEmpty());
    }

    // A file counts as converted only when an output at its plain name or one of its numbered
    // names is a complete file of the format, as long as its source and at least as new; any
    // other file converts under the next free name, once.
    void skipExisting()
    {
        const QString folder = caseFolder();
        const QString out = folder + str("/out");
        // Read once, so that the dates set below keep exact distances from each other however long
        // the runs take.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (const char *name : {"fresh.wav", "edited.wav", "empty.wav", "text.wav"}) {
            QVERIFY(QFile::copy(m_wav, folder + QLatin1Char('/') + str(name)));
            QVERIFY(setModified(folder + QLatin1Char('/') + str(name), now - 1000));
        }
        const QStringList arguments{str("convert"), str("-f"), str("mp3"), str("-q"), str("-o"), out, str("--flat")};
        const QStringList sources{folder + str("/fresh.wav"), folder + str("/edited.wav"), folder + str("/empty.wav"),
                                  folder + str("/text.wav")};
        // Converted before (dates kept: as new as their sources), then one source edited, and
        // files at the other names that are no conversion at all.
        QCOMPARE(run(arguments + sources.first(2)).exitCode, 0);
        // The source is now 1000 seconds newer than edited.mp3, which kept the old date, so that
        // output no longer counts as its conversion.
        QVERIFY(setModified(folder + str("/edited.wav"), now));
        QVERIFY(write(out + str("/empty.mp3"), QByteArray()));
        QVERIFY(write(out + str("/text.mp3"), "not a conversion"));
        // Another file of the same name, older, of another length, from another folder.
        const QString other = folder + str("/b/fresh.wav");
        QDir().mkpath(folder + str("/b"));
        QVERIFY(QFile::copy(m_longWav, other));
        // Older than fresh.mp3, so the date alone would let that output pass; only the length, 0.8
        // against 0.3 seconds, shows that it came from another file.
        QVERIFY(setModified(other, now - 2000));

        // Files may finish in any order, so lines are sorted before comparing and the expected
        // lists are written sorted: "done" before "skipped", then by path.
        const auto lines = [](const CliOutcome &outcome) {
            QStringList sorted = outcome.lines();
            sorted.sort();
            return sorted;
        };
        const CliOutcome skipping = run(arguments + QStringList{str("--skip-existing")} + sources);
        QCOMPARE(skipping.exitCode, 0);
        QCOMPARE(lines(skipping),
                 (QStringList{str("done\t%1/edited.wav\t%2/edited (1).mp3").arg(folder, out),
                              str("done\t%1/empty.wav\t%2/empty (1).mp3").arg(folder, out),
                              str("done\t%1/text.wav\t%2/text (1).mp3").arg(folder, out),
                              str("skipped\t%1/fresh.wav\t%2/fresh.mp3").arg(folder, out)}));
        // The unrelated file that held the plain name must keep its content; the conversion went
        // to "text (1).mp3".
        QCOMPARE(contents(out + str("/text.mp3")), QByteArray("not a conversion"));

        // Once: the next run finds those outputs.
        const CliOutcome again = run(arguments + QStringList{str("--skip-existing")} + sources);
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(lines(again),
                 (QStringList{str("skipped\t%1/edited.wav\t%2/edited (1).mp3").arg(folder, out),
                              str("skipped\t%1/empty.wav\t%2/empty (1).mp3").arg(folder, out),
                              str("skipped\t%1/fresh.wav\t%2/fresh.mp3").arg(folder, out),
                              str("skipped\t%1/text.wav\t%2/text (1).mp3").arg(folder, out)}));

        const CliOutcome otherFile = run(arguments + QStringList{str("--skip-existing"), other});
        // The output folder is flat, so this source also wants fresh.mp3. That file is not its
        // conversion, and the next free name is "fresh (1).mp3".
        QCOMPARE(otherFile.lines(), QStringList{str("done\t%1\t%2/fresh (1).mp3").arg(other, out)});

        // Off, nothing is skipped: a free name as always.
        const CliOutcome plain = run(arguments + QStringList{folder + str("/fresh.wav")});
        // fresh.mp3 would count as this file's conversion, but without the option it is just a
        // taken name, as is "fresh (1).mp3" from the step before, so the number becomes 2.
        QCOMPARE(plain.lines(), QStringList{str("done\t%1/fresh.wav\t%2/fresh (2).mp3").arg(folder, out)});
    }

    // What each format writes is known again for a conversion of its source.
    void skipExistingKnowsEachFormat_data()
    {
        QTest::addColumn<QString>("format");
        // Audio rows come from OutputFormat's own list, so a format added there is tested without
        // a change here. The video rows below are written by hand and need one.
        for (OutputFormat format : OutputFormat::audioFormats())
            QTest::newRow(qPrintable(format.rawValue())) << format.rawValue();
        QTest::newRow("mp4") << str("mp4");
        QTest::newRow("mkv") << str("mkv");
        QTest::newRow("webm") << str("webm");
    }
    void skipExistingKnowsEachFormat()
    {
        QFETCH(QString, format);
        const QString folder = caseFolder();
        const bool video = OutputFormat::fromRawValue(format)->isVideo();
        const QString source = folder + (video ? str("/clip.mp4") : str("/tone.wav"));
        QVERIFY(QFile::copy(video ? m_clip : m_wav, source));
        // The source is left out so that the second run can put --skip-existing before it and
        // otherwise use the same arguments.
        const QStringList arguments{str("convert"), str("-f"), format, str("-q"), str("-o"), folder + str("/out")};
        const CliOutcome first = run(arguments + QStringList{source});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.withStatus(str("done")).size(), 1);
        const CliOutcome second = run(arguments + QStringList{str("--skip-existing"), source});
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(second.withStatus(str("skipped")).size() == 1, second.out.constData());
    }

    // Files that compete for one name, rerun over what a stopped run left: each keeps the name
    // one run gives it, and only the missing output is made.
    void skipExistingAmongCompetingNames_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("secondNewer"); // else an output of the first passes for its own
        QTest::newRow("plain name left, second source newer") << str("t1.mp3") << true;
        QTest::newRow("plain name left, second source older") << str("t1.mp3") << false;
        QTest::newRow("numbered name left, second source newer") << str("t1 (1).mp3") << true;
        QTest::newRow("numbered name left, second source older") << str("t1 (1).mp3") << false;
    }
    void skipExistingAmongCompetingNames()
    {
        QFETCH(QString, left);
        QFETCH(bool, secondNewer);
        const QString folder = caseFolder();
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(QDir().mkpath(folder + str("/lib")));
        QVERIFY(QFile::copy(m_flac, folder + str("/lib/t1.flac")));
        QVERIFY(QFile::copy(m_wav, folder + str("/lib/t1.wav")));
        QVERIFY(setModified(folder + str("/lib/t1.flac"), now - 2000));
        // Outputs keep their source's date. One made from t1.flac, dated now - 2000, is too old
        // for t1.wav at now - 1000 but new enough for it at now - 3000. As the lengths are equal
        // too, only the way names are shared out can then keep the two apart.
        QVERIFY(setModified(folder + str("/lib/t1.wav"), secondNewer ? now - 1000 : now - 3000));
        const QString out = folder + str("/out");
        const QStringList arguments{
            str("convert"),         str("-f"), str("mp3"), str("-q"),           str("-j"), str("1"),
            str("--skip-existing"), str("-o"), out,        folder + str("/lib")};
        const CliOutcome first = run(arguments);
        QCOMPARE(first.exitCode, 0);
        const QStringList whole = filesUnder(out);
        QCOMPARE(whole, strings({"lib/t1 (1).mp3", "lib/t1.mp3"}));
        // Of the two outputs, the one not called by the row's name is deleted, which leaves the
        // folder as a run stopped halfway would.
        QString lost;
        for (const QStringList &fields : first.withStatus(str("done")))
            if (QFileInfo(fields.at(2)).fileName() != left)
                lost = fields.at(2);
        QVERIFY(QFile::remove(lost));

        const CliOutcome again = run(arguments);
        QCOMPARE(again.exitCode, 0);
        // The same two names and no third: a rerun that gave the missing file a fresh number would
        // leave "t1 (2).mp3" here.
        QCOMPARE(filesUnder(out), whole);
        QCOMPARE(again.withStatus(str("done")).size(), 1);
        QCOMPARE(again.withStatus(str("done")).first().at(2), lost);
        QCOMPARE(again.withStatus(str("skipped")).size(), 1);
        QCOMPARE(QFileInfo(again.withStatus(str("skipped")).first().at(2)).fileName(), left);
    }

    void jsonLines()
    {
        const QString folder = caseFolder();
        // Quotes in the name have to be escaped in JSON, and parsing the line must give the exact
        // path back.
        QVERIFY(QFile::copy(m_wav, folder + str("/a \"quoted\".wav")));
        const CliOutcome outcome =
            run({str("convert"), str("-f"), str("mp3"), str("-q"), str("--json"), str("-o"), folder + str("/out"),
                 folder + str("/a \"quoted\".wav"), folder + str("/gone.wav")});
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.lines().size(), 2);
        // Keyed by status, which works because the run gives one "done" and one "failed" line; two
        // lines of the same status would replace each other.
        QMap<QString, QJsonObject> byStatus;
        for (const QString &line : outcome.lines()) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
            QVERIFY2(document.isObject(), qPrintable(line));
            byStatus.insert(document.object().value(str("status")).toString(), document.object());
        }
        const QJsonObject done = byStatus.value(str("done"));
        QCOMPARE(done.value(str("source")).toString(), folder + str("/a \"quoted\".wav"));
        QCOMPARE(done.value(str("output")).toString(), folder + str("/out/a \"quoted\".mp3"));
        // The default of -1 makes a missing field, or one that is not a number, fail the check,
        // while a conversion too quick to measure may still report 0.
        QVERIFY(done.value(str("seconds")).toDouble(-1) >= 0);
        const QJsonObject failed = byStatus.value(str("failed"));
        QCOMPARE(failed.value(str("source")).toString(), folder + str("/gone.wav"));
        QCOMPARE(failed.value(str("message")).toString(), str("No such file or directory"));
    }

    // The GNU parallel example of docs/scale-out.md, copied out of that page and run with the
    // local machine as the only login: its tree is the one a single run gives.
    void documentedParallelExample()
    {
        const QString parallel = QStandardPaths::findExecutable(str("parallel"));
        QVERIFY2(!parallel.isEmpty(), "GNU parallel is installed by scripts/bootstrap");
        const QString page = QString::fromUtf8(contents(QStringLiteral(PELORIN_SOURCE_DIR "/docs/scale-out.md")));
        // Finds the shell block that follows the marker comment in the page. The lazy match stops
        // at the first closing fence, and the option lets the dot cross line ends. Moving or
        // renaming the marker breaks this test.
        const QRegularExpression block(QStringLiteral("<!-- parallel-example -->\\s*```sh\\n(.*?)```"),
                                       QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = block.match(page);
        QVERIFY2(match.hasMatch(), "docs/scale-out.md has no marked GNU parallel example");
        QString script = match.captured(1);
        const QString lib = library();
        const QString base = QFileInfo(lib).path();
        // Only what names this machine's paths and logins changes.
        script.replace(str("LIBRARY=/mnt/media/library"), str("LIBRARY='%1'").arg(lib));
        script.replace(str("OUTPUT=/mnt/media/converted"), str("OUTPUT='%1/shared'").arg(base));
        // GNU parallel takes ":" as the local machine, run without ssh.
        script.replace(str("LOGINS=node1,node2,node3"), str("LOGINS=:"));
        // replace() changes nothing when its text is not found. This stops the test before the
        // script runs if the page's login line, or both of its paths, no longer read as above.
        QVERIFY2(script.contains(str("LOGINS=:")) && script.contains(base), qPrintable(script));

        const CliOutcome one =
            run({str("convert"), str("-f"), str("mp3"), str("-q"), str("-o"), base + str("/single"), lib});
        QCOMPARE(one.exitCode, 0);

        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The folder of the program under test comes first, so a command looked up by name finds
        // this build before an installed one.
        env.insert(str("PATH"), QFileInfo(cliProgram()).path() + QLatin1Char(':') + env.value(str("PATH")));
        env.insert(str("HOME"), base + str("/home")); // parallel keeps its notes there
        QDir().mkpath(base + str("/home/.parallel"));
        // With this file in place GNU parallel does not print its citation notice.
        write(base + str("/home/.parallel/will-cite"), "");
        env.insert(str("XDG_DATA_HOME"), base + str("/home/data"));
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(base); // where parallel writes its job log
        shell.setProgram(str("/bin/bash"));
        // Bash stops at the first failing command, unset variable or failed pipe stage, so a
        // broken step in the example shows in the exit code and is not hidden by a later command.
        shell.setArguments({str("-euo"), str("pipefail"), str("-c"), script});
        shell.setStandardInputFile(QProcess::nullDevice());
        shell.start();
        const CliOutcome sharded = collectCli(shell);
        QVERIFY2(sharded.exitCode == 0, sharded.err.constData());
        QCOMPARE(filesUnder(base + str("/shared")), filesUnder(base + str("/single")));
    }
};

// The main function without a GUI application, so the tests need no display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCliLibrary)
#include "tst_clilibrary.moc"
