// Part-file names and the journals that let a later start delete what a crashed run left.
#include "model/PartFileJournal.h"

#include "TestFiles.h"
#include "TestHelpers.h"

#include "model/FileIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

namespace {

// Gives one journal line: a compact JSON array of kind and path, closed by a newline. For "+" and
// /m/a.mp3 that is ["+","/m/a.mp3"], so several events can simply be joined with +.
QByteArray journalEvent(const char *kind, const QString &path)
{
    return QJsonDocument(QJsonArray{QString::fromLatin1(kind), path}).toJson(QJsonDocument::Compact) + '\n';
}

// Makes the missing folders first, so a test can name a path in a folder that does not exist yet.
// The file is closed when the helper returns, so its bytes are on the disk before the next step
// reads them.
void writeFile(const QString &path, const QByteArray &bytes = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every journal's text in `folder`, one after the other.
QByteArray journalsIn(const QString &folder)
{
    // Reading all the .json files together lets a test ask whether a path is still listed without
    // knowing which journal holds it. A missing folder gives empty text.
    QByteArray all;
    for (const QString &name : QDir(folder).entryList({str("*.json")}, QDir::Files))
        all += contents(QDir(folder).filePath(name));
    return all;
}

// The id of a process that has ended: what a journal's name meant in the namespace of a run
// that is gone, or of one that runs where this process cannot see it.
QString endedProcessId()
{
    // The shell prints its own id and exits. Waiting for its end matters: until then the id would
    // still belong to a live process.
    QProcess shell;
    shell.start(str("sh"), {str("-c"), str("echo $$")});
    if (!shell.waitForFinished(10000))
        return str("999999");
    return QString::fromLatin1(shell.readAllStandardOutput().trimmed());
}

// A file's identity as the journal writes it: decimal texts, the device and inode with
// `withNode`.
QJsonObject identityOf(const QString &path, bool withNode = true)
{
    struct stat status
    {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    QJsonObject identity{
        {str("size"), QString::number(status.st_size)},
        {str("mtime"), QString::number(qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec)}};
    if (withNode) {
        identity.insert(str("dev"), QString::number(status.st_dev));
        identity.insert(str("ino"), QString::number(status.st_ino));
    }
    return identity;
}

QByteArray journalLine(const QJsonArray &event)
{
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

class TestPartFileJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void partNameFitsAnyFileSystem_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("expectedName"); // empty: only the limits are checked
        QTest::newRow("short name") << str("song") << str(".song.pelorin-part-0123456789ab.mp3");
        // The part name adds 31 bytes to the stem: the leading dot and the 30 of
        // ".pelorin-part-0123456789ab.mp3". With 236 that makes 267, over the limit of 255, so the
        // stem has to shrink to 224.
        QTest::newRow("240-byte name") << QString(236, QLatin1Char('a')) << QString();
        // This character takes three bytes in UTF-8, so 80 of them are 240 bytes although the
        // string has 80 characters. A limit counted in characters would let this name through too
        // long.
        QTest::newRow("80 CJK characters") << QString(80, QChar(0x97F3)) << QString();
        // Four-byte characters: a cut in the middle of one would leave invalid UTF-8.
        QTest::newRow("emoji up to the limit")
            << QString::fromUcs4(std::u32string(62, U'\U0001F3B5').data(), 62) << QString();
        QTest::newRow("dots in the stem") << str("a.b.c") << str(".a.b.c.pelorin-part-0123456789ab.mp3");
    }
    void partNameFitsAnyFileSystem()
    {
        QFETCH(QString, stem);
        QFETCH(QString, expectedName);
        const QString output = str("/music/") + stem + str(".mp3");
        const QString part = PartFileJournal::partPathFor(output, str("0123456789ab"));
        const QString name = QFileInfo(part).fileName();
        QCOMPARE(QFileInfo(part).path(), str("/music"));
        if (!expectedName.isEmpty())
            QCOMPARE(name, expectedName);
        const QByteArray bytes = QFile::encodeName(name);
        QVERIFY2(bytes.size() <= 255, qPrintable(QString::number(bytes.size())));
        // Decoding turns a broken sequence into the replacement character, which encodes to other
        // bytes. The round trip therefore matches only if no character was cut.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes); // whole characters only
        QVERIFY(!name.contains(QChar::ReplacementCharacter));
        QVERIFY(PartFileJournal::isPartFileName(name));
        // The stem is the output's, shortened only as much as needed.
        const QString tail = str(".pelorin-part-0123456789ab.mp3");
        QVERIFY(name.endsWith(tail));
        // Takes what lies between the leading dot and the tail: for ".song" plus the 30-character
        // tail, 35 - 30 - 1 = 4 characters, "song".
        const QString kept = name.mid(1, name.size() - tail.size() - 1);
        QVERIFY(stem.startsWith(kept));
        // A character takes at most four bytes. A shortened name of 251 bytes or fewer would still
        // have had room for one more, so it was cut too far.
        QVERIFY(kept.size() == stem.size() || bytes.size() > 251);
    }

    void messagesNameTheOutput_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full path") << str("/m/.a.pelorin-part-0123456789ab.mp3: Read-only file system")
                                   << str("/m/a.mp3: Read-only file system");
        // A bare file name is replaced by the output's bare name, not by its full path, so the
        // sentence keeps its form.
        QTest::newRow("file name alone") << str("Could not open .a.pelorin-part-0123456789ab.mp3 \u2014 No space")
                                         << str("Could not open a.mp3 \u2014 No space");
        // Text that names no part file must come back unchanged.
        QTest::newRow("nothing named") << str("Invalid argument") << str("Invalid argument");
    }
    void messagesNameTheOutput()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(PartFileJournal::namingOutput(message, str("/m/.a.pelorin-part-0123456789ab.mp3"), str("/m/a.mp3")),
                 expected);
    }

