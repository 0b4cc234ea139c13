/*
 * Builds small application bundles in a temporary folder, seals them with an Ed25519 key and tries
 * changes that must make the check fail. makeBundle writes the entries; makeSealedBundle adds the
 * seal, which is a listing of those entries and a base64 signature over the listing, both kept in
 * Contents/_CodeSignature. Table rows carry a function that alters the bundle and, in most tables,
 * a piece of the expected error, so that a refusal for another reason does not count. One table of
 * unsafe entries is applied both before sealing and after it. The key pair lasts for the whole
 * run, while init gives each test or row a fresh folder.
 */
#include "core/BundleSeal.h"
#include "core/Ed25519.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using BundleChange = std::function<void(const QString &app)>;

namespace {

// Creates the parent folders first, so callers can name deep paths at once. An existing file is
// truncated in place and keeps its mode; an existing link is followed, so a test that replaces a
// link has to remove it first.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Gives an empty array both for an empty file and for one that cannot be opened; callers can't
// tell the two apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stores the target text exactly as given, without resolving it or asking whether it exists. A
// relative target counts from the folder that holds the link, not from the working directory.
bool link(const QByteArray &target, const QString &path)
{
    return ::symlink(target.constData(), QFile::encodeName(path).constData()) == 0;
}

// Sets exactly the given bits, since chmod, unlike file creation, is not narrowed by the umask.
// That is what makes modes such as 0666 come out as written.
bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Gives the same file a second name, so the link count becomes 2 under both names. Both paths must
// be on one file system, which holds inside the temporary folder.
bool hardLink(const QString &existing, const QString &path)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(path).constData()) == 0;
}

// Entries that no sealed bundle may hold, whether they are there before sealing or come after.
void addUnsafeEntryRows()
{
    // Column names and types must match the QFETCH lines of both tests that use these rows.
    QTest::addColumn<BundleChange>("change");
    QTest::addColumn<QString>("reason");
    // The row functions run after this function has returned, so they capture this helper by
    // value; a reference would dangle.
    const auto contents = [](const QString &app, const char *relative) {
        return app + QStringLiteral("/Contents/") + QString::fromUtf8(relative);
    };
    // 04755 is the 0755 that makeBundle gave the executable plus the set-uid bit, so nothing else
    // about the file changes.
    QTest::newRow("set-uid file") << BundleChange([=](const QString &app) {
        QVERIFY(setMode(contents(app, "MacOS/Pelorin"), 04755));
    }) << QStringLiteral("MacOS/Pelorin has the set-uid or set-gid bit");
    QTest::newRow("set-gid file") << BundleChange([=](const QString &app) {
        QVERIFY(setMode(contents(app, "Info.plist"), 02644));
    }) << QStringLiteral("Info.plist has the set-uid or set-gid bit");
    QTest::newRow("set-gid folder") << BundleChange([=](const QString &app) {
        QVERIFY(setMode(contents(app, "Resources/sub"), 02755));
    }) << QStringLiteral("Resources/sub has the set-uid or set-gid bit");
    // A listing line tells a plain file from an executable but holds no other mode bits. Going
    // from 0644 to 0666 leaves the line as it was, so this has to be refused by a look at the mode
    // itself.
    QTest::newRow("world-writable file") << BundleChange([=](const QString &app) {
        QVERIFY(setMode(contents(app, "Resources/a.txt"), 0666));
    }) << QStringLiteral("a.txt can be written by anyone");
    QTest::newRow("world-writable folder")
        << BundleChange([=](const QString &app) { QVERIFY(setMode(contents(app, "Resources/empty"), 0777)); })
        << QStringLiteral("Resources/empty can be written by anyone");
    // The bundle folder has no line of its own in the listing, which starts at Contents, and the
    // error names it in words instead of by path.
    QTest::newRow("world-writable bundle folder")
        << BundleChange([=](const QString &app) { QVERIFY(setMode(app, 0777)); })
        << QStringLiteral("The bundle folder can be written by anyone");
    // The second name lies beside the bundle in the temporary folder. The bundle's own entries and
    // contents stay the same, but the file could now be changed through a path outside it.
    QTest::newRow("hard link to a file outside") << BundleChange([=](const QString &app) {
        QVERIFY(hardLink(contents(app, "Resources/a.txt"), app + QStringLiteral("/../outside.txt")));
    }) << QStringLiteral("Resources/a.txt has another hard link");
    // Both names have a link count of 2, so the expected text leaves open which one is reported.
    // After sealing, the new name is also an unlisted file, yet the row still asks for the hard
    // link as the reason.
    QTest::newRow("hard link inside the bundle") << BundleChange([=](const QString &app) {
        QVERIFY(hardLink(contents(app, "Resources/a.txt"), contents(app, "Resources/sub/a-again.txt")));
    }) << QStringLiteral("has another hard link");
}

