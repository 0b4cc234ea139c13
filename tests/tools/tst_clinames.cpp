// pelorin-cli naming outputs from their tags on real ffmpeg: the folder tree a pattern makes
// of tagged sources, hostile tags kept inside their names, beside the sources, and shards and
// --skip-existing on the patterned names.
#include "CliRun.h"
#include "MediaFixtures.h"
#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Runs pelorin-cli on small tagged audio files and compares the names it gives its outputs with
// exact expected lists. A conversion test takes a fresh case folder, fills it with tagged sources,
// runs the program and then checks the exit code and the files found on disk, in places the
// printed outcome lines too. The fixture maker is shared between tests and has to exist before the
// first source is built, so initTestCase sets it up. Patterns that must be refused are tried
// without building sources.
const QString kLibrary = QStringLiteral("{albumartist}/{album}/{track:02} {title}");

} // namespace

// Tests share m_root but not their sources or outputs: caseFolder() gives a new directory per
// call, so a data row cannot see what an earlier row wrote.
class TestCliNames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Declared after m_root, so it is destroyed first, while the temporary directory still exists.
    std::unique_ptr<MediaFixtures> m_fixtures;
    int m_cases = 0;

    QString home() const { return m_root.filePath(QStringLiteral("home")); }

    CliOutcome run(const QStringList &arguments) const { return runCli(arguments, home()); }

    // A short tone with the given tags, copied to `path`.
    bool tagged(const QString &path, const QStringList &tags)
    {
        QStringList arguments{str("-f"), str("lavfi"), str("-i"), str("sine=d=0.3")};
        for (const QString &tag : tags)
            arguments << str("-metadata") << tag;
        // The fixture's name comes from a hash of its tags plus the wanted suffix, so a long or
        // hostile tag never becomes part of a fixture path. Equal tags with equal suffixes give
        // the same name.
        const QString made = m_fixtures->make(
            QStringLiteral("t%1.%2").arg(qHash(tags.join(QLatin1Char('|')))).arg(QFileInfo(path).suffix()), arguments);
        QDir().mkpath(QFileInfo(path).path());
        // QFile::copy does not overwrite, so a `path` that already exists makes this return false.
        return !made.isEmpty() && QFile::copy(made, path);
    }

    // Sources in the order given: two with the same tags, one with a title that is a path,
    // one whose tags climb and name a device, one without tags.
    QStringList library(const QString &folder)
    {
        // No source sets albumartist, yet the expected trees begin with Ärtist: the tests rely on
        // {albumartist} falling back to the artist tag.
        const QStringList album{str("artist=Ärtist"), str("album=Ålbum")};
        // The order is part of the contract, because tests address the sources by index. one.flac
        // comes before dup.flac and so gets the plain name, while dup.flac gets " (1)"; its track
        // "1/9" must count as 1 for the two names to clash.
        const QList<std::pair<const char *, QStringList>> files{
            {"one.flac", album + QStringList{str("track=1"), str("title=First")}},
            {"dup.flac", album + QStringList{str("track=1/9"), str("title=First")}},
            {"two.mp3", album + QStringList{str("track=2/9"), str("title=a/b")}},
            {"evil.flac", {str("artist=../../etc"), str("album=.."), str("track=3"), str("title=CON: live?")}},
            {"notags.flac", {}},
        };
        QStringList paths;
        for (const auto &[name, tags] : files) {
            paths << folder + QLatin1Char('/') + str(name);
            // An empty list tells the caller that a source could not be made; callers check for it
            // before running the program.
            if (!tagged(paths.last(), tags))
                return {};
        }
        return paths;
    }

    QString caseFolder()
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(++m_cases));
        QDir().mkpath(folder);
        return folder;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
        m_fixtures = std::make_unique<MediaFixtures>(m_root.filePath(QStringLiteral("fixtures")));
    }

    // The tree the pattern gives, with each hostile tag inside one name; a custom destination
    // replaces what other systems cannot store unless told not to.
    void patternMakesTheTree_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("device");
        // The colon and the question mark of "CON: live?" each become an underscore.
        QTest::newRow("custom destination") << QStringList() << str("CON_ live_");
        QTest::newRow("unsafe characters kept") << QStringList{str("--no-replace-unsafe")} << str("CON: live?");
    }
    void patternMakesTheTree()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, device);
        const QString folder = caseFolder();
        const QStringList sources = library(folder + str("/in"));
        QVERIFY(!sources.isEmpty());
        const QString out = folder + str("/out");
        const CliOutcome outcome = run(QStringList{str("convert"), str("-f"), str("mp3"), str("-q"), str("-j"),
                                                   str("1"), str("--name"), kLibrary, str("-o"), out}
                                       + options + sources);
        QVERIFY2(outcome.exitCode == 0, outcome.err.constData());
        // In the artist "../../etc" the slashes become underscores, giving ".._.._etc", and the
        // leading ".." becomes "__", giving "___.._etc"; the album ".." becomes "__". The file
        // without tags is named after its source, with no folders and no number. The list is in
        // character code order: "First (1)" precedes "First.mp3" because a space sorts before a
        // dot.
        QCOMPARE(filesUnder(out),
                 (QStringList{str("___.._etc/__/03 %1.mp3").arg(device), str("notags.mp3"),
                              str("Ärtist/Ålbum/01 First (1).mp3"), str("Ärtist/Ålbum/01 First.mp3"),
                              str("Ärtist/Ålbum/02 a_b.mp3")}));
        // An output that climbed one level out of `out` would show up here as a third entry, even
        // if hidden.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{str("in"), str("out")}));
        // An outcome line holds status, source and output, separated by tabs. Both paths go into
        // one arg() call, so a percent sign in the first is not taken for a placeholder.
        QVERIFY(outcome.lines().contains(str("done\t%1\t%2/Ärtist/Ålbum/01 First.mp3").arg(sources.at(0), out)));
        QVERIFY(outcome.lines().contains(str("done\t%1\t%2/Ärtist/Ålbum/01 First (1).mp3").arg(sources.at(1), out)));
    }

    // Beside the sources the pattern's folders stay below the source's folder.
    void besideTheSources()
    {
        const QString folder = caseFolder();
        const QStringList sources = library(folder + str("/in"));
        QVERIFY(!sources.isEmpty());
        // Without -o the outputs land next to their sources, and here "CON: live?" keeps its
        // characters without any option.
        const CliOutcome outcome =
            run(QStringList{str("convert"), str("-f"), str("mp3"), str("-q"), str("--name"), str("{artist}/{title}")}
                + sources);
        QVERIFY2(outcome.exitCode == 0, outcome.err.constData());
        // Five sources and five outputs. two.mp3 stays beside its own output, which the pattern
        // puts at Ärtist/a_b.mp3.
        QCOMPARE(filesUnder(folder),
                 (QStringList{str("in/___.._etc/CON: live?.mp3"), str("in/dup.flac"), str("in/evil.flac"),
                              str("in/notags.flac"), str("in/notags.mp3"), str("in/one.flac"), str("in/two.mp3"),
                              str("in/Ärtist/First (1).mp3"), str("in/Ärtist/First.mp3"), str("in/Ärtist/a_b.mp3")}));
    }

    // Shards chosen by the patterned names give the tree of one run, each file converted once,
    // and a second run that skips converted files finds every output under its patterned name.
    void shardsAndSkipExisting()
    {
        const QString folder = caseFolder();
        const QStringList sources = library(folder + str("/in"));
        QVERIFY(!sources.isEmpty());
        const QStringList arguments{str("convert"), str("-f"), str("mp3"),    str("-q"),
                                    str("-j"),      str("1"),  str("--name"), kLibrary};
        // The tree of this unsharded run is the reference for the shards, and later the set of
        // existing files for the skipping run. The broken file is not passed to it.
        const QString single = folder + str("/single");
        QCOMPARE(run(arguments + QStringList{str("-o"), single} + sources).exitCode, 0);

        const QString shared = folder + str("/shared");
        // A file that cannot be analysed fails in one shard only.
        const QString broken = folder + str("/in/broken.wav");
        QFile brokenFile(broken);
        QVERIFY(brokenFile.open(QIODevice::WriteOnly) && brokenFile.write("no wave here") > 0);
        brokenFile.close();
        // QProcess cannot be copied, so the list holds shared pointers.
        QList<std::shared_ptr<QProcess>> shards;
        for (int k = 1; k <= 3; ++k) {
            shards << std::make_shared<QProcess>();
            // All three shards get the same files in the same order and differ only in the shard
            // number.
            prepareCli(*shards.last(),
                       arguments + QStringList{str("--shard"), QStringLiteral("%1/3").arg(k), str("-o"), shared, broken}
                           + sources,
                       home());
            shards.last()->setStandardInputFile(QProcess::nullDevice());
        }
        // All are started before any is collected, so the shards can overlap while writing to one
        // destination.
        for (const auto &process : shards)
            process->start();
        qsizetype done = 0;
        QStringList failed;
        for (const auto &process : shards) {
            const CliOutcome outcome = collectCli(*process);
            // The shard that meets the broken file may exit with 1. Which one that is stays open,
            // so both codes pass here and the failures are counted below.
            QVERIFY2(outcome.exitCode == 0 || outcome.exitCode == 1, outcome.err.constData());
            for (const QString &line : outcome.lines())
                if (line.startsWith(str("failed\t")))
                    failed << line;
            done += outcome.lines().size();
        }
        // Five sources and the broken file make six lines over all shards. A file taken by two
        // shards would raise the sum, a file taken by none would lower it.
        QCOMPARE(done, sources.size() + 1);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().startsWith(str("failed\t") + broken), qPrintable(failed.first()));
        // Also proves that the clashing names come out as "First" and "First (1)" however the two
        // files are split among the shards.
        QCOMPARE(filesUnder(shared), filesUnder(single));

        const CliOutcome again = run(arguments + QStringList{str("--skip-existing"), str("-o"), single} + sources);
        QVERIFY2(again.exitCode == 0, again.err.constData());
        // The " (1)" must go to the same source as in the first run, or the source and output
        // pairs would not match.
        QStringList skipped{str("skipped\t%1\t%2/Ärtist/Ålbum/01 First.mp3").arg(sources.at(0), single),
                            str("skipped\t%1\t%2/Ärtist/Ålbum/01 First (1).mp3").arg(sources.at(1), single),
                            str("skipped\t%1\t%2/Ärtist/Ålbum/02 a_b.mp3").arg(sources.at(2), single),
                            str("skipped\t%1\t%2/___.._etc/__/03 CON_ live_.mp3").arg(sources.at(3), single),
                            str("skipped\t%1\t%2/notags.mp3").arg(sources.at(4), single)};
        // Both lists are sorted, so the order in which files are reported does not matter.
        skipped.sort();
        QStringList lines = again.lines();
        lines.sort();
        QCOMPARE(lines, skipped);
    }

    // With an added folder and kept subfolders, a pattern with folders lays out the destination
    // itself, and the album's cover follows its music; a pattern without folders keeps the
    // added folder's structure.
    void patternFoldersTakeThePlaceOfTheAddedFolders()
    {
        const QString folder = caseFolder();
        const QString album = folder + str("/in/Disc");
        QVERIFY(tagged(album + str("/one.flac"),
                       {str("artist=Ärtist"), str("album=Ålbum"), str("track=1"), str("title=First")}));
        // Needs the folder that tagged() has just created. The temporary QFile closes at the end
        // of the statement and leaves an empty cover.jpg.
        QVERIFY(QFile(album + str("/cover.jpg")).open(QIODevice::WriteOnly));
        const QStringList arguments{str("convert"), str("-f"), str("mp3"), str("-q"), str("--keep-subfolders")};
        const QString patterned = folder + str("/patterned");
        QCOMPARE(
            run(arguments + QStringList{str("--name"), kLibrary, str("-o"), patterned, folder + str("/in")}).exitCode,
            0);
        // Nothing of "in/Disc" remains, and the cover, which has no tags of its own, lands in the
        // folder made from the music's tags.
        QCOMPARE(filesUnder(patterned), (QStringList{str("Ärtist/Ålbum/01 First.mp3"), str("Ärtist/Ålbum/cover.jpg")}));
        const QString flat = folder + str("/flat");
        QCOMPARE(
            run(arguments + QStringList{str("--name"), str("{artist} - {title}"), str("-o"), flat, folder + str("/in")})
                .exitCode,
            0);
        // This pattern has no slash, so "in/Disc", including the added folder's own name, is kept.
        QCOMPARE(filesUnder(flat), (QStringList{str("in/Disc/cover.jpg"), str("in/Disc/Ärtist - First.mp3")}));
    }

    // A title longer than a name may be is cut, between letters, to fit with the extension.
    void longTitleFitsTheFolder()
    {
        const QString folder = caseFolder();
        const QString source = folder + str("/long.flac");
        QVERIFY(tagged(source, {str("title=") + QString::fromUtf8("é").repeated(150)}));
        const CliOutcome outcome =
            run({str("convert"), str("-f"), str("mp3"), str("-q"), str("--name"), str("{title}"), source});
        QVERIFY2(outcome.exitCode == 0, outcome.err.constData());
        // "é" takes two bytes in UTF-8, so the title is 300 bytes long. With a limit of 255 bytes
        // a name and 4 for ".mp3", 251 are left: 125 letters fill 250, and a 126th would need 252.
        QCOMPARE(filesUnder(folder),
                 (QStringList{str("long.flac"), QString::fromUtf8("é").repeated(125) + str(".mp3")}));
    }

    void badPatternIsUsageError_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("unknown field") << str("{composer}");
        // Climbing is refused when it stands in the pattern itself, whereas in a tag's value it is
        // only rewritten.
        QTest::newRow("climbing") << str("../{title}");
        QTest::newRow("absolute") << str("/tmp/{title}");
    }
    void badPatternIsUsageError()
    {
        QFETCH(QString, pattern);
        // x.wav is never created; the expected error is about the pattern, not the missing input.
        const CliOutcome outcome = run({str("convert"), str("-f"), str("mp3"), str("--name"), pattern, str("x.wav")});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY(outcome.out.isEmpty());
        // The message must quote the pattern as given; the reason after the colon is left open.
        QVERIFY2(outcome.err.startsWith("pelorin-cli: --name " + pattern.toUtf8() + ": "), outcome.err.constData());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCliNames)
#include "tst_clinames.moc"
