#include "media/MediaScanner.h"

#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestMediaScanner : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString touch(const QString &relative)
    {
        const QString path = m_dir.filePath(relative);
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
    // Paths of the result relative to the temporary folder, with "<-base" for files from a folder.
    QStringList describe(const QList<ScannedFile> &files)
    {
        QStringList lines;
        const QDir root(m_dir.path());
        for (const ScannedFile &file : files) {
            QString line = root.relativeFilePath(file.url.toLocalFile());
            if (file.baseFolder)
                line += QStringLiteral(" <- ") + root.relativeFilePath(file.baseFolder->toLocalFile());
            lines << line;
        }
        return lines;
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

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
        QTest::newRow("dot in folder only") << str("/music.d/README") << false;
        QTest::newRow("spaces, quotes and a dash") << str("-a \"b\" 'c'.flac") << true;
    }
    void mediaFileTest()
    {
        QFETCH(QString, name);
        QFETCH(bool, media);
        QCOMPARE(MediaScanner::isMediaFile(name), media);
    }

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
        QVERIFY(QFile::link(m_dir.filePath(str("F/keep.wav")), m_dir.filePath(str("F/link.wav"))));
        QVERIFY(QFile::link(m_dir.filePath(str("F/Concert.mov")), m_dir.filePath(str("F/linked-folder"))));
        QCOMPARE(::mkfifo(qPrintable(m_dir.filePath(str("F/pipe.wav"))), 0600), 0);
        folder(str("F/empty"));
        QCOMPARE(describe(MediaScanner::collect({url(str("F"))})),
                 strings({"F/Concert.mov/song.mp3 <- F", "F/keep.wav <- F"}));
    }

    void hiddenFileGivenDirectlyIsAccepted()
    {
        touch(str("F/.take1.wav"));
        QCOMPARE(describe(MediaScanner::collect({url(str("F/.take1.wav"))})), strings({"F/.take1.wav"}));
    }

    void folderNamedLikeMediaGivenDirectlyIsWalked()
    {
        touch(str("Concert.mov/a.mp3"));
        QCOMPARE(describe(MediaScanner::collect({url(str("Concert.mov"))})),
                 strings({"Concert.mov/a.mp3 <- Concert.mov"}));
    }

    void unreadableSubfolderIsPassedOver()
    {
        if (::geteuid() == 0)
            QSKIP("root reads every folder");
        touch(str("F/ok.wav"));
        touch(str("F/locked/secret.wav"));
        QFile::setPermissions(m_dir.filePath(str("F/locked")), QFile::Permissions());
        QCOMPARE(describe(MediaScanner::collect({url(str("F"))})), strings({"F/ok.wav <- F"}));
        QFile::setPermissions(m_dir.filePath(str("F/locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void awkwardNamesArrivePathIntact()
    {
        const QString newline = touch(str("F/line\nbreak.wav"));
        const QString dash = touch(str("F/-dash 'q' \"d\".mp3"));
        // A name that is not valid UTF-8 cannot be carried by a path text and reopened: left out.
        const QByteArray latin1 = QFile::encodeName(m_dir.filePath(str("F"))) + "/caf\xe9.wav";
        const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        const QList<ScannedFile> files = MediaScanner::collect({url(str("F"))});
        ::unlink(latin1.constData());
        QCOMPARE(files.size(), 2);
        for (const ScannedFile &file : files)
            QVERIFY(QFile::exists(file.url.toLocalFile()));
        Q_UNUSED(newline);
        Q_UNUSED(dash);
    }

    void emptyInputAndEmptyFolderGiveNothing()
    {
        folder(str("empty"));
        touch(str("text/notes.txt"));
        QVERIFY(MediaScanner::collect({}).isEmpty());
        QVERIFY(MediaScanner::collect({url(str("empty")), url(str("text"))}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMediaScanner)
#include "tst_mediascanner.moc"
