/*
 * Tests Ed25519 key derivation, signing and verification against published vectors and against the
 * openssl program, and tests the strict base64 decoder. The vectors come from a file in the test
 * source folder and become one row each. The cross-check passes keys, messages and signatures to
 * openssl as files in a temporary folder, and compares results in both directions. Other tests pin
 * what must be refused: wrong sizes, altered signatures and base64 text that is not in its one
 * exact form.
 */
#include "core/Ed25519.h"
#include "core/StrictBase64.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_Ed25519 : public QObject
{
    Q_OBJECT

private:
    // The test folder comes from an environment variable. If it is unset or the file can't be
    // opened, the result is empty, and the data function reports that the vectors were not found.
    static QByteArray vectorsFile()
    {
        QFile file(qEnvironmentVariable("PELORIN_TEST_SOURCE_DIR") + QStringLiteral("/data/rfc8032-ed25519.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    // Full path of the program, or empty if it was not found. That alone does not fail
    // initTestCase, since one test needs it and checks for it.
    QString m_openssl;
    // Lives as long as the test object, so files with the same name are overwritten from one call
    // to the next.
    QTemporaryDir m_dir;

    // Runs openssl; the test fails when it does not succeed.
    bool openssl(const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(m_openssl, arguments);
        // Waits up to 30 seconds. A program that does not start, runs too long or crashes gives
        // false, and output stays untouched.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return false;
        if (output)
            *output = process.readAllStandardOutput();
        // A refused signature also ends with a non-zero code, and the cross-check counts on that
        // once. So this is logged as a warning and left to the caller to judge.
        if (process.exitCode() != 0)
            qWarning("openssl: %s", process.readAllStandardError().constData());
        return process.exitCode() == 0;
    }

    // Returns the full path for use as an argument, or an empty string if the content was not
    // written whole.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return {};
        return path;
    }

    // PKCS#8 for an Ed25519 seed is a fixed 16-byte prefix followed by the 32 raw bytes.
    QString writeOpenSslPrivateKey(const QByteArray &seed)
    {
        // The lengths inside the prefix are fixed, so the seed must have exactly 32 bytes; the
        // file is then 48 bytes long.
        return writeFile(QStringLiteral("key.der"), QByteArray::fromHex("302e020100300506032b657004220420") + seed);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    }

    void rfc8032Vectors_data()
    {
        QTest::addColumn<QByteArray>("secretKey");
        QTest::addColumn<QByteArray>("publicKey");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("signature");
        const QByteArray vectors = vectorsFile();
        // Without this an empty file would give a table with no rows to test.
        QVERIFY2(!vectors.isEmpty(), "test vectors not found");
        for (const QByteArray &line : vectors.split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QByteArrayList fields = line.split('|');
            // The fields are name, secret key, public key, message and signature. split keeps
            // empty parts, so a vector with an empty message still has five.
            QCOMPARE(fields.size(), 5);
            QTest::newRow(fields[0].constData()) << QByteArray::fromHex(fields[1]) << QByteArray::fromHex(fields[2])
                                                 << QByteArray::fromHex(fields[3]) << QByteArray::fromHex(fields[4]);
        }
    }

    void rfc8032Vectors()
    {
        QFETCH(QByteArray, secretKey);
        QFETCH(QByteArray, publicKey);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, signature);

        QCOMPARE(Ed25519::publicKey(secretKey).value(), publicKey);
        // The signature can be compared byte for byte because Ed25519 uses no random value when
        // signing.
        QCOMPARE(Ed25519::sign(message, secretKey).value(), signature);
        QVERIFY(Ed25519::verify(message, signature, publicKey));

        QByteArray flipped = signature;
        // Flips the lowest bit of one byte in the first half of the signature, which leaves the
        // size and the second half as they were.
        flipped[5] = char(flipped[5] ^ 1);
        QVERIFY(!Ed25519::verify(message, flipped, publicKey));
        QVERIFY(!Ed25519::verify(message + 'x', signature, publicKey));
        // S at or above the group order must be refused, not reduced.
        QByteArray highS = signature;
        // S is the second half, bytes 32 to 63, read with the lowest byte first. All ones make it
        // 2^256 - 1, far above the group order of about 2^252.
        highS.replace(32, 32, QByteArray(32, char(0xFF)));
        QVERIFY(!Ed25519::verify(message, highS, publicKey));
    }

    void wrongSizes_data()
    {
        QTest::addColumn<int>("privateKeySize");
        QTest::newRow("empty") << 0;
        QTest::newRow("31 bytes") << 31;
        QTest::newRow("33 bytes") << 33;
        // Some libraries keep the private key in a 64-byte form; here a private key is the 32-byte
        // seed and nothing longer.
        QTest::newRow("64-byte expanded key") << 64;
    }

    void wrongSizes()
    {
        QFETCH(int, privateKeySize);
        const QByteArray key(privateKeySize, 'k');
        QVERIFY(!Ed25519::publicKey(key).has_value());
        QVERIFY(!Ed25519::sign("message", key).has_value());
        // The refusal must come with a text that can be shown.
        QVERIFY(!Ed25519::publicKey(key).error().errorDescription().isEmpty());

        const QByteArray seed = Ed25519::newPrivateKey().value();
        const QByteArray publicKey = Ed25519::publicKey(seed).value();
        const QByteArray signature = Ed25519::sign("message", seed).value();
        // Confirms that key and signature are good, so each refusal below is due to the size
        // alone.
        QVERIFY(Ed25519::verify("message", signature, publicKey));
        QVERIFY(!Ed25519::verify("message", signature, QByteArray(publicKey).left(31)));
        // An added zero byte must count like any other, not be dropped as the end of a string.
        QVERIFY(!Ed25519::verify("message", signature, publicKey + '\0'));
        QVERIFY(!Ed25519::verify("message", signature.left(63), publicKey));
        QVERIFY(!Ed25519::verify("message", signature + '\0', publicKey));
    }

    void newKeysDiffer()
    {
        const QByteArray first = Ed25519::newPrivateKey().value();
        const QByteArray second = Ed25519::newPrivateKey().value();
        QCOMPARE(first.size(), Ed25519::privateKeySize);
        // Two random keys of 32 bytes are equal by chance about once in 2^256 tries, so equality
        // means the random source is not working.
        QVERIFY(first != second);
    }

    void strictBase64_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("padded") << QByteArray("YWJjZA==") << true << QByteArray("abcd");
        QTest::newRow("no padding needed") << QByteArray("YWJj") << true << QByteArray("abc");
        // Empty text is valid and stands for no bytes, so callers that need content must check the
        // size themselves.
        QTest::newRow("empty") << QByteArray() << true << QByteArray();
        QTest::newRow("missing padding") << QByteArray("YWJjZA") << false << QByteArray();
        QTest::newRow("line break") << QByteArray("YWJj\nZA==") << false << QByteArray();
        QTest::newRow("trailing line break") << QByteArray("YWJjZA==\n") << false << QByteArray();
        // Eight characters with the space included, so a test for a multiple of four would let it
        // through.
        QTest::newRow("space") << QByteArray("YWJj ZA=") << false << QByteArray();
        QTest::newRow("url alphabet") << QByteArray("-_-_") << false << QByteArray();
        // With two padding signs the last letter carries two bits of data and four unused ones.
        // 'A' is 0 and leaves them clear; 'B' is 1 and sets one. A lenient decoder would read
        // "abcd" from both, giving two texts for the same bytes.
        QTest::newRow("stray bits") << QByteArray("YWJjZB==") << false << QByteArray();
        // Two valid texts put together; padding may stand only at the very end.
        QTest::newRow("padding inside") << QByteArray("YQ==YWJj") << false << QByteArray();
    }

    void strictBase64()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, bytes);
        const auto decoded = StrictBase64::decode(text);
        QCOMPARE(decoded.has_value(), accepted);
        // A refused text has no value, and reading one from it would be undefined.
        if (accepted)
            QCOMPARE(*decoded, bytes);
    }

    // An independent implementation must agree in both directions.
    void openSslCrossCheck()
    {
        // Fails rather than skips, so a machine without openssl does not pass unnoticed.
        QVERIFY2(!m_openssl.isEmpty(), "openssl is not installed");
        const QByteArray seed = Ed25519::newPrivateKey().value();
        const QByteArray publicKey = Ed25519::publicKey(seed).value();
        // Mixes text with line breaks and a long run of bytes above 0x7F, so a step that treats
        // the message as text would show.
        const QByteArray message =
            "pelorin-update/1\norg.pelorin.Pelorin\n1.0\n1\n2\nab\n14\n" + QByteArray(1000, '\xA5');
        const QString keyPath = writeOpenSslPrivateKey(seed);
        const QString messagePath = writeFile(QStringLiteral("message"), message);
        QVERIFY(!keyPath.isEmpty() && !messagePath.isEmpty());

        // The public key OpenSSL derives is ours behind the fixed SubjectPublicKeyInfo prefix.
        QByteArray spki;
        QVERIFY(
            openssl({QStringLiteral("pkey"), QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"),
                     keyPath, QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")},
                    &spki));
        // The 12-byte prefix and the 32-byte key make 44 bytes. Since openssl derived this from
        // the seed alone, equality confirms our derivation.
        QCOMPARE(spki, QByteArray::fromHex("302a300506032b6570032100") + publicKey);
        const QString publicKeyPath = writeFile(QStringLiteral("public.der"), spki);

        // Ed25519 is deterministic: OpenSSL's signature is byte for byte ours, and we accept it.
        const QString opensslSignaturePath = m_dir.filePath(QStringLiteral("openssl.sig"));
        // -rawin hands over the message itself instead of a digest made beforehand; Ed25519 does
        // its own hashing.
        QVERIFY(openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                         QStringLiteral("-inkey"), keyPath, QStringLiteral("-keyform"), QStringLiteral("DER"),
                         QStringLiteral("-in"), messagePath, QStringLiteral("-out"), opensslSignaturePath}));
        QFile opensslSignature(opensslSignaturePath);
        QVERIFY(opensslSignature.open(QIODevice::ReadOnly));
        const QByteArray theirs = opensslSignature.readAll();
        QVERIFY(Ed25519::verify(message, theirs, publicKey));
        const QByteArray ours = Ed25519::sign(message, seed).value();
        QCOMPARE(ours, theirs);

        // OpenSSL accepts ours, and refuses it for another message.
        const QString ourSignaturePath = writeFile(QStringLiteral("ours.sig"), ours);
        // Ends with -in, so each call below adds the path of the message to check.
        const QStringList verifyArguments{
            QStringLiteral("pkeyutl"),  QStringLiteral("-verify"), QStringLiteral("-rawin"),
            QStringLiteral("-pubin"),   QStringLiteral("-inkey"),  publicKeyPath,
            QStringLiteral("-keyform"), QStringLiteral("DER"),     QStringLiteral("-sigfile"),
            ourSignaturePath,           QStringLiteral("-in")};
        QVERIFY(openssl(verifyArguments + QStringList{messagePath}));
        const QString otherPath = writeFile(QStringLiteral("other"), message + 'x');
        // The same arguments succeeded just above, so the extra byte in the message is what makes
        // this one fail.
        QVERIFY(!openssl(verifyArguments + QStringList{otherPath}));
    }
};

QTEST_GUILESS_MAIN(tst_Ed25519)
#include "tst_Ed25519.moc"