    // The journal file appears with the first part file added and goes with the last one removed.
    // While nothing is listed, path() is empty.
    void journalLivesWhilePartFilesAreInFlight()
    {
        QTemporaryDir home;
        const QString journals = home.filePath(str("journal"));
        const QString part = home.filePath(str(".a.pelorin-part-0123456789ab.mp3"));
        PartFileJournal journal(journals);
        QVERIFY(journal.path().isEmpty());
        journal.add(part);
        const QString first = journal.path();
        QVERIFY(QFileInfo(first).isFile());
        QVERIFY(contents(first).contains(QFile::encodeName(part)));
        // Named at random, not after the process: a relaunch with the same id is someone else.
        QVERIFY(!QFileInfo(first).completeBaseName().contains(QString::number(QCoreApplication::applicationPid())));
        journal.remove(part);
        QVERIFY(journal.path().isEmpty());
        // Hidden files are listed too, so a leftover whose name begins with a dot would also fail
        // the test.
        QCOMPARE(QDir(journals).entryList(QDir::Files | QDir::Hidden), QStringList());
        journal.add(part);
        // The same object gets a new name for its next journal; the old one is not used again.
        QVERIFY(journal.path() != first);
    }

    void recoveryTakesOnlyJournalsNobodyHolds_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("recovered");
        QTest::newRow("journal of a run that ended") << str("none") << true;
        // The name alone must not protect a journal: this one carries a live process's id, but
        // nobody holds a lock on it.
        QTest::newRow("journal named after this process's own id") << str("same id") << true;
        QTest::newRow("journal locked by another live process") << str("child") << false;
        QTest::newRow("journal of another model in this process") << str("journal") << false;
    }
    void recoveryTakesOnlyJournalsNobodyHolds()
    {
        QFETCH(QString, holder);
        QFETCH(bool, recovered);
        QTemporaryDir home;
        const QString journals = home.filePath(str("journal"));
        const QString part = home.filePath(str("out/.a.pelorin-part-0123456789ab.mp3"));
        writeFile(part, "partial");

        // Has no journal of its own until add() is called, so in the other rows it changes
        // nothing. It is declared out here to stay alive, and keep its hold, while the recovery
        // below runs.
        PartFileJournal running(journals);
        QProcess child;
        QString journalPath;
        if (holder == str("journal")) {
            running.add(part);
            journalPath = running.path();
        } else {
            // The row with the child process also uses an ended id. Its name says the run is gone,
            // so the lock is the one thing that can save it.
            const QString name =
                holder == str("same id") ? QString::number(QCoreApplication::applicationPid()) : endedProcessId();
            journalPath = QDir(journals).filePath(name + str(".json"));
            writeFile(journalPath, journalEvent("+", part));
        }
        if (holder == str("child")) {
            // flock(1) takes the same kind of lock and holds it while its command runs.
            child.start(str("flock"),
                        {str("--exclusive"), journalPath, str("sh"), str("-c"), str("echo locked; exec cat")});
            QVERIFY(child.waitForStarted());
            QSignalSpy ready(&child, &QProcess::readyReadStandardOutput);
            // The word is printed by the command that flock starts after it has the lock, so
            // reading it proves the lock is held. Going on earlier would let the recovery win the
            // race.
            QVERIFY(ready.wait(10000));
            QCOMPARE(child.readAllStandardOutput(), QByteArray("locked\n"));
        }

        PartFileJournal starting(journals);
        const QStringList deleted = starting.recoverAbandoned();

        QCOMPARE(deleted, recovered ? QStringList{part} : QStringList());
        QCOMPARE(QFileInfo::exists(part), !recovered);
        // The journal shares the fate of its part file: both go, or both are left alone.
        QCOMPARE(QFileInfo::exists(journalPath), !recovered);
        if (child.state() != QProcess::NotRunning) {
            // cat ends when its input closes, and the lock is released with it.
            child.closeWriteChannel();
            QVERIFY(child.waitForFinished(10000));
        }
    }

    // A part file on a drive that is not attached stays listed until a start finds its folder.
    void entryOfAMissingFolderWaitsForItsDrive()
    {
        QTemporaryDir home;
        const QString journals = home.filePath(str("journal"));
        const QString drive = home.filePath(str("drive"));
        const QString away = drive + str("/album/.a.pelorin-part-0123456789ab.mp3");
        const QString here = home.filePath(str(".b.pelorin-part-0123456789ab.mp3"));
        writeFile(here, "partial");
        // One journal lists both files, so the recovery has to deal with its entries one by one:
        // delete the reachable file, keep the entry whose folder is missing.
        writeFile(QDir(journals).filePath(endedProcessId() + str(".json")),
                  journalEvent("+", away) + journalEvent("+", here));

        // The unnamed journal stands for one start of the program and is destroyed at the end of
        // the statement, so the next one finds nobody holding what it left.
        QCOMPARE(PartFileJournal(journals).recoverAbandoned(), QStringList{here});
        QVERIFY(!QFileInfo::exists(here));
        QVERIFY(journalsIn(journals).contains(QFile::encodeName(away)));
        QVERIFY(!journalsIn(journals).contains(QFile::encodeName(here)));

        // Still away at the next start: still listed.
        QCOMPARE(PartFileJournal(journals).recoverAbandoned(), QStringList());
        QVERIFY(journalsIn(journals).contains(QFile::encodeName(away)));

        // Writing the file also creates drive/album, and it is the folder's presence that lets the
        // waiting entry be handled.
        writeFile(away, "partial"); // the drive is back
        QCOMPARE(PartFileJournal(journals).recoverAbandoned(), QStringList{away});
        QVERIFY(!QFileInfo::exists(away));
        QCOMPARE(QDir(journals).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A part file noted complete, killed on its way to its name: the next start gives it the
    // name over its own empty placeholder, or when free, else the next free one; a part file
    // changed since, or one never noted complete (an older journal's), is deleted. An empty
    // file at the name goes only while it is the placeholder noted.
    void finishedPartFileTakesItsNameAtTheNextStart_data()
    {
        QTest::addColumn<QString>("atName"); // none, placeholder, touched placeholder, user's file
        QTest::addColumn<bool>("notedComplete");
        QTest::addColumn<bool>("partChanged");
        QTest::addColumn<QStringList>("expectedFiles");
        QTest::addColumn<QString>("output"); // where the converted bytes are, if anywhere

        QTest::newRow("over its own placeholder")
            << str("placeholder") << true << false << strings({"song.mp3"}) << str("song.mp3");
        QTest::newRow("the name is free") << str("none") << true << false << strings({"song.mp3"}) << str("song.mp3");
        QTest::newRow("a file of the user's has the name")
            << str("user's file") << true << false << strings({"song (1).mp3", "song.mp3"}) << str("song (1).mp3");
        QTest::newRow("another program touched the placeholder")
            << str("touched placeholder") << true << false << strings({"song (1).mp3", "song.mp3"})
            << str("song (1).mp3");
        QTest::newRow("changed since it was noted") << str("placeholder") << true << true << QStringList() << QString();
        QTest::newRow("never noted complete (an older journal)")
            << str("none") << false << false << QStringList() << QString();
    }
    void finishedPartFileTakesItsNameAtTheNextStart()
    {
        QFETCH(QString, atName);
        QFETCH(bool, notedComplete);
        QFETCH(bool, partChanged);
        QFETCH(QStringList, expectedFiles);
        QFETCH(QString, output);

        QTemporaryDir home;
        const QString journals = home.filePath(str("journal"));
        const QString out = home.filePath(str("out"));
        const QString part = out + str("/.song.pelorin-part-0123456789ab.mp3");
        const QString name = out + str("/song.mp3");
        writeFile(part, "converted");
        QByteArray lines = journalLine({str("+"), part});
        if (notedComplete)
            lines += journalLine({str("complete"), part, name, identityOf(part)});
        if (atName.endsWith(str("placeholder"))) {
            writeFile(name);
            struct utimbuf stamp
            {
                946684800, 946684800
            };
            QCOMPARE(::utime(QFile::encodeName(name).constData(), &stamp), 0);
            lines += journalLine({str("placeholder"), part, identityOf(name, false)});
            lines += journalLine({str("placeholder"), part, identityOf(name)});
            if (atName.startsWith(str("touched")))
                QCOMPARE(::utime(QFile::encodeName(name).constData(), nullptr), 0);
        } else if (atName == str("user's file")) {
            writeFile(name, "the user's");
        }
        if (partChanged)
            writeFile(part, "converted, then changed");
        writeFile(QDir(journals).filePath(endedProcessId() + str(".json")), lines);

        PartFileJournal starting(journals);
        const QStringList deleted = starting.recoverAbandoned();

        QCOMPARE(deleted, output.isEmpty() ? QStringList{part} : QStringList());
        QCOMPARE(starting.recoveredOutputs(),
                 output.isEmpty() ? QStringList() : QStringList{out + QLatin1Char('/') + output});
        QStringList files = filesUnder(out);
        if (atName == str("touched placeholder") || atName == str("user's file"))
            QCOMPARE(contents(name), atName == str("user's file") ? QByteArray("the user's") : QByteArray());
        if (!notedComplete && atName == str("none"))
            QVERIFY(!QFileInfo::exists(name));
        QCOMPARE(files, expectedFiles);
        if (!output.isEmpty())
            QCOMPARE(contents(out + QLatin1Char('/') + output), QByteArray("converted"));
        QCOMPARE(QDir(journals).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The folders a dead run made go when empty, the deepest first; one holding anything, one
    // made again by someone else since (another inode), and one the run no longer counted as
    // its own stay.
    void emptyFoldersOfADeadRunGo()
    {
        QTemporaryDir home;
        const QString journals = home.filePath(str("journal"));
        const QString out = home.filePath(str("out"));
        for (const char *folder : {"made", "made/deeper", "holds", "again", "done"})
            QVERIFY(QDir().mkpath(out + QLatin1Char('/') + QLatin1String(folder)));
        QByteArray lines;
        for (const char *folder : {"made", "made/deeper", "holds", "again", "done"})
            lines += journalLine({str("folder"), out + QLatin1Char('/') + QLatin1String(folder),
                                  identityOf(out + QLatin1Char('/') + QLatin1String(folder))});
        lines += journalLine({str("folder done"), out + str("/done")});
        writeFile(out + str("/holds/notes.txt"), "mine");
        // Moved away and made again: the identity noted is another folder's now (the moved one
        // keeps its inode, so the new one cannot get it).
        QVERIFY(QDir(out).rename(str("again"), str("moved")));
        QVERIFY(QDir().mkpath(out + str("/again")));
        writeFile(QDir(journals).filePath(endedProcessId() + str(".json")), lines);

        QCOMPARE(PartFileJournal(journals).recoverAbandoned(), QStringList());
        QStringList left = QDir(out).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(left, strings({"again", "done", "holds", "moved"}));
        QCOMPARE(QDir(journals).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A folder alone keeps the journal, as a crash would leave it empty; once the run no longer
    // counts it the journal goes.
    void aFolderKeepsTheJournal()
    {
        QTemporaryDir home;
        const QString journals = home.filePath(str("journal"));
        const QString folder = home.filePath(str("out"));
        QVERIFY(QDir().mkpath(folder));
        PartFileJournal journal(journals);
        journal.addFolder(folder, *FileIdentity::at(folder));
        QVERIFY(QFileInfo(journal.path()).isFile());
        QVERIFY(contents(journal.path()).contains(QFile::encodeName(folder)));
        journal.removeFolder(folder);
        QVERIFY(journal.path().isEmpty());
        QCOMPARE(QDir(journals).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPartFileJournal)
#include "tst_partfilejournal.moc"
