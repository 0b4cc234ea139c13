/*
 * Runs the media scanner on real files and folders and checks which entries come back, in what
 * order and with which problem. Most tests build a small tree below one shared temporary folder,
 * hand URLs into it to collect(), and compare the result as short text lines that hold path, base
 * folder and problem together. The tree is emptied before each test and each data row, so a case
 * relies only on what it creates itself. Names that are not valid UTF-8 take a separate route
 * through raw bytes and POSIX calls, for creating as well as for removing them.
 */
#include "media/MediaScanner.h"
#include "media/RawPath.h"

#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test finds the tests through the private slots and takes the rows for a slot from the one
// with the same name plus "_data", so both names must change together.
class TestMediaScanner : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the absolute path, while url() and describe() work with the relative one. The file
    // stays empty, so these tests depend on names, types and permissions, not on contents.
    QString touch(const QString &relative)
    {
        const QString path = m_dir.filePath(relative);
        // Opening a file for writing does not create missing folders, so "Album/Live/b.mp3" needs
        // its parents made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(path));
        return path;
    }
    QString folder(const QString &relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(path);
        return path;
    }
    QUrl url(const QString &relative) { return QUrl::fromLocalFile(m_dir.filePath(relative)); }
    // Paths of the result relative to the temporary folder, with "<-base" for files from a folder
    // and "!problem" for files that cannot be used.
    QStringList describe(const QList<ScannedFile> &files)
    {
        // One line per entry, in the order of the result, so comparing the lists checks order and
        // count too. A file found in a folder reads "F/a.wav <- F", one given directly just
        // "F/a.wav"; a problem adds " !" and the number of its enumerator.
        QStringList lines;
        const QDir root(m_dir.path());
        for (const ScannedFile &file : files) {
            QString line = root.relativeFilePath(file.url.toLocalFile());
            if (file.baseFolder)
                line += QStringLiteral(" <- ") + root.relativeFilePath(file.baseFolder->toLocalFile());
            if (file.problem)
                line += QStringLiteral(" !") + QString::number(int(*file.problem));
            lines << line;
        }
        return lines;
    }
    // Creates an empty file whose path below the temporary folder is `relative`, byte for byte.
    QByteArray touchRaw(const QByteArray &relative)
    {
        // The path is joined as bytes because a name such as "caf\xe9.wav" would not survive the
        // way through QString.
        const QByteArray path = QFile::encodeName(m_dir.path()) + '/' + relative;
        // mkdir() makes one level only, so the folder above the file's own must exist already. Its
        // result is not looked at: for the second file in "F" the folder is there and the call
        // just fails.
        const qsizetype slash = path.lastIndexOf('/');
        ::mkdir(path.left(slash).constData(), 0700);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0)
            qFatal("cannot create %s", path.constData());
        ::close(fd);
        return path;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        // removeRecursively() deletes the folder itself as well as its contents, so it has to be
        // made again under the same path, which m_dir keeps using.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // None of these files is created: the answer must come from the name alone.
    void mediaFileTest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("media");
        QTest::newRow("upper-case extension") << str("Song.MP3") << true;
        QTest::newRow("mixed-case video extension") << str("clip.MoV") << true;
        QTest::newRow("no extension") << str("README") << false;
        QTest::newRow("text file") << str("notes.txt") << false;
        QTest::newRow("unknown extension") << str("abc.xyz") << false;
        QTest::newRow("hidden name, media extension") << str(".take1.wav") << true;
        QTest::newRow("registry knows it as audio") << str("ring.mid") << true;
        QTest::newRow("registry knows it as video") << str("clip.mng") << true;
        // The extension belongs to the last path component. Cutting at the last dot of the whole
        // text would give "d/README" here.
        QTest::newRow("dot in folder only") << str("/music.d/README") << false;
        QTest::newRow("spaces, quotes and a dash") << str("-a \"b\" 'c'.flac") << true;
        // Playlists are no media by name, yet collect() does not drop them as it drops notes.txt:
        // it lists them with ScanProblem::playlist, as the rows further down show.
        QTest::newRow("playlist m3u") << str("list.m3u") << false;
        QTest::newRow("playlist m3u8") << str("stream.M3U8") << false;
        QTest::newRow("playlist pls") << str("radio.pls") << false;
        QTest::newRow("playlist asx") << str("show.asx") << false;
        QTest::newRow("playlist wax") << str("show.wax") << false;
        QTest::newRow("playlist wvx") << str("show.wvx") << false;
        QTest::newRow("disc playlist mpls") << str("00001.mpls") << false;
    }
    void mediaFileTest()
    {
        QFETCH(QString, name);
        QFETCH(bool, media);
        QCOMPARE(MediaScanner::isMediaFile(name), media);
    }

    // Three rules show in one list. Numbers compare by value, so 9 comes before 10; case is
    // ignored, so "track 1" comes before "Track 9"; and whole paths are compared, so "Live/b.mp3"
    // falls between "a.mp3" and "track 1.flac" instead of forming a group before or after the
    // loose files. The cover image is left out.
    void foldersAreSortedNaturallyByWholePath()
    {
        touch(str("Album/Track 10.flac"));
        touch(str("Album/Track 9.flac"));
        touch(str("Album/track 1.flac"));
        touch(str("Album/z.mp3"));
        touch(str("Album/Live/b.mp3"));
        touch(str("Album/a.mp3"));
        touch(str("Album/cover.jpg"));
        QCOMPARE(describe(MediaScanner::collect({url(str("Album"))})),
                 strings({"Album/a.mp3 <- Album", "Album/Live/b.mp3 <- Album", "Album/track 1.flac <- Album",
                          "Album/Track 9.flac <- Album", "Album/Track 10.flac <- Album", "Album/z.mp3 <- Album"}));
    }

    void givenOrderIsKeptAndFoldersExpandInPlace()
    {
        touch(str("A/2.wav"));
        touch(str("A/1.wav"));
        touch(str("B/x.ogg"));
        touch(str("loose.mp3"));
        // Sorting happens within a folder only, never across the given items. The missing gone.mp3
        // leaves no entry at all, and A/1.wav appears twice because duplicates are kept: once
        // through its folder and once, without a base folder, as given by itself.
        const QList<ScannedFile> files = MediaScanner::collect(
            {url(str("A")), url(str("loose.mp3")), url(str("gone.mp3")), url(str("B")), url(str("A/1.wav"))});
        QCOMPARE(describe(files), strings({"A/1.wav <- A", "A/2.wav <- A", "loose.mp3", "B/x.ogg <- B", "A/1.wav"}));
        // The folder is kept exactly as given.
        QCOMPARE(files.first().baseFolder, url(str("A")));
    }

    void skippedInsideFolders()
    {
        touch(str("F/keep.wav"));
        touch(str("F/.hidden.wav"));
        touch(str("F/.hidden-folder/inside.wav"));
        touch(str("F/Tool.app/Contents/Resources/sound.wav"));
        touch(str("F/Thing.bundle/x.mp3"));
        touch(str("F/Concert.mov/song.mp3")); // a folder named like a video is a folder
        // Were links followed, keep.wav would come back a second time as F/link.wav, and song.mp3
        // as F/linked-folder/song.mp3.
        QVERIFY(QFile::link(m_dir.filePath(str("F/keep.wav")), m_dir.filePath(str("F/link.wav"))));
        QVERIFY(QFile::link(m_dir.filePath(str("F/Concert.mov")), m_dir.filePath(str("F/linked-folder"))));
        folder(str("F/empty"));
        QCOMPARE(describe(MediaScanner::collect({url(str("F"))})),
                 strings({"F/Concert.mov/song.mp3 <- F", "F/keep.wav <- F"}));
    }

    // The rule against hidden names holds for what a folder walk finds, not for what is named
    // explicitly.
    void hiddenFileGivenDirectlyIsAccepted()
    {
        touch(str("F/.take1.wav"));
        QCOMPARE(describe(MediaScanner::collect({url(str("F/.take1.wav"))})), strings({"F/.take1.wav"}));
    }

    // Only a file on this machine is ever read, and always by the path the user meant; an address
    // of another machine or of another kind is listed with its problem, to be reported by name.
    void fileUrlsNameThisMachineOnly_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("local");
        QTest::newRow("no host") << QStringLiteral("file://") << true;
        QTest::newRow("localhost") << QStringLiteral("file://localhost") << true;
        QTest::newRow("another machine") << QStringLiteral("file://server") << false;
        QTest::newRow("a share's address") << QStringLiteral("sftp://server") << false;
        QTest::newRow("a web address") << QStringLiteral("https://example.org") << false;
    }
    void fileUrlsNameThisMachineOnly()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, local);
        const QString path = touch(str("a.wav"));
        const QUrl given(prefix + path);
        const QList<ScannedFile> files = MediaScanner::collect({given});
        QCOMPARE(files.size(), 1);
        // For a local address the plain path must come back, with or without a host in the input.
        // For the others the URL must be unchanged, even though a file exists at that same path on
        // this machine.
        if (local) {
            QCOMPARE(files.first().url.toLocalFile(), path);
            QCOMPARE(files.first().problem, std::nullopt);
        } else {
            QCOMPARE(files.first().url, given);
            QCOMPARE(files.first().problem, ScanProblem::notLocalFile);
            QVERIFY(!failsAsItem(ScanProblem::notLocalFile, true));
        }
    }

    void leadingDoubleSlashIsNoHost()
    {
        const QString path = touch(str("F/a.wav"));
        // The two added slashes stand before the path's own, so "///tmp/x/F/a.wav" must come back
        // as "/tmp/x/F/a.wav", with no part of it taken for a host name.
        const QList<ScannedFile> files = MediaScanner::collect({RawPath::toUrl("//" + QFile::encodeName(path))});
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().url.toLocalFile(), path);
    }

    // What the item is on the disk decides, not its extension. The given folder then serves as
    // base folder, as with any other name.
    void folderNamedLikeMediaGivenDirectlyIsWalked()
    {
        touch(str("Concert.mov/a.mp3"));
        QCOMPARE(describe(MediaScanner::collect({url(str("Concert.mov"))})),
                 strings({"Concert.mov/a.mp3 <- Concert.mov"}));
    }

    // An unreadable subfolder or file is listed with its problem, to be named rather than
    // passed over in silence.
    void unreadableSubfolderIsListed()
    {
        // Permission bits do not stop root, so locked/ and sealed.wav would be read normally and
        // the expected problems would not arise.
        if (::geteuid() == 0)
            QSKIP("root reads every folder");
        touch(str("F/ok.wav"));
        touch(str("F/locked/secret.wav"));
        touch(str("F/sealed.wav"));
        QFile::setPermissions(m_dir.filePath(str("F/locked")), QFile::Permissions());
        QFile::setPermissions(m_dir.filePath(str("F/sealed.wav")), QFile::Permissions());
        const QList<ScannedFile> files = MediaScanner::collect({url(str("F"))});
        // The rights come back before the first check, because a failing QCOMPARE leaves the
        // function at once and init() could then not empty locked/ for the next test. The sealed
        // file needs no such step: deleting a file depends on the rights of its folder.
        QFile::setPermissions(m_dir.filePath(str("F/locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder stands for everything in it: secret.wav is not listed, since its name cannot
        // be learned. Entries with a problem are sorted in among the good ones.
        QCOMPARE(describe(files),
                 QStringList({str("F/locked <- F !") + QString::number(int(ScanProblem::unreadableFolder)),
                              str("F/ok.wav <- F"),
                              str("F/sealed.wav <- F !") + QString::number(int(ScanProblem::unreadableFile))}));
        // The first entry is F/locked. Its text is made from the problem together with the system
        // error kept in the entry.
        QCOMPARE(errorDescription(*files.first().problem, files.first().systemError), str("Permission denied"));
    }

    // Where the outputs go is never searched: a destination inside the given folder is passed
    // over in silence, also when reached through another path; the destination given as the
    // folder itself is listed with its problem.
    void destinationIsNotSearched()
    {
        touch(str("F/a.wav"));
        touch(str("F/out/a.wav"));
        touch(str("F/out/F/a.wav"));
        // The link gives the destination a second path, so comparing path text alone would not
        // recognise F/out and would list its files.
        QVERIFY(QFile::link(m_dir.filePath(str("F/out")), m_dir.filePath(str("elsewhere"))));
        QCOMPARE(describe(MediaScanner::collect({url(str("F"))}, {url(str("F/out"))})), strings({"F/a.wav <- F"}));
        QCOMPARE(describe(MediaScanner::collect({url(str("F"))}, {url(str("elsewhere"))})), strings({"F/a.wav <- F"}));
        // The trailing slash makes the two URLs differ as text while they mean the same folder.
        // The entry names that folder both as item and as base folder.
        QCOMPARE(describe(MediaScanner::collect({url(str("F/out"))}, {url(str("F/out/"))})),
                 QStringList{str("F/out <- F/out !") + QString::number(int(ScanProblem::destinationFolder))});
    }

    void awkwardNamesArrivePathIntact()
    {
        touch(str("F/line\nbreak.wav"));
        touch(str("F/-dash 'q' \"d\".mp3"));
        const QList<ScannedFile> files = MediaScanner::collect({url(str("F"))});
        QCOMPARE(files.size(), 2);
        for (const ScannedFile &file : files) {
            // A path cut at the line break or changed by quoting would not lead to an existing
            // file.
            QVERIFY(QFile::exists(file.url.toLocalFile()));
            QVERIFY(!file.problem);
        }
    }

    // Names that are not valid UTF-8 cannot travel as path text; such files are listed with
    // their problem and their URL still holds their exact bytes. A pipe would stall whoever
    // reads it, and a playlist is no media: both come with their problem, to be reported.
    void unusableFilesAreListedWithTheirProblem_data()
    {
        QTest::addColumn<QByteArrayList>("rawFiles"); // created byte for byte
        QTest::addColumn<QByteArrayList>("fifos");
        QTest::addColumn<QByteArrayList>("given"); // relative to the temporary folder
        QTest::addColumn<QStringList>("expected"); // as describe() writes them
        // The single byte \xe9 is no valid UTF-8 sequence, so text made from the name shows the
        // replacement character U+FFFD in its place.
        const QString bad = str("caf\uFFFD.wav");
        const QString badName = QString::number(int(ScanProblem::unreadableName));
        const QString badFolder = QString::number(int(ScanProblem::unreadableFolderName));
        const QString notRegular = QString::number(int(ScanProblem::notRegularFile));
        const QString playlist = QString::number(int(ScanProblem::playlist));
        QTest::newRow("name not UTF-8 in a folder")
            << QByteArrayList{"F/caf\xe9.wav", "F/good.wav"} << QByteArrayList() << QByteArrayList{"F"}
            << QStringList{str("F/") + bad + str(" <- F !") + badName, str("F/good.wav <- F")};
        QTest::newRow("name not UTF-8 given directly")
            << QByteArrayList{"F/caf\xe9.wav"} << QByteArrayList() << QByteArrayList{"F/caf\xe9.wav"}
            << QStringList{str("F/") + bad + str(" !") + badName};
        // The file's own name is fine here; the folder above it carries the bad byte, hence the
        // different problem. In such literals the byte must be followed by a character that is no
        // hex digit, as "m" is, or the escape would swallow it.
        QTest::newRow("folder name not UTF-8 inside a given folder")
            << QByteArrayList{"F/d\xe9mos/take.wav"} << QByteArrayList() << QByteArrayList{"F"}
            << QStringList{str("F/d\uFFFDmos/take.wav <- F !") + badFolder};
        QTest::newRow("non-media name not UTF-8 is left out like any non-media file")
            << QByteArrayList{"F/caf\xe9.txt"} << QByteArrayList() << QByteArrayList{"F", "F/caf\xe9.txt"}
            << QStringList();
        QTest::newRow("pipe given directly")
            << QByteArrayList() << QByteArrayList{"pipe.wav"} << QByteArrayList{"pipe.wav"}
            << QStringList{str("pipe.wav !") + notRegular};
        QTest::newRow("pipe inside a folder") << QByteArrayList() << QByteArrayList{"F/pipe.wav"} << QByteArrayList{"F"}
                                              << QStringList{str("F/pipe.wav <- F !") + notRegular};
        QTest::newRow("pipe not named like media inside a folder is left out")
            << QByteArrayList() << QByteArrayList{"F/pipe"} << QByteArrayList{"F"} << QStringList();
        QTest::newRow("playlists in a folder and given directly")
            << QByteArrayList{"F/mix.m3u", "F/a.wav", "radio.PLS"} << QByteArrayList()
            << QByteArrayList{"F", "radio.PLS"}
            << QStringList{str("F/a.wav <- F"), str("F/mix.m3u <- F !") + playlist, str("radio.PLS !") + playlist};
    }
    void unusableFilesAreListedWithTheirProblem()
    {
        QFETCH(QByteArrayList, rawFiles);
        QFETCH(QByteArrayList, fifos);
        QFETCH(QByteArrayList, given);
        QFETCH(QStringList, expected);
        // touchRaw() creates only the innermost folder and mkfifo() none, so F must exist before
        // "F/d\xe9mos/take.wav" or "F/pipe.wav" can be made.
        folder(str("F"));
        // Declared before the guard that refers to it, so that it is still alive when the guard
        // runs, also after a check has failed.
        QList<QByteArray> created;
        // Qt cannot name these files to delete them with the folder: they go by their bytes.
        const auto cleanup = qScopeGuard([&created] {
            // Each file goes before its folder because rmdir() removes empty folders only; while
            // other files remain, the call fails without harm. For a file at the top it may even
            // take the temporary folder, which init() makes again.
            for (const QByteArray &path : std::as_const(created)) {
                ::unlink(path.constData());
                ::rmdir(path.left(path.lastIndexOf('/')).constData());
            }
        });
        for (const QByteArray &file : std::as_const(rawFiles))
            created << touchRaw(file);
        for (const QByteArray &fifo : std::as_const(fifos))
            QCOMPARE(::mkfifo((QFile::encodeName(m_dir.path()) + '/' + fifo).constData(), 0600), 0);
        QList<QUrl> urls;
        // Percent-encoding carries the exact bytes into the URL: "F/caf\xe9.wav" becomes
        // "F/caf%E9.wav". The slash is exempt so that the path keeps its structure.
        for (const QByteArray &path : std::as_const(given)) {
            const QByteArray bytes = QFile::encodeName(m_dir.path()) + '/' + path;
            urls << QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
        }

        const QList<ScannedFile> files = MediaScanner::collect(urls);
        QCOMPARE(describe(files), expected);
        // Every file listed can still be found by its URL's bytes.
        for (const ScannedFile &file : files) {
            struct stat info;
            // The way back from URL to bytes: the fully encoded path is plain ASCII, and decoding
            // "%E9" gives the byte \xe9 again. toLocalFile() would go through text and lose it.
            const QByteArray bytes = QByteArray::fromPercentEncoding(file.url.path(QUrl::FullyEncoded).toLatin1());
            // stat() looks a pipe up without opening it, so the pipe rows cannot block here.
            QVERIFY2(::stat(bytes.constData(), &info) == 0, bytes.constData());
        }
    }

    // No input, an empty folder and a folder without media all give an empty list, not an entry
    // with a problem.
    void emptyInputAndEmptyFolderGiveNothing()
    {
        folder(str("empty"));
        touch(str("text/notes.txt"));
        QVERIFY(MediaScanner::collect({}).isEmpty());
        QVERIFY(MediaScanner::collect({url(str("empty")), url(str("text"))}).isEmpty());
    }
};

// The main function it defines starts a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestMediaScanner)
#include "tst_mediascanner.moc"
