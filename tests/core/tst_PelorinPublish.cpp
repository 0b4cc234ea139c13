/*
 * Runs a command-line program as a child process and judges it by its exit code, its two outputs
 * and the files it leaves. initTestCase has to come first, since it makes the key pair that later
 * cases sign and verify with. A typical case builds a sealed bundle, packs it into a zip, passes
 * the path to the program through an argument helper and reads the resulting Run. Exit code 0
 * means done, 1 that the work was refused or failed, 2 that the arguments were wrong. The cases
 * share one temporary directory, so those that build bundles number their folders.
 */
#include "PrivateKey.h"
#include "SmallFileSystem.h"
#include "core/BundleSeal.h"
#include "core/Ed25519.h"
#include "core/StrictBase64.h"
#include "core/UpdateBundle.h"
#include "core/UpdateManifest.h"
#include "core/UpdatePublicKey.h"
#include "core/UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <type_traits>

namespace {

// What one run of the program left behind. An exit code of -1 with both outputs empty means that
// it did not start, crashed or ran out of time; no case expects that value, so such a run fails
// its check.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Makes the parent folders too, and replaces what the file held. An existing file keeps its
// permissions, which matters where a case writes the same path again. True only when every byte
// was accepted.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The short version is fixed at 1.4, which the release case expects to find in its manifest.
// Identifier and build are pasted in unescaped, so they must hold no XML special characters.
QByteArray infoPlist(const QByteArray &identifier, const QByteArray &build)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>CFBundleIdentifier</key><string>"
        + identifier
        + "</string>\n"
          "<key>CFBundleShortVersionString</key><string>1.4</string>\n"
          "<key>CFBundleVersion</key><string>"
        + build + "</string>\n</dict></plist>\n";
}

// The bundle folder an archive is made from, before it is sealed and zipped.
using BundleChange = std::function<void(const QString &folder)>;