// Replaces the whole mode with 0755 or 0644, which also clears special bits and write access for
// others.
bool setExecutable(const QString &path, bool executable)
{
    return ::chmod(QFile::encodeName(path).constData(), executable ? 0755 : 0644) == 0;
}

// The listing, whose raw bytes are what gets signed.
QString resourcesPath(const QString &app)
{
    return app + QStringLiteral("/Contents/_CodeSignature/CodeResources");
}

// The base64 text of the signature over the listing.
QString signaturePath(const QString &app)
{
    return app + QStringLiteral("/Contents/_CodeSignature/CodeSignature");
}

} // namespace

// Qt Test runs initTestCase once and init before each test or data row. A slot ending in _data
// fills the table for the slot of the same name without that ending.
class tst_BundleSeal : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and then left alone, so a seal made by one helper can be checked
    // by any test with m_publicKey.
    QByteArray m_privateKey;
    QByteArray m_publicKey;
    // Replaced in init; dropping the old object deletes its folder with all that the previous test
    // left there, including files placed beside the bundle.
    std::unique_ptr<QTemporaryDir> m_dir;

    // A bundle with the kinds of entries an application has: files, an executable,
    // links to a file and to a folder, an empty folder and a name with a line break.
    QString makeBundle()
    {
        // Paths such as app + "/../seal" in the tests land directly in m_dir, beside this folder.
        const QString app = m_dir->filePath(QStringLiteral("Pelorin.app"));
        const QString contents = app + QStringLiteral("/Contents");
        // The chain stops at the first step that fails. The executable bit is set after the file
        // exists, and the links are relative so that the bundle can be moved. "current/../a.txt"
        // goes from Resources through current into sub, back up to Resources and then to a.txt, so
        // it stays inside although it passes through another link.
        bool made = writeFile(contents + QStringLiteral("/Info.plist"), "<plist/>")
            && writeFile(contents + QStringLiteral("/MacOS/Pelorin"), "#!/bin/sh\necho hi\n")
            && setExecutable(contents + QStringLiteral("/MacOS/Pelorin"), true)
            && writeFile(contents + QStringLiteral("/Resources/a.txt"), "alpha")
            && writeFile(contents + QStringLiteral("/Resources/sub/b.txt"), "beta")
            && writeFile(contents + QStringLiteral("/Resources/odd\nexec Contents/forged 00"), "odd")
            && writeFile(contents + QStringLiteral("/Frameworks/libx.so.1"), "library")
            && link("libx.so.1", contents + QStringLiteral("/Frameworks/libx.so"))
            && link("sub", contents + QStringLiteral("/Resources/current"))
            && link("current/../a.txt", contents + QStringLiteral("/Resources/via-link"))
            && QDir().mkpath(contents + QStringLiteral("/Resources/empty"));
        // An empty path tells the caller that the bundle could not be built.
        return made ? app : QString();
    }

    QString makeSealedBundle()
    {
        // Returns an empty path when either building or sealing fails, so callers test for that
        // before they change anything.
        const QString app = makeBundle();
        if (app.isEmpty() || !BundleSeal::seal(app, m_privateKey))
            return {};
        return app;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // value() throws if key generation failed, which stops the run here instead of letting
        // later tests work with an empty key.
        m_privateKey = Ed25519::newPrivateKey().value();
        m_publicKey = Ed25519::publicKey(m_privateKey).value();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void resourcesListEveryEntryInOrder()
    {
        // Works on an unsealed bundle, since the listing can be made without a seal. Comparing the
        // whole text pins the format: a change in order, spacing or escaping would make seals
        // written earlier fail.
        const QString app = m_dir->filePath(QStringLiteral("Small.app"));
        QVERIFY(writeFile(app + QStringLiteral("/Contents/MacOS/Small"), "run"));
        QVERIFY(setExecutable(app + QStringLiteral("/Contents/MacOS/Small"), true));
        // Space separates the fields of a line and percent starts an escape, so this name needs
        // both escaped: "a b%.txt" becomes "a%20b%25.txt". The file is empty but still gets a
        // hash.
        QVERIFY(writeFile(app + QStringLiteral("/Contents/a b%.txt"), ""));
        QVERIFY(link("MacOS/Small", app + QStringLiteral("/Contents/run")));
        const auto sha = [](const QByteArray &bytes) {
            return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        };
        // Each line has a kind and a path; files and executables add the SHA-256 in hex, links
        // their target, folders nothing. Order goes by byte value: "MacOS" comes before "a b%.txt"
        // because 'M' is 0x4D and 'a' is 0x61, where a sort that ignores case would swap them.
        const QByteArray expected = "pelorin-bundle-seal/1\n"
                                    "dir Contents\n"
                                    "dir Contents/MacOS\n"
                                    "exec Contents/MacOS/Small "
            + sha("run")
            + "\n"
              "file Contents/a%20b%25.txt "
            + sha("")
            + "\n"
              "link Contents/run MacOS/Small\n";
        const auto resources = BundleSeal::resources(app);
        // The message may be evaluated even when the condition holds, and error() must not be
        // called on a result that has a value; hence the second test inside.
        QVERIFY2(resources, qPrintable(resources ? QString() : resources.error().errorDescription()));
        QCOMPARE(*resources, expected);
    }

    void sealedBundleVerifies()
    {
        const QString app = makeSealedBundle();
        QVERIFY(!app.isEmpty());
        const auto checked = BundleSeal::check(app, m_publicKey);
        QVERIFY2(checked, qPrintable(checked ? QString() : checked.error().errorDescription()));
        QVERIFY(BundleSeal::verify(app, m_publicKey));
        // A trailing slash must lead to the same bundle and the same result.
        QVERIFY(BundleSeal::verify(app + u'/', m_publicKey));

        const QByteArray resources = readFile(resourcesPath(app));
        // Repeats the signature check without BundleSeal, which fixes the stored form: plain
        // base64 of an Ed25519 signature over the exact bytes of the listing.
        QCOMPARE(Ed25519::verify(resources, QByteArray::fromBase64(readFile(signaturePath(app))), m_publicKey), true);
        // A name holding a line break stays on its own line, escaped.
        QVERIFY(resources.contains("file Contents/Resources/odd%0Aexec%20Contents/forged%2000 "));
        QVERIFY(!resources.contains("\nexec Contents/forged"));
        // The seal cannot list itself, as writing its own hash into the listing would change that
        // hash. Files in its folder therefore need a rule of their own, which the row "extra file
        // in the seal folder" covers.
        QVERIFY(!resources.contains("_CodeSignature"));
    }

    void resealingAfterAChange()
    {
        const QString app = makeSealedBundle();
        QVERIFY(writeFile(app + QStringLiteral("/Contents/Resources/new.txt"), "new"));
        QVERIFY(!BundleSeal::verify(app, m_publicKey));
        // Sealing again has to accept the two seal files that are already there and replace them.
        QVERIFY(BundleSeal::seal(app, m_privateKey));
        QVERIFY(BundleSeal::verify(app, m_publicKey));
    }

    void brokenBundlesFail_data()
    {
        // Each row makes one kind of change to a bundle that verified just before, and names a
        // part of the error, so the row also shows which rule caught it.
        QTest::addColumn<BundleChange>("change");
        QTest::addColumn<QString>("reason");
        const auto contents = [](const QString &app, const char *relative) {
            return app + QStringLiteral("/Contents/") + QString::fromUtf8(relative);
        };
        QTest::newRow("extra file") << BundleChange([=](const QString &app) {
            QVERIFY(writeFile(contents(app, "Resources/sub/extra"), ""));
        }) << QStringLiteral("Resources/sub/extra is not part of the seal");
        // The listing starts at Contents, so an entry next to that folder must be noticed
        // separately.
        QTest::newRow("extra file beside Contents")
            << BundleChange([=](const QString &app) { QVERIFY(writeFile(app + QStringLiteral("/extra"), "x")); })
            << QStringLiteral("extra is not part of the seal");
        // Folders have lines too; without them an added or removed empty folder would go unseen.
        QTest::newRow("extra empty folder")
            << BundleChange([=](const QString &app) { QVERIFY(QDir().mkpath(contents(app, "Plugins"))); })
            << QStringLiteral("Plugins is not part of the seal");
        // Leaves two differences, the listed a.txt gone and an unlisted A.txt present. The row
        // expects the missing one to be reported, and that names are compared with regard to case.
        QTest::newRow("renamed file") << BundleChange([=](const QString &app) {
            QVERIFY(QFile::rename(contents(app, "Resources/a.txt"), contents(app, "Resources/A.txt")));
        }) << QStringLiteral("a.txt is missing or differs");
        QTest::newRow("removed file") << BundleChange([=](const QString &app) {
            QVERIFY(QFile::remove(contents(app, "Info.plist")));
        }) << QStringLiteral("Info.plist is missing or differs");
        QTest::newRow("removed empty folder")
            << BundleChange([=](const QString &app) { QVERIFY(QDir().rmdir(contents(app, "Resources/empty"))); })
            << QStringLiteral("empty is missing or differs");
        // Same length as "alpha", so the size gives nothing away and the hash has to.
        QTest::newRow("changed content") << BundleChange([=](const QString &app) {
            QVERIFY(writeFile(contents(app, "Resources/a.txt"), "alphA"));
        }) << QStringLiteral("a.txt is missing or differs");
        // The content and its hash stay the same; the kind of the line changes from exec to file.
        QTest::newRow("executable bit removed")
            << BundleChange([=](const QString &app) { QVERIFY(setExecutable(contents(app, "MacOS/Pelorin"), false)); })
            << QStringLiteral("Pelorin is missing or differs");
        QTest::newRow("executable bit added")
            << BundleChange([=](const QString &app) { QVERIFY(setExecutable(contents(app, "Info.plist"), true)); })
            << QStringLiteral("Info.plist is missing or differs");
        // "./libx.so.1" reaches the same file as "libx.so.1", but the target is compared as text
        // and not by where it leads.
        QTest::newRow("changed link target") << BundleChange([=](const QString &app) {
            QVERIFY(QFile::remove(contents(app, "Frameworks/libx.so")));
            QVERIFY(link("./libx.so.1", contents(app, "Frameworks/libx.so")));
        }) << QStringLiteral("libx.so is missing or differs");
        // The link must go first, or writeFile would write through it into libx.so.1. The copy has
        // the bytes that were readable through the link, so the kind of entry is the difference to
        // be found.
        QTest::newRow("link replaced by a copy") << BundleChange([=](const QString &app) {
            QVERIFY(QFile::remove(contents(app, "Frameworks/libx.so")));
            QVERIFY(writeFile(contents(app, "Frameworks/libx.so"), "library"));
        }) << QStringLiteral("libx.so is missing or differs");
        // From Resources/sub the target leads to Resources/a.txt, which is inside the bundle. The
        // link is allowed as such and fails because a file is listed at this place.
        QTest::newRow("file replaced by a link") << BundleChange([=](const QString &app) {
            QVERIFY(QFile::remove(contents(app, "Resources/sub/b.txt")));
            QVERIFY(link("../a.txt", contents(app, "Resources/sub/b.txt")));
        }) << QStringLiteral("b.txt is missing or differs");
        // Starting in Resources, the three steps up reach Contents, the bundle folder and then the
        // folder around it.
        QTest::newRow("link escaping") << BundleChange([=](const QString &app) {
            QVERIFY(link("../../../outside", contents(app, "Resources/escape")));
        }) << QStringLiteral("escape leads out of the bundle");
        QTest::newRow("absolute link") << BundleChange([=](const QString &app) {
            QVERIFY(link("/etc/passwd", contents(app, "Resources/passwd")));
        }) << QStringLiteral("points to an absolute path");
        QTest::newRow("link escaping through another link") << BundleChange([=](const QString &app) {
            // Read without following, "up/../../.." stays inside; the kernel follows "up" first.
            QVERIFY(link("..", contents(app, "Resources/sub/up")));
            // Traced by the kernel: up leads to Resources, then the three steps reach Contents,
            // the bundle folder and the folder around it. Read as text, "up/.." cancels out and
            // the rest ends in Contents.
            QVERIFY(link("up/../../..", contents(app, "Resources/sub/out")));
        }) << QStringLiteral("sub/out leads out of the bundle");
        QTest::newRow("links in a circle") << BundleChange([=](const QString &app) {
            QVERIFY(link("loop2", contents(app, "loop1")));
            QVERIFY(link("loop1", contents(app, "loop2")));
        }) << QStringLiteral("round in a circle");
        // Opening a fifo for reading can block until a writer comes, so the entry has to be judged
        // by its type before its content is read.
        QTest::newRow("fifo") << BundleChange([=](const QString &app) {
            QCOMPARE(::mkfifo(QFile::encodeName(contents(app, "Resources/pipe")).constData(), 0644), 0);
        }) << QStringLiteral("pipe is neither a file");
        QTest::newRow("extra file in the seal folder") << BundleChange([=](const QString &app) {
            QVERIFY(writeFile(contents(app, "_CodeSignature/CodeDirectory"), ""));
        }) << QStringLiteral("CodeDirectory is not part of the seal");
        QTest::newRow("seal removed") << BundleChange([=](const QString &app) {
            QVERIFY(QDir(contents(app, "_CodeSignature")).removeRecursively());
        }) << QStringLiteral("has no seal");
        // The listing is still there, so this is told apart from a bundle without any seal.
        QTest::newRow("signature missing")
            << BundleChange([=](const QString &app) { QVERIFY(QFile::remove(signaturePath(app))); })
            << QStringLiteral("The seal is incomplete");
        // A signature of 64 bytes is 88 base64 characters, and this splits them in half.
        // QByteArray::fromBase64 skips such characters by default and would still give the right
        // bytes; the seal must have one spelling only.
        QTest::newRow("signature with a line break") << BundleChange([=](const QString &app) {
            const QByteArray signature = readFile(signaturePath(app));
            QVERIFY(writeFile(signaturePath(app), signature.left(44) + '\n' + signature.mid(44)));
        }) << QStringLiteral("not base64");
        QTest::newRow("signature with a trailing line break") << BundleChange([=](const QString &app) {
            QVERIFY(writeFile(signaturePath(app), readFile(signaturePath(app)) + '\n'));
        }) << QStringLiteral("not base64");
        // Has the right length of 88, so the alphabet is what fails.
        QTest::newRow("signature not base64")
            << BundleChange([=](const QString &app) { QVERIFY(writeFile(signaturePath(app), QByteArray(88, '*'))); })
            << QStringLiteral("not base64");
        // Takes the folder out of both the listing and the bundle. The two agree again, which
        // leaves the signature as the part that no longer fits.
        QTest::newRow("listing edited") << BundleChange([=](const QString &app) {
            QByteArray resources = readFile(resourcesPath(app));
            resources.replace("dir Contents/Resources/empty\n", "");
            QVERIFY(writeFile(resourcesPath(app), resources));
            QVERIFY(QDir().rmdir(contents(app, "Resources/empty")));
        }) << QStringLiteral("not signed with this key");
        // The new seal is complete and matches the changed content. It fails because the check
        // goes by the key the caller passes in.
        QTest::newRow("resealed with another key") << BundleChange([=](const QString &app) {
            QVERIFY(writeFile(contents(app, "Resources/a.txt"), "evil"));
            QVERIFY(BundleSeal::seal(app, Ed25519::newPrivateKey().value()));
        }) << QStringLiteral("not signed with this key");
        // The link leads from Contents past the bundle folder to the moved seal, whose files are
        // genuine and unchanged. A seal kept outside the bundle still counts as none.
        QTest::newRow("seal folder is a link") << BundleChange([=](const QString &app) {
            QVERIFY(QFile::rename(contents(app, "_CodeSignature"), app + QStringLiteral("/../seal")));
            QVERIFY(link("../../seal", contents(app, "_CodeSignature")));
        }) << QStringLiteral("has no seal");
        // Here the seal folder is real and one file in it is a link. Three steps up from
        // _CodeSignature reach the folder beside the bundle, where the true listing now lies.
        QTest::newRow("listing is a link") << BundleChange([=](const QString &app) {
            QVERIFY(QFile::rename(resourcesPath(app), app + QStringLiteral("/../CodeResources")));
            QVERIFY(link("../../../CodeResources", resourcesPath(app)));
        }) << QStringLiteral("CodeResources is not a regular file");
    }

    void brokenBundlesFail()
    {
        QFETCH(BundleChange, change);
        QFETCH(QString, reason);
        const QString app = makeSealedBundle();
        QVERIFY(!app.isEmpty());
        // Proves that the bundle was good before the change, so the failure below comes from the
        // change alone.
        QVERIFY(BundleSeal::verify(app, m_publicKey));
        // A failed QVERIFY inside the change returns from that function only. It still marks the
        // test as failed, but the lines below run on.
        change(app);
        const auto checked = BundleSeal::check(app, m_publicKey);
        QVERIFY(!checked);
        QVERIFY(!checked.error().errorDescription().isEmpty());
        QVERIFY2(checked.error().errorDescription().contains(reason), qPrintable(checked.error().errorDescription()));
        // check gives the reason and verify the plain answer; both must agree.
        QVERIFY(!BundleSeal::verify(app, m_publicKey));
    }

    // The decoder underneath reads the byte 0xE9 as '/'; the seal's signature must not pass with it.
    void signatureWithAByteForSlashFails()
    {
        const QString app = makeSealedBundle();
        QVERIFY(!app.isEmpty());
        // Signatures are deterministic: resealing with a growing file finds one holding a '/'.
        for (int i = 0; !readFile(signaturePath(app)).contains('/'); ++i) {
            // Among the characters of a signature a '/' turns up in about three of four cases, so
            // a few rounds are enough. The limit ends the loop if sealing stopped changing the
            // signature.
            QVERIFY(i < 10000);
            // A new length gives a new hash in the listing and with it a new signature. The first
            // round writes an empty file.
            QVERIFY(writeFile(app + QStringLiteral("/Contents/Resources/a.txt"), QByteArray(i, 'a')));
            QVERIFY(BundleSeal::seal(app, m_privateKey));
        }
        // Shows that the last seal is valid before its text is altered, so the swapped bytes alone
        // explain the refusal.
        QVERIFY(BundleSeal::verify(app, m_publicKey));
        QVERIFY(writeFile(signaturePath(app), readFile(signaturePath(app)).replace('/', '\xE9')));
        const auto checked = BundleSeal::check(app, m_publicKey);
        QVERIFY(!checked);
        QVERIFY(checked.error().errorDescription().contains(QStringLiteral("not base64")));
    }

    void wrongKeysFail()
    {
        const QString app = makeSealedBundle();
        // A well-formed key from another pair; the next three have 31, 33 and 0 bytes and must
        // give a plain false as well.
        QVERIFY(!BundleSeal::verify(app, Ed25519::publicKey(Ed25519::newPrivateKey().value()).value()));
        QVERIFY(!BundleSeal::verify(app, m_publicKey.left(31)));
        QVERIFY(!BundleSeal::verify(app, m_publicKey + 'x'));
        QVERIFY(!BundleSeal::verify(app, {}));
    }

    void notABundleFails()
    {
        QVERIFY(!BundleSeal::verify(m_dir->filePath(QStringLiteral("missing.app")), m_publicKey));
        QVERIFY(!BundleSeal::seal(m_dir->filePath(QStringLiteral("missing.app")), m_privateKey));
        // The folder exists but has nothing in it. The error has to name what is missing, unlike a
        // path that does not exist at all.
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Empty.app"))));
        const auto sealed = BundleSeal::seal(m_dir->filePath(QStringLiteral("Empty.app")), m_privateKey);
        QVERIFY(!sealed);
        QVERIFY(sealed.error().errorDescription().contains(QStringLiteral("Contents")));
    }

    void unsafeEntriesFailTheCheck_data() { addUnsafeEntryRows(); }

    // The entry appears after sealing, so a valid signature does not excuse it.
    void unsafeEntriesFailTheCheck()
    {
        QFETCH(BundleChange, change);
        QFETCH(QString, reason);
        const QString app = makeSealedBundle();
        QVERIFY(!app.isEmpty());
        change(app);
        const auto checked = BundleSeal::check(app, m_publicKey);
        QVERIFY(!checked);
        QVERIFY2(checked.error().errorDescription().contains(reason), qPrintable(checked.error().errorDescription()));
    }

    void sealRefusesUnsafeEntries_data() { addUnsafeEntryRows(); }

    // The entry is there before sealing, so refusing it keeps seal from producing a bundle that
    // check would reject.
    void sealRefusesUnsafeEntries()
    {
        QFETCH(BundleChange, change);
        QFETCH(QString, reason);
        const QString app = makeBundle();
        change(app);
        const auto sealed = BundleSeal::seal(app, m_privateKey);
        QVERIFY(!sealed);
        QVERIFY2(sealed.error().errorDescription().contains(reason), qPrintable(sealed.error().errorDescription()));
        // The bundle was never sealed, so a listing found here could only come from the refused
        // call.
        QVERIFY(!QFileInfo::exists(resourcesPath(app)));
    }

    // "L/../X.app" is the X.app beside the folder L leads to, not the one beside L.
    void pathIsReadAsTheKernelReadsIt()
    {
        const QString sealedApp = makeSealedBundle();
        QVERIFY(!sealedApp.isEmpty());
        // The deeper folder must exist, because the kernel enters it through L before it takes the
        // step up to elsewhere.
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("elsewhere/deeper"))));
        QVERIFY(link("elsewhere/deeper", m_dir->filePath(QStringLiteral("L"))));
        const QString throughLink = m_dir->filePath(QStringLiteral("L/../Pelorin.app"));

        // Only the text of the path leads to the sealed bundle; the kernel finds another one.
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("elsewhere/Pelorin.app/Contents"))));
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("elsewhere/Pelorin.app/Contents/Info.plist")), "evil"));
        // The kernel path ends at the unsealed elsewhere/Pelorin.app. Shortening "L/.." as text
        // would find the sealed bundle instead and wrongly pass.
        QVERIFY(!BundleSeal::verify(throughLink, m_publicKey));

        // Now the other way round. The target is removed first because QFile::rename does not
        // overwrite. After the move the shortened path leads nowhere, and the pass also shows that
        // a seal does not depend on where the bundle lies.
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("elsewhere/Pelorin.app"))).removeRecursively());
        QVERIFY(QFile::rename(sealedApp, m_dir->filePath(QStringLiteral("elsewhere/Pelorin.app"))));
        QVERIFY(BundleSeal::verify(throughLink, m_publicKey));
    }

    void sealRefusesUnsafeBundles_data()
    {
        // No reason column here: a refusal is enough, and the test looks at what is left on disk.
        QTest::addColumn<BundleChange>("change");
        // From Contents the three steps reach the bundle folder, the temporary folder and the one
        // above it.
        QTest::newRow("link escaping") << BundleChange(
            [](const QString &app) { QVERIFY(link("../../..", app + QStringLiteral("/Contents/up"))); });
        QTest::newRow("absolute link") << BundleChange(
            [](const QString &app) { QVERIFY(link("/usr", app + QStringLiteral("/Contents/usr"))); });
        QTest::newRow("fifo") << BundleChange([](const QString &app) {
            QCOMPARE(::mkfifo(QFile::encodeName(app + QStringLiteral("/Contents/pipe")).constData(), 0644), 0);
        });
    }

    void sealRefusesUnsafeBundles()
    {
        QFETCH(BundleChange, change);
        const QString app = makeBundle();
        // Entries have to be examined before the seal folder is created, or a refusal would leave
        // that folder behind.
        change(app);
        QVERIFY(!BundleSeal::seal(app, m_privateKey));
        // Nothing half-written is left behind.
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/Contents/_CodeSignature")));
    }

    void sealRefusesForeignFilesInTheSealFolder()
    {
        const QString app = makeBundle();
        // The seal folder exists beforehand with a file that is not part of a seal. Sealing around
        // it would give a bundle that fails its own check. As the folder was there already, the
        // test looks for the listing instead.
        QVERIFY(writeFile(app + QStringLiteral("/Contents/_CodeSignature/Other"), "x"));
        QVERIFY(!BundleSeal::seal(app, m_privateKey));
        QVERIFY(!QFileInfo::exists(resourcesPath(app)));
    }

    void sealRefusesInvalidPrivateKey()
    {
        const QString app = makeBundle();
        // One byte short of a private key. This must be noticed before anything is written, as the
        // next line shows.
        QVERIFY(!BundleSeal::seal(app, m_privateKey.left(31)));
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/Contents/_CodeSignature")));
    }
};

// Needs no display, since it runs with a QCoreApplication. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_BundleSeal)
#include "tst_BundleSeal.moc"
