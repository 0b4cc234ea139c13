/*
 * Checks Posix::removeTree on real folders in a temporary directory: that it takes away a file, a
 * link or a whole tree, leaves the targets of links alone, and reports what it could not remove.
 * init runs before each case and data row and lays out the user's folder; the case then builds a
 * tree beside it, has it removed and looks at what is left of both. The temporary directory is
 * shared, so a case counts on the tree of the one before it being gone.
 */
#include "base/FileDescriptor.h"
#include "base/RemoveTree.h"
#include "base/SystemError.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

// A failed check in this helper records the failure and returns from the helper alone; the calling
// case goes on. A parent folder that could not be made shows up as a failed open.
void writeFile(const QString &path, const QByteArray &content = "kept")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

void link(const QString &target, const QString &path)
{
    QVERIFY2(QFile::link(target, path), qPrintable(path));
}

// Whether `path` names something, a dangling link included.
bool present(const QString &path)
{
    // lstat looks at the link itself. QFile::exists would follow it and report a dangling link as
    // absent, so a link left behind would pass for removed.
    struct stat status
    {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// A chain of folders under `root` whose full path is longer than PATH_MAX, made from folder to
// folder as no path call could. Returns the depth.
int makeDeepTree(const QString &root)
{
    const QByteArray name(200, 'd');
    FileDescriptor folder(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int depth = 0;
    // Each level adds 201 bytes, 200 for the name and one for the slash. With a PATH_MAX of 4096
    // the loop goes on while depth * 201 <= 8192, so it stops at depth 41, 8241 bytes below
    // `root`.
    while (depth * (name.size() + 1) <= 2 * PATH_MAX) {
        if (::mkdirat(folder.get(), name.constData(), 0700) != 0)
            return -1;
        // The child is opened relative to its parent before the assignment replaces the parent's
        // descriptor, so the kernel is never handed more than one name at a time.
        folder = FileDescriptor(::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isValid())
            return -1;
        ++depth;
    }
    const FileDescriptor file(::openat(folder.get(), "bottom.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    return file.isValid() ? depth : -1;
}

// Root writes through permission bits; the immutable flag stops it too, where the file system
// has one. Restored when the returned guard goes.
bool makeUnwritable(const QString &folder, bool on)
{
    if (::geteuid() != 0)
        return ::chmod(QFile::encodeName(folder).constData(), on ? 0555 : 0755) == 0;
    const FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    if (!fd.isValid() || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0)
        return false;
    // The flags read above are written back with one bit changed, so the folder's other flags stay
    // as they were.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ::ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
}

// The failure's description, for a check's message (which is built whether the check passes or not).
QByteArray failureOf(const std::expected<void, Posix::TreeRemovalError> &result)
{
    // error() may be called only on a failed result, hence the test first.
    return result ? QByteArray() : result.error().description().toLocal8Bit();
}

} // namespace

class tst_RemoveTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_home.isValid());
        m_root = m_home.filePath(QStringLiteral("tree"));
        m_user = m_home.filePath(QStringLiteral("Documents"));
        writeFile(m_user + QStringLiteral("/thesis/chapter1.txt"));
        writeFile(m_user + QStringLiteral("/notes.txt"));
    }

    // Every case removes what it is given and leaves the user's folder, which links point at,
    // as it was.
    void removesWithoutFollowingLinks_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("plain tree") << QStringLiteral("plain");
        QTest::newRow("the root is a link to a folder") << QStringLiteral("root link");
        // A trailing slash makes path calls go through the link to the folder behind it, so this
        // row needs the slash dealt with before anything is opened or removed.
        QTest::newRow("the root, with a trailing slash, is a link") << QStringLiteral("root link slash");
        QTest::newRow("the root is a link to a file") << QStringLiteral("root file link");
        QTest::newRow("a link inside to a folder") << QStringLiteral("inner link");
        QTest::newRow("a link deeper inside to a file") << QStringLiteral("deep file link");
        QTest::newRow("a dangling link inside") << QStringLiteral("dangling");
        QTest::newRow("a file as the root") << QStringLiteral("file");
        // Removing what does not exist counts as success.
        QTest::newRow("nothing there") << QStringLiteral("missing");
    }
    void removesWithoutFollowingLinks()
    {
        QFETCH(QString, layout);
        QString given = m_root;
        if (layout == u"root link" || layout == u"root link slash") {
            link(m_user, m_root);
            if (layout == u"root link slash")
                given += u'/';
        } else if (layout == u"root file link") {
            link(m_user + QStringLiteral("/notes.txt"), m_root);
        } else if (layout == u"file") {
            writeFile(m_root);
        } else if (layout != u"missing") {
            writeFile(m_root + QStringLiteral("/a/b/c.txt"));
            writeFile(m_root + QStringLiteral("/.hidden"));
            if (layout == u"inner link")
                link(m_user, m_root + QStringLiteral("/a/Documents"));
            if (layout == u"deep file link")
                link(m_user + QStringLiteral("/thesis/chapter1.txt"), m_root + QStringLiteral("/a/b/chapter"));
            if (layout == u"dangling")
                link(m_home.filePath(QStringLiteral("nowhere")), m_root + QStringLiteral("/a/gone"));
        }

        const auto removed = Posix::removeTree(given);
        QVERIFY2(removed.has_value(), failureOf(removed).constData());
        // Asked with m_root, not `given`: a trailing slash would make lstat follow a link that was
        // still there.
        QVERIFY(!present(m_root));
        QCOMPARE(QDir(m_user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("notes.txt"), QStringLiteral("thesis")}));
        QVERIFY(QFile::exists(m_user + QStringLiteral("/thesis/chapter1.txt")));
    }

    void removesATreeDeeperThanPathMax()
    {
        QVERIFY(QDir().mkpath(m_root));
        const int depth = makeDeepTree(m_root);
        QVERIFY(depth > 0);
        const auto removed = Posix::removeTree(m_root);
        QVERIFY2(removed.has_value(), failureOf(removed).constData());
        QVERIFY(!present(m_root));
    }

    // What can go goes; what cannot is named, with the reason.
    void saysWhatStayedAndWhy()
    {
        const QString locked = m_root + QStringLiteral("/locked");
        writeFile(locked + QStringLiteral("/kept.txt"));
        writeFile(m_root + QStringLiteral("/other/gone.txt"));
        if (!makeUnwritable(locked, true))
            QSKIP("the file system has no immutable flag, and root ignores permissions");
        // Runs on every way out, a failed check included. Without it the temporary directory could
        // not delete the locked folder at the end.
        const auto restore = qScopeGuard([&] { makeUnwritable(locked, false); });

        const auto removed = Posix::removeTree(m_root);
        QVERIFY(!removed);
        // Removing a file needs write access to its folder. A folder without write permission
        // gives EACCES; the immutable flag, used for root, gives EPERM.
        const int expected = ::geteuid() == 0 ? EPERM : EACCES;
        QCOMPARE(removed.error().error, expected);
        // The path is that of the file that would not go, not of the folders above it, which stay
        // merely because they are not empty.
        QCOMPARE(removed.error().path, locked + QStringLiteral("/kept.txt"));
        QCOMPARE(removed.error().description(), locked + QStringLiteral("/kept.txt: ") + Posix::systemError(expected));
        QVERIFY(QFile::exists(locked + QStringLiteral("/kept.txt")));
        QVERIFY(!present(m_root + QStringLiteral("/other")));
    }

private:
    QTemporaryDir m_home;
    QString m_root;
    QString m_user;
};

QTEST_GUILESS_MAIN(tst_RemoveTree)
#include "tst_RemoveTree.moc"