// An unreadable or absent file reads as empty. releaseRefuses relies on this to compare a manifest
// that exists neither before nor after the run.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_PelorinPublish : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // These three are set by initTestCase and only read afterwards. The key file's text keeps its
    // closing line feed, so users of the key trim it; the public key is already trimmed.
    QString m_keyPath;
    QByteArray m_keyFileText;
    QByteArray m_publicKeyText;

    // waitForFinished is false both for a program that could not start and for one still running
    // after 60 seconds. The result is filled in only after a normal exit, so a crash cannot be
    // mistaken for one of the program's own exit codes.
    static Run run(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(PELORIN_PUBLISH_PROGRAM), arguments);
        Run result;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Whatever the program says, the private key's text never appears in it.
    void verifyKeyNotShown(const Run &result) const
    {
        // Trimmed, because the key would otherwise be found only where it is followed by a line
        // feed.
        const QByteArray secret = m_keyFileText.trimmed();
        QVERIFY(!result.out.contains(secret));
        QVERIFY(!result.err.contains(secret));
    }

    // Raw key bytes for calls made inside the test process; the program itself is given the path
    // of the key file instead. Empty if the text does not decode.
    QByteArray privateKey() const { return StrictBase64::decode(m_keyFileText.trimmed()).value_or(QByteArray()); }

    // A zip of a Pelorin.app of the given build sealed with the test key; beforeSeal and afterSeal
    // change the folder holding Pelorin.app at those two moments.
    QString makeArchive(qint64 build = 1, const BundleChange &beforeSeal = {}, const BundleChange &afterSeal = {})
    {
        // Counts over the whole test run, so each call gets a fresh folder and archive name, and
        // data rows never see each other's bundles. The first call uses archive-1 and
        // Pelorin-1.zip.
        static int count = 0;
        const QString folder = path(QStringLiteral("archive-%1").arg(++count));
        if (makeSealedApp(folder, build, beforeSeal).isEmpty())
            return {};
        // Nothing is sealed again after this point, so whatever this changes reaches the archive
        // with the seal made before it.
        if (afterSeal)
            afterSeal(folder);
        const QString archive = path(QStringLiteral("Pelorin-%1.zip").arg(count));
        QProcess zip;
        // Packing from inside the folder gives entry names that start with Pelorin.app/ rather
        // than with the path of the temporary directory. All top-level entries are passed, hidden
        // ones too, so a file that a case puts beside the bundle is packed as well.
        zip.setWorkingDirectory(folder);
        QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        zip.start(QStringLiteral(CMAKE_PROGRAM),
                  QStringList{QStringLiteral("-E"), QStringLiteral("tar"), QStringLiteral("cf"), archive,
                              QStringLiteral("--format=zip")}
                      + entries);
        if (!zip.waitForFinished(60000) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0)
            return {};
        return archive;
    }

    // `folder`/Pelorin.app of the given build, sealed with the test key after `beforeSeal` changed
    // the folder; empty when it could not be made.
    QString makeSealedApp(const QString &folder, qint64 build, const BundleChange &beforeSeal = {})
    {
        const QString app = folder + QStringLiteral("/Pelorin.app");
        // Bytes that do not compress, as a real program's hardly do: the reader refuses an archive
        // that unpacks to more than 20 times its size.
        QByteArray program(300000, Qt::Uninitialized);
        // A fixed seed gives the same bytes in every run, so a failure can be repeated. The fill
        // writes 300000 / 4 = 75000 whole words; a size that is not a multiple of four would leave
        // its last bytes uninitialized.
        QRandomGenerator random(42);
        random.fillRange(reinterpret_cast<quint32 *>(program.data()), program.size() / 4);
        const QByteArray info = infoPlist(PELORIN_BUNDLE_ID, QByteArray::number(build));
        if (!writeFile(app + QStringLiteral("/Contents/Info.plist"), info)
            || !writeFile(app + QStringLiteral("/Contents/MacOS/Pelorin"), program)
            || !QFile::setPermissions(app + QStringLiteral("/Contents/MacOS/Pelorin"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther))
            return {};
        // Files and permissions are in place by now, so the seal covers them together with what
        // the callback changes. A failed check inside a callback leaves only the callback: the
        // failure is recorded, but the bundle is still sealed.
        if (beforeSeal)
            beforeSeal(folder);
        if (!BundleSeal::seal(app, privateKey()))
            return {};
        return app;
    }

    // Names neither a version nor a build: the release command has to take both from the bundle's
    // Info.plist.
    QStringList releaseArguments(const QString &app, const QString &out) const
    {
        return {QStringLiteral("release"), QStringLiteral("--key"), m_keyPath, QStringLiteral("--minimum-system"),
                QStringLiteral("2.31"),    QStringLiteral("--out"), out,       app};
    }

    // Hidden and system entries are listed so that a leftover temporary file, pipe or dangling
    // link shows up. QDir::Name without IgnoreCase sorts by case, which puts Pelorin-7.zip before
    // latest.json; the release case compares against that order. A folder that does not exist
    // gives an empty list.
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // The default build matches the default of makeArchive, so the two together make a command
    // that should succeed. Callers depend on the layout: badKeyFiles replaces index 2, the key
    // path, and usageErrors_data inserts options at index 1, right after the command.
    QStringList manifestArguments(const QString &archive, const QString &build = QStringLiteral("1")) const
    {
        return {QStringLiteral("manifest"),
                QStringLiteral("--key"),
                m_keyPath,
                QStringLiteral("--version"),
                QStringLiteral("1"),
                QStringLiteral("--build"),
                build,
                QStringLiteral("--minimum-system"),
                QStringLiteral("2.31"),
                archive};
    }

private Q_SLOTS:
    // Qt Test calls this once, before the first case and before any of the _data functions, which
    // is why those can put the key into their rows. If a check fails here, no case runs.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_keyPath = path(QStringLiteral("update.key"));
        const Run result = run({QStringLiteral("keygen"), QStringLiteral("--out"), m_keyPath});
        QCOMPARE(result.exitCode, 0);
        m_keyFileText = readFile(m_keyPath);
        m_publicKeyText = result.out.trimmed();
    }

    void helpAndVersion()
    {
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("pelorin-publish keygen --out FILE"));
        QVERIFY(help.out.contains("verify-seal"));
        const Run version = run({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out.trimmed(), QByteArray("pelorin-publish " PELORIN_VERSION));
    }

    // No empty key exists to stand in for one that could not be read.
    void privateKeyOnlyFromThirtyTwoBytes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("31 bytes") << 31;
        QTest::newRow("32 bytes") << 32;
        QTest::newRow("33 bytes") << 33;
    }

    void privateKeyOnlyFromThirtyTwoBytes()
    {
        // Checked while compiling: without a default constructor, code cannot declare a key first
        // and forget to fill it in.
        static_assert(!std::is_default_constructible_v<PrivateKey>);
        QFETCH(int, size);
        const QByteArray bytes(size, 'k');
        const auto key = PrivateKey::fromBytes(bytes);
        // Only the row with exactly 32 bytes may give a key; one byte fewer or more gives none,
        // rather than a padded or shortened key.
        QCOMPARE(key.has_value(), size == PrivateKey::size);
        if (key)
            QCOMPARE(key->bytes(), QByteArrayView(bytes));
    }

    void keygenWritesAPrivateFile()
    {
        struct stat status
        {};
        QCOMPARE(::stat(QFile::encodeName(m_keyPath).constData(), &status), 0);
        // The mask drops the file type but keeps the set-uid, set-gid and sticky bits, so the file
        // must have exactly mode 0600 and nothing on top.
        QCOMPARE(status.st_mode & 07777, mode_t(0600));

        QVERIFY(m_keyFileText.endsWith('\n'));
        const auto privateKey = StrictBase64::decode(m_keyFileText.trimmed());
        QVERIFY(privateKey);
        QCOMPARE(privateKey->size(), 32);
        const QByteArray publicKey = Ed25519::publicKey(*privateKey).value();
        // Derives the public key again from the stored private key, which shows that the printed
        // key and the saved one belong together.
        QCOMPARE(m_publicKeyText, publicKey.toBase64());
    }

    void keygenNeverOverwrites()
    {
        const QString existing = path(QStringLiteral("existing.key"));
        QVERIFY(writeFile(existing, "keep me"));
        const Run result = run({QStringLiteral("keygen"), QStringLiteral("--out"), existing});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QCOMPARE(readFile(existing), QByteArray("keep me"));

        // A check that follows links finds nothing at this path, and a plain open for writing
        // would then create the file the link names. The run must fail, and the target must still
        // not exist afterwards.
        QVERIFY(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("dangling.key"))));
        QCOMPARE(
            run({QStringLiteral("keygen"), QStringLiteral("--out"), path(QStringLiteral("dangling.key"))}).exitCode, 1);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("nowhere"))));
    }

    void publicKeyOfTheKeyFile()
    {
        const Run result = run({QStringLiteral("public-key"), QStringLiteral("--key"), m_keyPath});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out.trimmed(), m_publicKeyText);
        verifyKeyNotShown(result);
    }

    // Each row gives the file's content, its mode and a piece of the message expected. Rows about
    // the content use mode 0600 and rows about the mode use the good key, so just one thing is
    // wrong in each.
    void badKeyFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("reason");
        const QByteArray key = m_keyFileText.trimmed();
        QTest::newRow("31 bytes") << QByteArray(31, 'k').toBase64() << 0600 << QByteArray("31 bytes");
        QTest::newRow("33 bytes") << QByteArray(33, 'k').toBase64() << 0600 << QByteArray("33 bytes");
        QTest::newRow("not base64") << QByteArray("this is not a key\n") << 0600 << QByteArray("base64");
        // The break goes in after 20 of the 44 characters. One line feed at the end is how keygen
        // itself writes the file, but the decoder must refuse one in the middle, where Qt's
        // default base64 decoding would skip it.
        QTest::newRow("line break inside")
            << QByteArray(QByteArray(32, 'k').toBase64()).insert(20, '\n') << 0600 << QByteArray("base64");
        // 32 bytes whose base64 holds a '/', with the byte 0xE9 in its place.
        QTest::newRow("byte 0xE9 in place of '/'")
            << QByteArray(QByteArray(32, char(0xFF)).toBase64()).replace('/', '\xE9') << 0600 << QByteArray("base64");
        QTest::newRow("empty") << QByteArray() << 0600 << QByteArray("0 bytes");
        // A mebibyte of 'A' is well-formed base64, since 1048576 is a multiple of four. The file
        // has to be refused for its size, not for its characters.
        QTest::newRow("huge") << QByteArray(1024 * 1024, 'A') << 0600 << QByteArray("does not hold");
        // Each of these three modes adds a single bit to 0600: 040 lets the group read, 004 lets
        // others read and 020 lets the group write. Any one of them is enough for a refusal.
        QTest::newRow("readable by the group") << key << 0640 << QByteArray("chmod 600");
        QTest::newRow("readable by others") << key << 0604 << QByteArray("chmod 600");
        QTest::newRow("writable by the group") << key << 0620 << QByteArray("chmod 600");
    }

    void badKeyFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(QByteArray, reason);
        const QString keyPath = path(QStringLiteral("bad.key"));
        QVERIFY(writeFile(keyPath, content));
        // Set after every write, because a new file gets its mode from the umask and a rewritten
        // one keeps the mode of the row before.
        QCOMPARE(::chmod(QFile::encodeName(keyPath).constData(), mode_t(mode)), 0);
        const Run result = run({QStringLiteral("public-key"), QStringLiteral("--key"), keyPath});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.contains("bad.key"));
        QVERIFY2(result.err.contains(reason), result.err.constData());

        // The signing command must refuse the same key. The archive and the other arguments are
        // good, so the key file is all that can make it fail, and no manifest may appear on the
        // standard output.
        QStringList arguments = manifestArguments(makeArchive());
        arguments[2] = keyPath;
        const Run manifest = run(arguments);
        QCOMPARE(manifest.exitCode, 1);
        QVERIFY(manifest.out.isEmpty());
    }

    void manifestIsSignedAndVerifies()
    {
        const QString archive = makeArchive(42);
        const QString notes = path(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(notes, "Faster \xE2\x9C\x93\nSmaller\n"));
        // The build given here has to equal the 42 inside the bundle, as the command compares
        // them. The version is not held to the bundle's 1.4 in this way: other cases pass 1 or 2.0
        // for the same bundle text.
        const Run result = run({QStringLiteral("manifest"), QStringLiteral("--key"), m_keyPath,
                                QStringLiteral("--version"), QStringLiteral("1.4"), QStringLiteral("--build"),
                                QStringLiteral("42"), QStringLiteral("--minimum-system"), QStringLiteral("2.31"),
                                QStringLiteral("--notes"), notes, archive});
        QCOMPARE(result.exitCode, 0);
        verifyKeyNotShown(result);

        const auto manifest = UpdateManifest::fromJson(result.out);
        QVERIFY(manifest);
        QCOMPARE(manifest->version, QStringLiteral("1.4"));
        QCOMPARE(manifest->build, 42);
        QCOMPARE(manifest->size, QFileInfo(archive).size());
        // The digest is expected as lowercase hex over the whole archive file.
        QCOMPARE(manifest->sha256.toLatin1(),
                 QCryptographicHash::hash(readFile(archive), QCryptographicHash::Sha256).toHex());
        QCOMPARE(manifest->minimumSystem, QStringLiteral("2.31"));
        // The notes come through unchanged: the three bytes E2 9C 93 are read as one check mark,
        // and the last line feed is kept.
        QCOMPARE(manifest->notes, std::optional(QStringLiteral("Faster ✓\nSmaller\n")));
        QVERIFY(UpdateSignature::verify(*manifest, QByteArray::fromBase64(m_publicKeyText)));

        const QString latest = path(QStringLiteral("latest.json"));
        QVERIFY(writeFile(latest, result.out));
        const Run verified = run(
            {QStringLiteral("verify"), QStringLiteral("--public-key"), QString::fromLatin1(m_publicKeyText), latest});
        QCOMPARE(verified.exitCode, 0);

        // The copy carries the signature made for build 42 while claiming build 43, so it is valid
        // JSON with a well-formed signature that no longer fits.
        UpdateManifest tampered = *manifest;
        tampered.build = 43;
        QVERIFY(writeFile(latest, tampered.toJson()));
        QCOMPARE(run({QStringLiteral("verify"), QStringLiteral("--public-key"), QString::fromLatin1(m_publicKeyText),
                      latest})
                     .exitCode,
                 1);

        const QByteArray otherKey = Ed25519::publicKey(Ed25519::newPrivateKey().value()).value().toBase64();
        // The untouched manifest is put back first, so that the other key is the only reason left
        // to fail.
        QVERIFY(writeFile(latest, result.out));
        QCOMPARE(run({QStringLiteral("verify"), QStringLiteral("--public-key"), QString::fromLatin1(otherKey), latest})
                     .exitCode,
                 1);
    }

    void manifestWithoutNotes()
    {
        const Run result =
            run({QStringLiteral("manifest"), QStringLiteral("--key"), m_keyPath, QStringLiteral("--version"),
                 QStringLiteral("2.0"), QStringLiteral("--build"), QStringLiteral("50"),
                 QStringLiteral("--minimum-system"), QStringLiteral("2.36"), makeArchive(50)});
        QCOMPARE(result.exitCode, 0);
        // Without notes the field is left out altogether, rather than written as null or as empty
        // text.
        QVERIFY(!result.out.contains("\"notes\""));
        QVERIFY(UpdateSignature::verify(UpdateManifest::fromJson(result.out).value(),
                                        QByteArray::fromBase64(m_publicKeyText)));
    }

    void notesMustBeUtf8()
    {
        const QString notes = path(QStringLiteral("latin1.txt"));
        // The byte E9 opens a three-byte sequence in UTF-8, and here the text ends right after it.
        // The file must be refused, not repaired with replacement characters.
        QVERIFY(writeFile(notes, "caf\xE9"));
        const Run result = run({QStringLiteral("manifest"), QStringLiteral("--key"), m_keyPath,
                                QStringLiteral("--version"), QStringLiteral("1"), QStringLiteral("--build"),
                                QStringLiteral("1"), QStringLiteral("--minimum-system"), QStringLiteral("2"),
                                QStringLiteral("--notes"), notes, makeArchive()});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.contains("UTF-8"));
    }

    // One command from a sealed app folder to the two files a server needs; the archive is one
    // a client unpacks into the same app, links and program included.
    void releaseWritesTheArchiveAndTheManifest()
    {
        // The link is made before sealing, so the seal covers it. Its target is relative to
        // Contents/MacOS and leads to Contents/Info.plist, which stays inside the bundle.
        const QString app = makeSealedApp(path(QStringLiteral("release-app")), 7, [](const QString &folder) {
            QVERIFY(QFile::link(QStringLiteral("../Info.plist"),
                                folder + QStringLiteral("/Pelorin.app/Contents/MacOS/info-link")));
        });
        QVERIFY(!app.isEmpty());
        const QString notes = path(QStringLiteral("release-notes.txt"));
        QVERIFY(writeFile(notes, "Faster\n"));
        const QString out = path(QStringLiteral("release-out"));
        const Run result = run(releaseArguments(app, out) + QStringList{QStringLiteral("--notes"), notes});
        QCOMPARE(result.exitCode, 0);
        verifyKeyNotShown(result);
        // The archive's name carries the build from Info.plist. The listing includes hidden files,
        // so this also shows that no temporary name was left behind.
        QCOMPARE(filesIn(out), (QStringList{QStringLiteral("Pelorin-7.zip"), QStringLiteral("latest.json")}));

        const QString archive = out + QStringLiteral("/Pelorin-7.zip");
        const auto manifest = UpdateManifest::fromJson(readFile(out + QStringLiteral("/latest.json")));
        QVERIFY(manifest);
        QVERIFY(UpdateSignature::verify(*manifest, QByteArray::fromBase64(m_publicKeyText)));
        // Neither value was on the command line; 1.4 and 7 can only come from the bundle.
        QCOMPARE(manifest->version, QStringLiteral("1.4"));
        QCOMPARE(manifest->build, 7);
        QCOMPARE(manifest->notes, std::optional(QStringLiteral("Faster\n")));
        QCOMPARE(manifest->size, QFileInfo(archive).size());
        QCOMPARE(manifest->sha256.toLatin1(),
                 QCryptographicHash::hash(readFile(archive), QCryptographicHash::Sha256).toHex());

        QTemporaryDir unpacked;
        QFile zip(archive);
        // The file has to stay open through the unpacking, which works on its descriptor.
        QVERIFY(zip.open(QIODevice::ReadOnly));
        const auto key = UpdatePublicKey::fromBase64(m_publicKeyText.trimmed());
        QVERIFY(key);
        const auto checked = UpdateBundle::unpack(zip.handle(), unpacked.path(), 7, *key);
        // The message is built even when the check passes, and error() may be called only on a
        // failure.
        QVERIFY2(checked, qPrintable(checked ? QString() : checked.error().detail));
        const QString unpackedApp = UpdateBundle::appIn(unpacked.path());
        QVERIFY(QFileInfo(unpackedApp + QStringLiteral("/Contents/MacOS/Pelorin")).isExecutable());
        // symLinkTarget gives an absolute path, so the relative link is compared with the file it
        // reaches inside the unpacked bundle, not with the text ../Info.plist.
        QCOMPARE(QFileInfo(unpackedApp + QStringLiteral("/Contents/MacOS/info-link")).symLinkTarget(),
                 unpackedApp + QStringLiteral("/Contents/Info.plist"));
    }

    // A published build is never written over, and a refused release leaves nothing behind.
    void releaseRefuses_data()
    {
        QTest::addColumn<BundleChange>("beforeSeal");
        QTest::addColumn<bool>("sealed");
        QTest::addColumn<bool>("publishedBefore");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("build published already") << BundleChange() << true << true << QByteArray("exists already");
        QTest::newRow("not sealed") << BundleChange() << false << false << QByteArray("has no seal");
        // Removed before sealing, so the seal is valid for what is left and the absent program is
        // the only reason to refuse.
        QTest::newRow("no program Contents/MacOS/Pelorin") << BundleChange([](const QString &folder) {
            QVERIFY(QFile::remove(folder + QStringLiteral("/Pelorin.app/Contents/MacOS/Pelorin")));
        }) << true << false << QByteArray("has no program Contents/MacOS/Pelorin");
        // This bundle has no seal either, yet the message must name the pipe.
        QTest::newRow("a pipe inside") << BundleChange([](const QString &folder) {
            QCOMPARE(
                ::mkfifo(QFile::encodeName(folder + QStringLiteral("/Pelorin.app/Contents/pipe")).constData(), 0644),
                0);
        }) << false << false << QByteArray("neither a folder, a file nor a symbolic link");
    }

    void releaseRefuses()
    {
        QFETCH(BundleChange, beforeSeal);
        QFETCH(bool, sealed);
        QFETCH(bool, publishedBefore);
        QFETCH(QByteArray, reason);
        // Gives each row its own bundle and output folder, so a release published for one row
        // cannot be found by another.
        static int count = 0;
        const QString folder = path(QStringLiteral("refused-%1").arg(++count));
        QString app = folder + QStringLiteral("/Pelorin.app");
        if (sealed) {
            // Also catches a bundle that could not be made, since the helper then returns an empty
            // path.
            QCOMPARE(makeSealedApp(folder, 8, beforeSeal), app);
        } else {
            // Built by hand because makeSealedApp always seals. The program is executable here as
            // well, which leaves the seal, or what the callback adds, as the thing refused.
            QVERIFY(writeFile(app + QStringLiteral("/Contents/Info.plist"), infoPlist(PELORIN_BUNDLE_ID, "8")));
            QVERIFY(writeFile(app + QStringLiteral("/Contents/MacOS/Pelorin"), "#!/bin/sh\n"));
            QVERIFY(QFile::setPermissions(app + QStringLiteral("/Contents/MacOS/Pelorin"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            if (beforeSeal)
                beforeSeal(folder);
        }
        const QString out = folder + QStringLiteral("/out");
        QStringList before;
        if (publishedBefore) {
            // For the row about a published build, the same release is made once successfully, so
            // the run checked below is a second attempt at build 8.
            QCOMPARE(run(releaseArguments(app, out)).exitCode, 0);
            before = filesIn(out);
        }
        const QByteArray manifestBefore = readFile(out + QStringLiteral("/latest.json"));
        const Run result = run(releaseArguments(app, out));
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(reason), result.err.constData());
        // Where nothing was published, both sides are empty: no file may appear. Where a release
        // exists, its file names and the content of latest.json must be as they were before the
        // refused run.
        QCOMPARE(filesIn(out), before);
        QCOMPARE(readFile(out + QStringLiteral("/latest.json")), manifestBefore);
    }

    void manifestChecksTheArchive_data()
    {
        QTest::addColumn<qint64>("bundleBuild");
        QTest::addColumn<BundleChange>("beforeSeal");
        QTest::addColumn<BundleChange>("afterSeal");
        QTest::addColumn<QByteArray>("reason");
        // The callbacks below capture this helper by value. They are stored in the table and
        // called after this function has returned, when a reference to its local variables would
        // no longer be valid.
        const auto app = [](const QString &folder, const char *relative) {
            return folder + QStringLiteral("/Pelorin.app/") + QString::fromUtf8(relative);
        };
        // The casts are needed because a row's value must have exactly the type of its column, and
        // a plain 2 would be an int. The command line says build 1 in every row, so a bundle of
        // build 2 does not match.
        QTest::newRow("other build") << qint64(2) << BundleChange() << BundleChange()
                                     << QByteArray("is \"2\", not \"1\"");
        // Changed before sealing and with the right build, so that seal and build are in order and
        // only the identifier is wrong.
        QTest::newRow("other identifier") << qint64(1) << BundleChange([=](const QString &folder) {
            QVERIFY(writeFile(app(folder, "Contents/Info.plist"), infoPlist("org.example.Other", "1")));
        }) << BundleChange() << QByteArray("is \"org.example.Other\", not");
        QTest::newRow("changed after sealing")
            << qint64(1) << BundleChange() << BundleChange([=](const QString &folder) {
                   QVERIFY(writeFile(app(folder, "Contents/MacOS/Pelorin"), "patched"));
               })
            << QByteArray("does not verify");
        QTest::newRow("not sealed") << qint64(1) << BundleChange() << BundleChange([=](const QString &folder) {
            QVERIFY(QDir(app(folder, "Contents/_CodeSignature")).removeRecursively());
        }) << QByteArray("has no seal");
        // Sealed a second time with a fresh key: the seal matches the files but was not made by
        // the key on the command line.
        QTest::newRow("sealed with another key")
            << qint64(1) << BundleChange() << BundleChange([=](const QString &folder) {
                   QVERIFY(BundleSeal::seal(app(folder, ""), Ed25519::newPrivateKey().value()));
               })
            << QByteArray("not signed with this key");
        QTest::newRow("something beside the bundle")
            << qint64(1) << BundleChange() << BundleChange([](const QString &folder) {
                   QVERIFY(writeFile(folder + QStringLiteral("/README"), "hello"));
               })
            << QByteArray("README is not inside Pelorin.app");
        QTest::newRow("no program Contents/MacOS/Pelorin") << qint64(1) << BundleChange([=](const QString &folder) {
            QVERIFY(QFile::remove(app(folder, "Contents/MacOS/Pelorin")));
        }) << BundleChange() << QByteArray("has no program Contents/MacOS/Pelorin");
        // Renamed after sealing, so the files are unchanged but every entry name now starts with
        // Other.app.
        QTest::newRow("no bundle") << qint64(1) << BundleChange() << BundleChange([](const QString &folder) {
            QVERIFY(QFile::rename(folder + QStringLiteral("/Pelorin.app"), folder + QStringLiteral("/Other.app")));
        }) << QByteArray("not inside Pelorin.app");
    }

    void manifestChecksTheArchive()
    {
        QFETCH(qint64, bundleBuild);
        QFETCH(BundleChange, beforeSeal);
        QFETCH(BundleChange, afterSeal);
        QFETCH(QByteArray, reason);
        const QString archive = makeArchive(bundleBuild, beforeSeal, afterSeal);
        QVERIFY(!archive.isEmpty());
        const Run result = run(manifestArguments(archive));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains(reason), result.err.constData());
    }

    // Entries a zip tool would not write from a folder, added to a good archive afterwards.
    void manifestRefusesUnsafeEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("reason");
        // The modes are full Unix modes: 0100000 marks a regular file and the low digits are its
        // permissions. In the last row 0104755 is a regular file with 0755 and the set-uid bit
        // 04000.
        QTest::newRow("climbing out") << QStringLiteral("Pelorin.app/../x") << 0100644
                                      << QByteArray("not a plain relative path");
        QTest::newRow("absolute") << QStringLiteral("/tmp/pelorin-x") << 0100644
                                  << QByteArray("not a plain relative path");
        // The application would read the first copy, other readers the last: neither may win.
        QTest::newRow("a name given twice")
            << QStringLiteral("Pelorin.app/Contents/MacOS/Pelorin") << 0100755 << QByteArray("more than once");
        QTest::newRow("set-uid file") << QStringLiteral("Pelorin.app/Contents/MacOS/helper") << 0104755
                                      << QByteArray("set-uid");
    }

    void manifestRefusesUnsafeEntries()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QByteArray, reason);
        const QString archive = makeArchive();
        QVERIFY(!archive.isEmpty());
        QProcess python;
        // Python's zipfile accepts names and modes that packing a folder would not produce.
        // create_system 3 marks the entry as written on Unix, where the mode sits in the upper 16
        // bits of external_attr. The mode travels as a decimal number, so 0100644 is passed as
        // 33188. Append mode keeps the existing entries and writes a new directory after them.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\n"
                                     "info = zipfile.ZipInfo(sys.argv[2])\n"
                                     "info.create_system = 3\n"
                                     "info.external_attr = int(sys.argv[3]) << 16\n"
                                     "zipfile.ZipFile(sys.argv[1], 'a').writestr(info, b'x')\n"),
                      archive, name, QString::number(mode)});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        const Run result = run(manifestArguments(archive));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains(reason), result.err.constData());
        // The absolute name must be refused before anything is written to it, not just reported
        // afterwards.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/pelorin-x")));
    }

    // What the check unpacks into the temporary folder goes with it, even a tree deeper than
    // PATH_MAX, which no removal by path can reach.
    void checkLeavesNothingInTheTemporaryFolder()
    {
        const QString archive = makeArchive();
        QVERIFY(!archive.isEmpty());
        // Thirty folders of 201 bytes each, slash included, make 6030 bytes. With the 31 bytes in
        // front and the file's own name the entry is 6062 bytes long, beyond a PATH_MAX of 4096
        // but within the 65535 that a zip entry name may have.
        const QString deep = QStringLiteral("Pelorin.app/Contents/Resources/")
            + QStringLiteral("d").repeated(200).append(u'/').repeated(30) + QStringLiteral("x");
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile\n"
                                     "zipfile.ZipFile(sys.argv[1], 'a').writestr(sys.argv[2], b'x')\n"),
                      archive, deep});
        QVERIFY(python.waitForFinished(60000));
        QCOMPARE(python.exitCode(), 0);
        const QString temporary = path(QStringLiteral("deep-tmp"));
        QVERIFY(QDir().mkpath(temporary));
        QProcess process;
        // Starts from the current environment because setProcessEnvironment replaces all of it.
        // TMPDIR points the program at a folder of its own, so anything it leaves can be told from
        // the files of other processes.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PELORIN_PUBLISH_PROGRAM), manifestArguments(archive));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Readers that take names from the central directory would unpack another file than the
    // one the application unpacks from the local header.
    void manifestRefusesNamesTheDirectoryGivesOtherwise()
    {
        const QString archive = makeArchive();
        QVERIFY(!archive.isEmpty());
        QByteArray zip = readFile(archive);
        const QByteArray from = "Pelorin.app/Contents/Info.plist";
        // In a zip the entries with their own headers come first and the central directory after
        // them, each of its records starting with PK 01 02. Searching from the first such mark
        // finds the name's copy in the directory and passes over the one in the local header.
        const qsizetype central = zip.indexOf(from, zip.indexOf("PK\x01\x02"));
        QVERIFY(central > 0);
        // One letter is replaced by another, turning Info.plist into Info.plisx, so the name's
        // length and every offset in the archive still hold and the two names are all that
        // disagree.
        zip[central + from.size() - 1] = 'x';
        QVERIFY(writeFile(archive, zip));
        const Run result = run(manifestArguments(archive));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.contains("the zip directory names Pelorin.app/Contents/Info.plisx where the entry itself "
                                     "names Pelorin.app/Contents/Info.plist"),
                 result.err.constData());
    }

    void manifestRefusesWhatIsNotAZip()
    {
        const QString archive = path(QStringLiteral("not-a.zip"));
        QVERIFY(writeFile(archive, QByteArray(4096, 'z')));
        // The archive holds no zip record at all. The message still has to name the file.
        const Run result = run(manifestArguments(archive));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.contains("not-a.zip"));
    }

    // The result goes nowhere: that is a failure, said on the error output.
    void writeFailuresAreFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("manifest") << manifestArguments(makeArchive());
        QTest::newRow("public-key") << QStringList{QStringLiteral("public-key"), QStringLiteral("--key"), m_keyPath};
        QTest::newRow("help") << QStringList{QStringLiteral("--help")};
    }

    void writeFailuresAreFailures()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        // Every write to /dev/full fails with ENOSPC. Since output is usually buffered, the error
        // may not show until the buffer is flushed, so a program that does not check that last
        // step would exit with 0.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(PELORIN_PUBLISH_PROGRAM), arguments);
        QVERIFY(process.waitForFinished(60000));
        // Compared before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        if (arguments.first() != u"--help")
            QVERIFY(process.readAllStandardError().contains("Could not write the output"));
    }

    void fullDisksAreNamed_data()
    {
        QTest::addColumn<bool>("fullTemporaryFolder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("temporary folder") << true << QStringLiteral("Could not unpack the update into %1/");
        QTest::newRow("output folder") << false << QStringLiteral("Could not write %1/.Pelorin-7.zip.");
    }

    // A full disk while the release is zipped or checked reads as a full disk, naming the place,
    // never as a fault of the archive or its seal; nothing stays in the output folder.
    void fullDisksAreNamed()
    {
        QFETCH(bool, fullTemporaryFolder);
        QFETCH(QString, expected);
        static int count = 0;
        const QString small = path(QStringLiteral("small-%1").arg(++count));
        // The file system holds 131072 bytes, while the program file alone is 300000 bytes that do
        // not compress. Neither the zip nor the unpacked copy can fit, whichever of the two places
        // is the small one. The object is declared before the run and lives until the end of the
        // case.
        const SmallFileSystem full(small, 128 * 1024);
        if (!full.isMounted())
            QSKIP(qPrintable(full.skipReason()));
        const QString app = makeSealedApp(path(QStringLiteral("full-app-%1").arg(count)), 7);
        QVERIFY(!app.isEmpty());
        // In the first row the output folder has room, so the zip is written and the disk fills up
        // only when the archive is unpacked for checking. In the second the output folder itself
        // is the small one, and writing the zip already fails.
        const QString out = fullTemporaryFolder ? path(QStringLiteral("full-out-%1").arg(count)) : small;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (fullTemporaryFolder)
            environment.insert(QStringLiteral("TMPDIR"), small);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PELORIN_PUBLISH_PROGRAM), releaseArguments(app, out));
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        // The start names the operation and the place, with `small` filled in for %1; the end must
        // be the system's own text for ENOSPC. Only the middle of the message is left open.
        QVERIFY2(error.startsWith(QStringLiteral("pelorin-publish: ") + expected.arg(small))
                     && error.endsWith(QStringLiteral(": %1\n").arg(QString::fromLocal8Bit(std::strerror(ENOSPC)))),
                 qPrintable(error));
        // The half-written archive has a name that starts with a dot, which this listing includes.
        QCOMPARE(filesIn(out), QStringList());
    }

    // Arguments that are not UTF-8 cannot be given through QProcess, which encodes them; a shell can.
    void argumentsMustBeUtf8()
    {
        QProcess process;
        // The words after the script become $0 and $1, so the paths need no quoting inside it.
        // printf turns the octal 351 into the single byte E9, which is not valid UTF-8 before a
        // dot. The raw string has its own delimiter because the script contains a closing
        // parenthesis followed by a quote, which would end a plain one. exec puts the program in
        // the shell's place, so the exit code is its own.
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral(R"sh(exec "$0" seal --key "$1" "$(printf 'caf\351.app')")sh"),
                       QStringLiteral(PELORIN_PUBLISH_PROGRAM), m_keyPath});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("not valid UTF-8"));
    }

    void verifyRejectsBadManifests_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("hello");
        QTest::newRow("missing signature")
            << QByteArray(R"({"version":"1","build":1,"size":1,"sha256":"aa","minimumSystem":"2"})");
        // The text has a length that base64 allows, but none of its characters belong to the
        // alphabet. Qt's default decoding would skip them and return nothing.
        QTest::newRow("signature not base64")
            << QByteArray(R"({"version":"1","build":1,"size":1,"sha256":"aa","minimumSystem":"2","signature":"@@@@"})");
        // The number 1e40 is valid JSON but far above 9223372036854775807, the largest signed
        // 64-bit value. Converting such a double to an integer is undefined in C++, so the range
        // has to be checked first.
        QTest::newRow("build too large") << QByteArray(
            R"({"version":"1","build":1e40,"size":1,"sha256":"aa","minimumSystem":"2","signature":""})");
    }

    void verifyRejectsBadManifests()
    {
        QFETCH(QByteArray, content);
        const QString manifest = path(QStringLiteral("bad.json"));
        QVERIFY(writeFile(manifest, content));
        const Run result = run(
            {QStringLiteral("verify"), QStringLiteral("--public-key"), QString::fromLatin1(m_publicKeyText), manifest});
        // The exit code is 1 and not 2, because the command line is right and the fault lies in
        // the file's content.
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
    }

    // Each row is a command line that must be refused for its arguments alone. Names such as
    // a.zip, latest.json and X.app stand for no prepared file, so a row that got as far as opening
    // one would end without the usage text.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString key = m_keyPath;
        const QString publicKey = QString::fromLatin1(m_publicKeyText);
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{QStringLiteral("publish")};
        QTest::newRow("keygen without --out") << QStringList{QStringLiteral("keygen")};
        QTest::newRow("unknown option") << QStringList{QStringLiteral("public-key"), QStringLiteral("--key"), key,
                                                       QStringLiteral("--verbose")};
        QTest::newRow("option without value") << QStringList{QStringLiteral("public-key"), QStringLiteral("--key")};
        QTest::newRow("verify without manifest")
            << QStringList{QStringLiteral("verify"), QStringLiteral("--public-key"), publicKey};
        QTest::newRow("verify without key") << QStringList{QStringLiteral("verify"), QStringLiteral("latest.json")};
        // The key is valid base64, so only its decoded length is wrong. The next row has one byte
        // too many and goes through verify-seal, which takes the same option.
        QTest::newRow("public key of 31 bytes")
            << QStringList{QStringLiteral("verify"), QStringLiteral("--public-key"),
                           QString::fromLatin1(QByteArray(31, 'p').toBase64()), QStringLiteral("latest.json")};
        QTest::newRow("public key of 33 bytes")
            << QStringList{QStringLiteral("verify-seal"), QStringLiteral("--public-key"),
                           QString::fromLatin1(QByteArray(33, 'p').toBase64()), QStringLiteral("X.app")};
        QTest::newRow("public key not base64")
            << QStringList{QStringLiteral("verify"), QStringLiteral("--public-key"), QStringLiteral("not-a-key"),
                           QStringLiteral("latest.json")};
        // A parser that stops at the first character it does not know would read this as build 12.
        QTest::newRow("build not a number") << QStringList{QStringLiteral("manifest"),
                                                           QStringLiteral("--key"),
                                                           key,
                                                           QStringLiteral("--version"),
                                                           QStringLiteral("1"),
                                                           QStringLiteral("--build"),
                                                           QStringLiteral("12a"),
                                                           QStringLiteral("--minimum-system"),
                                                           QStringLiteral("2"),
                                                           QStringLiteral("a.zip")};
        // This is 2 to the power of 63, one more than a signed 64-bit integer can hold.
        QTest::newRow("build beyond 64 bits") << QStringList{QStringLiteral("manifest"),
                                                             QStringLiteral("--key"),
                                                             key,
                                                             QStringLiteral("--version"),
                                                             QStringLiteral("1"),
                                                             QStringLiteral("--build"),
                                                             QStringLiteral("9223372036854775808"),
                                                             QStringLiteral("--minimum-system"),
                                                             QStringLiteral("2"),
                                                             QStringLiteral("a.zip")};
        QTest::newRow("manifest without archive") << QStringList{QStringLiteral("manifest"),
                                                                 QStringLiteral("--key"),
                                                                 key,
                                                                 QStringLiteral("--version"),
                                                                 QStringLiteral("1"),
                                                                 QStringLiteral("--build"),
                                                                 QStringLiteral("1"),
                                                                 QStringLiteral("--minimum-system"),
                                                                 QStringLiteral("2")};
        const QStringList manifest = manifestArguments(QStringLiteral("a.zip"));
        // Copies the good command and replaces the word after `option`. The option must be in that
        // command: otherwise indexOf gives -1 and the value would overwrite index 0, the command's
        // name.
        const auto with = [&](const QString &option, const QString &value) {
            QStringList arguments = manifest;
            arguments[arguments.indexOf(option) + 1] = value;
            return arguments;
        };
        QTest::newRow("minimum system with a comma")
            << with(QStringLiteral("--minimum-system"), QStringLiteral("2,36"));
        QTest::newRow("minimum system beyond 64 bits")
            << with(QStringLiteral("--minimum-system"), QStringLiteral("99999999999999999999"));
        QTest::newRow("minimum system empty") << with(QStringLiteral("--minimum-system"), QString());
        QTest::newRow("minimum system with an empty piece")
            << with(QStringLiteral("--minimum-system"), QStringLiteral("2..36"));
        // These are Arabic-Indic digits for 2.36, and the next row spells 101 in them.
        // Unicode-aware tests such as QChar::isDigit accept them, so the check has to ask for the
        // ASCII digits 0 to 9.
        QTest::newRow("minimum system in other digits")
            << with(QStringLiteral("--minimum-system"), QStringLiteral("٢.٣٦"));
        QTest::newRow("build in other digits") << with(QStringLiteral("--build"), QStringLiteral("\u0661\u0660\u0661"));
        QTest::newRow("build zero") << with(QStringLiteral("--build"), QStringLiteral("0"));
        QTest::newRow("build negative") << with(QStringLiteral("--build"), QStringLiteral("-5"));
        QTest::newRow("line feed in version") << with(QStringLiteral("--version"), QStringLiteral("1.4\n99"));
        // The command now reads manifest --build 2 --key and so on, with --build 1 further along.
        // Neither value may win silently, and the next row shows that repeating the same value is
        // refused too.
        QStringList repeated = manifest;
        repeated.insert(1, QStringLiteral("--build"));
        repeated.insert(2, QStringLiteral("2"));
        QTest::newRow("repeated option") << repeated;
        QTest::newRow("repeated key") << QStringList{QStringLiteral("public-key"), QStringLiteral("--key"), key,
                                                     QStringLiteral("--key"), key};
        // The first RFC 8032 public key, whose base64 holds a '/', with an é in its place.
        QTest::newRow("public key with é for '/'") << QStringList{
            QStringLiteral("verify"), QStringLiteral("--public-key"),
            QStringLiteral("11qYAYKxCrfVSé7TyWQHOg7hcvPapiMlrwIaaPcHURo="), QStringLiteral("latest.json")};
        QTest::newRow("small-order public key")
            << QStringList{QStringLiteral("verify-seal"), QStringLiteral("--public-key"),
                           QString::fromLatin1(QByteArray(32, '\0').toBase64()), QStringLiteral("X.app")};
        QTest::newRow("seal with two folders") << QStringList{QStringLiteral("seal"), QStringLiteral("--key"), key,
                                                              QStringLiteral("A.app"), QStringLiteral("B.app")};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        // An empty standard output matters where it is redirected into a file: the usage text must
        // not end up in place of a manifest or a key.
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.contains("Usage:"));
    }

    void sealAndVerifySeal()
    {
        // A bare bundle is enough here: the Info.plist has no identifier or build, and sealing
        // does not ask for them.
        const QString app = path(QStringLiteral("Pelorin.app"));
        QVERIFY(writeFile(app + QStringLiteral("/Contents/Info.plist"), "<plist/>"));
        QVERIFY(writeFile(app + QStringLiteral("/Contents/MacOS/Pelorin"), "binary"));
        const Run sealed = run({QStringLiteral("seal"), QStringLiteral("--key"), m_keyPath, app});
        QCOMPARE(sealed.exitCode, 0);
        verifyKeyNotShown(sealed);
        // The key must not end up in the seal file either, since that is shipped with the bundle.
        QVERIFY(!readFile(app + QStringLiteral("/Contents/_CodeSignature/CodeResources"))
                     .contains(m_keyFileText.trimmed()));

        const QStringList verifySeal{QStringLiteral("verify-seal"), QStringLiteral("--public-key"),
                                     QString::fromLatin1(m_publicKeyText), app};
        QCOMPARE(run(verifySeal).exitCode, 0);

        // The file is rewritten but the seal is not, so verification has to fail and say which
        // file differs.
        QVERIFY(writeFile(app + QStringLiteral("/Contents/MacOS/Pelorin"), "patched"));
        const Run changed = run(verifySeal);
        QCOMPARE(changed.exitCode, 1);
        QVERIFY(changed.err.contains("Contents/MacOS/Pelorin"));

        // With the old bytes back, the seal verifies again although the file was written anew, so
        // it depends on the content and not on the time of writing.
        QVERIFY(writeFile(app + QStringLiteral("/Contents/MacOS/Pelorin"), "binary"));
        QCOMPARE(run(verifySeal).exitCode, 0);
        // Unlike the relative link in the release case, this one leads out of the bundle. It was
        // also added after sealing, so a failed verification alone does not show that such links
        // are refused; the attempt to seal the folder again does.
        QVERIFY(QFile::link(QStringLiteral("/etc/passwd"), app + QStringLiteral("/Contents/passwd")));
        QCOMPARE(run(verifySeal).exitCode, 1);
        QCOMPARE(run({QStringLiteral("seal"), QStringLiteral("--key"), m_keyPath, app}).exitCode, 1);
    }
};

QTEST_GUILESS_MAIN(tst_PelorinPublish)
#include "tst_PelorinPublish.moc"
