/*
 * Checks how update manifests are signed, verified and opened, how public key texts are read and
 * how files are hashed. A manifest becomes a text message, the message is signed, and verify()
 * gives a yes or no on the result; open() starts from the JSON bytes instead and reports the kind
 * of error. The tests take a fresh sample, change it before or after signing, and check what is
 * refused. They share a key pair and a temporary directory, which initTestCase must have prepared
 * before other tests or their row functions use them.
 */
#include "core/Ed25519.h"
#include "core/StrictBase64.h"
#include "core/UpdateSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Change = std::function<void(UpdateManifest &)>;
using JsonChange = std::function<void(QJsonObject &)>;

class tst_UpdateSignature : public QObject
{
    Q_OBJECT

private:
    // Both keys are new in each run, so no test may expect particular signature bytes from them.
    // They are empty until initTestCase has run.
    QByteArray m_privateKey;
    QByteArray m_publicKey;
    // The key pair of the first RFC 8032 test vector, for signatures that must not change.
    const QByteArray m_rfcPrivateKey =
        QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    const QByteArray m_rfcPublicKey =
        QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    // The directory and the files in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;

    // The values are picked to make transformations visible: typographic quotes show the text
    // encoding, the mixed-case digest shows lower-casing, and the notes contain a line break. The
    // signature is left for the caller to fill in.
    static UpdateManifest sample()
    {
        UpdateManifest manifest;
        manifest.version = QStringLiteral("1.4 “Nord”");
        manifest.build = 42;
        manifest.size = 123456789;
        manifest.sha256 = QStringLiteral("ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789");
        manifest.minimumSystem = QStringLiteral("2.31");
        manifest.notes = QStringLiteral("Faster.\nSmaller.");
        return manifest;
    }

    // Signs a new sample on each call, so a test can alter its manifest without affecting others.
    UpdateManifest signedSample() { return UpdateSignature::sign(sample(), m_privateKey).value(); }

    // Signs the message as it stands, without the field checks of UpdateSignature::sign.
    QString rawSignature(const UpdateManifest &manifest) const
    {
        // The message does not include the signature member, so it can be built before the
        // manifest has one. Tests use this to give refused fields a signature that does match,
        // which leaves the field checks as the reason for a failure.
        return QString::fromLatin1(
            StrictBase64::encode(Ed25519::sign(UpdateSignature::message(manifest), m_privateKey).value()));
    }

    UpdatePublicKey updateKey() const { return UpdatePublicKey::fromBytes(m_publicKey).value(); }

    // Returns an empty path if the file cannot be opened. The file is closed, and so flushed, on
    // return, before a caller reads it.
    QString fileOfSize(const QString &name, qint64 size)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QByteArray block(64 * 1024, '\0');
        for (qint64 written = 0; written < size; written += block.size()) {
            // The content repeats every 251 bytes, which does not divide the block size: 65536
            // leaves a remainder of 25, so the second block starts with 25 * 31 % 251 = 22 instead
            // of 0. Chunks that are skipped, repeated or swapped while hashing therefore change
            // the digest.
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char((written + i) * 31 % 251);
            // The last block is cut to what remains: for 1048577 bytes, sixteen full blocks are
            // followed by a single byte.
            file.write(block.constData(), std::min<qint64>(block.size(), size - written));
        }
        return path;
    }

    // Hashes the file in one piece as a reference for UpdateSignature::sha256. A file that cannot
    // be opened gives an empty result, which cannot equal a digest of 64 digits.
    static QByteArray wholeFileDigest(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in this function makes Qt Test skip the test functions, which could not work
        // without the directory and the keys.
        QVERIFY(m_dir.isValid());
        m_privateKey = UpdateSignature::newPrivateKey().value();
        m_publicKey = UpdateSignature::publicKey(m_privateKey).value();
    }

    // The same identifier is the second line of the signed message, so a signature made under one
    // identifier does not fit another.
    void bundleIdIsTheBuildSetting() { QCOMPARE(UpdateSignature::bundleID(), QStringLiteral(PELORIN_BUNDLE_ID)); }

    void messageHasEightLines()
    {
        UpdateManifest manifest = sample();
        manifest.build = -3;
        // The exact bytes matter, since signer and verifier must build the same message. Text is
        // UTF-8, numbers are plain decimal, the digest is in lower case and no line feed follows
        // the last line. Notes enter as their SHA-256, so their own line breaks cannot add lines.
        // In the literal, the escape \x9C ends because "N" is not a hex digit; a letter from A to
        // F there would be read as part of it.
        const QByteArray expected = "pelorin-update/1\n" + QByteArray(PELORIN_BUNDLE_ID)
            + "\n"
              "1.4 \xE2\x80\x9CNord\xE2\x80\x9D\n"
              "-3\n"
              "123456789\n"
              "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789\n"
              "2.31\n"
            + QCryptographicHash::hash("Faster.\nSmaller.", QCryptographicHash::Sha256).toHex();
        QCOMPARE(UpdateSignature::message(manifest), expected);
        QVERIFY(!expected.contains('\r'));
    }

    void absentAndEmptyNotesSignTheSame()
    {
        UpdateManifest absent = sample();
        absent.notes.reset();
        UpdateManifest empty = sample();
        empty.notes = QString();
        QCOMPARE(UpdateSignature::message(absent), UpdateSignature::message(empty));
        // This is the SHA-256 of no bytes. The signature therefore does not tell missing notes
        // from empty ones, although the JSON form and the comparison of manifests do.
        QVERIFY(UpdateSignature::message(absent).endsWith(
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void signLowerCasesTheDigestOnly()
    {
        const UpdateManifest original = sample();
        const UpdateManifest signedManifest = signedSample();
        QCOMPARE(signedManifest.sha256, original.sha256.toLower());
        QCOMPARE(signedManifest.version, original.version);
        QCOMPARE(signedManifest.build, original.build);
        QCOMPARE(signedManifest.size, original.size);
        QCOMPARE(signedManifest.minimumSystem, original.minimumSystem);
        QCOMPARE(signedManifest.notes, original.notes);
        const auto signature = StrictBase64::decode(signedManifest.signature.toLatin1());
        QVERIFY(signature);
        // An Ed25519 signature has 64 bytes, which base64 writes as 88 characters ending in "==".
        // The tampering rows below rely on this shape.
        QCOMPARE(signature->size(), 64);
        QVERIFY(UpdateSignature::verify(signedManifest, m_publicKey));
    }

    void upperCaseDigestStillVerifies()
    {
        UpdateManifest manifest = signedSample();
        // The message holds the digest in lower case, so a change of case leaves the signed bytes
        // as they were.
        manifest.sha256 = manifest.sha256.toUpper();
        QVERIFY(UpdateSignature::verify(manifest, m_publicKey));
    }

    void survivesJson()
    {
        const UpdateManifest manifest = signedSample();
        const auto decoded = UpdateManifest::fromJson(manifest.toJson());
        QVERIFY(decoded);
        QVERIFY(UpdateSignature::verify(*decoded, m_publicKey));
    }

    void tampering_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("version") << Change([](UpdateManifest &m) { m.version += u'1'; });
        QTest::newRow("build") << Change([](UpdateManifest &m) { m.build += 1; });
        QTest::newRow("size") << Change([](UpdateManifest &m) { m.size -= 1; });
        // The signed digest starts with "a", so writing "0" is a real change.
        QTest::newRow("sha256") << Change([](UpdateManifest &m) { m.sha256[0] = u'0'; });
        QTest::newRow("minimumSystem") << Change([](UpdateManifest &m) { m.minimumSystem = QStringLiteral("2.3"); });
        QTest::newRow("notes changed") << Change([](UpdateManifest &m) { m.notes = QStringLiteral("Faster."); });
        QTest::newRow("notes removed") << Change([](UpdateManifest &m) { m.notes.reset(); });
        // The text reads the same, but the extra carriage return changes the hash of the notes.
        // Line endings must not be converted between signing and verifying.
        QTest::newRow("notes with CRLF") << Change(
            [](UpdateManifest &m) { m.notes = QStringLiteral("Faster.\r\nSmaller."); });
        QTest::newRow("signature not base64")
            << Change([](UpdateManifest &m) { m.signature = QStringLiteral("not base64!"); });
        // Qt's lenient base64 decoding skips characters outside the alphabet, so this signature
        // and the next would still yield the right 64 bytes. Refusing them needs the strict
        // decoder.
        QTest::newRow("signature with line break") << Change([](UpdateManifest &m) { m.signature.insert(44, u'\n'); });
        QTest::newRow("signature with trailing line break") << Change([](UpdateManifest &m) { m.signature += u'\n'; });
        // Removes exactly the two "=" signs, leaving the encoded bits untouched.
        QTest::newRow("signature without padding") << Change([](UpdateManifest &m) { m.signature.chop(2); });
        QTest::newRow("signature empty") << Change([](UpdateManifest &m) { m.signature.clear(); });
        // 63 bytes encode to 84 characters without padding, so this is proper base64 and just the
        // decoded length is wrong.
        QTest::newRow("signature of 63 bytes") << Change([](UpdateManifest &m) {
            m.signature = QString::fromLatin1(StrictBase64::decode(m.signature.toLatin1())->left(63).toBase64());
        });
        QTest::newRow("signature non-ASCII") << Change([](UpdateManifest &m) { m.signature[0] = u'é'; });
    }

    void slashTwinIsNotBase64()
    {
        QVERIFY(StrictBase64::decode("AA//"));
        // E9 is "é" in Latin-1, the byte that toLatin1() yields for it. It must be refused beside
        // a real slash as well as in a pair.
        QVERIFY(!StrictBase64::decode("AA/\xE9"));
        QVERIFY(!StrictBase64::decode("AA\xE9\xE9"));
    }

    // In a manifest "é" is the two UTF-8 bytes C3 A9, which the decoder underneath reads as "//".
    void signatureWithAnAccentForTwoSlashesDoesNotVerify()
    {
        UpdateManifest manifest = sample();
        UpdateManifest signedManifest;
        // Signatures are deterministic, so the first version whose signature holds "//" is always the same.
        for (int i = 0; !signedManifest.signature.contains(QStringLiteral("//")); ++i) {
            // A signature has 84 places where "//" can start, each with a chance of 1 in 4096, so
            // a match is expected after about fifty versions. The limit merely stops a loop that
            // would otherwise not end.
            QVERIFY(i < 100000);
            manifest.version = QStringLiteral("1.%1").arg(i);
            signedManifest = UpdateSignature::sign(manifest, m_rfcPrivateKey).value();
        }
        QVERIFY(UpdateSignature::verify(signedManifest, m_rfcPublicKey));
        // One character replaces two, so the text shrinks to 87 characters, yet it is 88 bytes
        // again once the JSON is written as UTF-8. That is why the test goes through open() as
        // well as verify().
        signedManifest.signature.replace(signedManifest.signature.indexOf(QStringLiteral("//")), 2, u'é');
        QVERIFY(!UpdateSignature::verify(signedManifest, m_rfcPublicKey));
        QCOMPARE(UpdateSignature::open(signedManifest.toJson(), UpdatePublicKey::fromBytes(m_rfcPublicKey).value())
                     .error()
                     .kind,
                 ManifestError::Kind::notSigned);
    }

    // A line feed inside a field would let lines move between fields under one signature.
    void fieldsThatCouldForgeLinesAreRefused_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("line feed in version")
            << Change([](UpdateManifest &m) { m.version = QStringLiteral("1.4\n99"); });
        QTest::newRow("carriage return in version") << Change([](UpdateManifest &m) { m.version += u'\r'; });
        QTest::newRow("NUL in version") << Change([](UpdateManifest &m) { m.version += QChar(0); });
        QTest::newRow("DEL in version") << Change([](UpdateManifest &m) { m.version += QChar(0x7F); });
        QTest::newRow("line feed in minimumSystem") << Change([](UpdateManifest &m) { m.minimumSystem += u'\n'; });
        // Notes are signed as a hash and cannot forge a line, but control characters are still
        // refused in them, apart from the line breaks and tabs tested in
        // notesMayHoldLineBreaksAndTabs.
        QTest::newRow("escape in notes") << Change([](UpdateManifest &m) { m.notes = QStringLiteral("a\x1b[2Jb"); });
        QTest::newRow("sha256 of 63 digits") << Change([](UpdateManifest &m) { m.sha256.chop(1); });
        QTest::newRow("sha256 of 65 digits") << Change([](UpdateManifest &m) { m.sha256 += u'0'; });
        QTest::newRow("sha256 not hexadecimal") << Change([](UpdateManifest &m) { m.sha256[10] = u'g'; });
        // The length stays at 64, so a check of the length alone would let this line feed through.
        QTest::newRow("sha256 with line feed") << Change([](UpdateManifest &m) { m.sha256[10] = u'\n'; });
        QTest::newRow("sha256 empty") << Change([](UpdateManifest &m) { m.sha256.clear(); });
    }

    void fieldsThatCouldForgeLinesAreRefused()
    {
        QFETCH(Change, change);
        UpdateManifest manifest = sample();
        change(manifest);
        // The same rule is tested on both sides. sign() must refuse the manifest, and after
        // rawSignature() has signed it regardless, verify() must refuse it too, even though the
        // signature matches the message.
        const auto signedManifest = UpdateSignature::sign(manifest, m_privateKey);
        QVERIFY(!signedManifest);
        QVERIFY(!signedManifest.error().errorDescription().isEmpty());
        manifest.signature = rawSignature(manifest);
        QVERIFY(!UpdateSignature::verify(manifest, m_publicKey));
    }

    void notesMayHoldLineBreaksAndTabs()
    {
        UpdateManifest manifest = sample();
        manifest.notes = QStringLiteral("Faster.\r\n\tSmaller.\n");
        QVERIFY(UpdateSignature::verify(UpdateSignature::sign(manifest, m_privateKey).value(), m_publicKey));
    }

    void movedLinesDoNotVerify()
    {
        UpdateManifest original = sample();
        original.version = QStringLiteral("1.4\n99");
        original.signature = rawSignature(original);
        // The same eight lines, read with every field one line further on.
        UpdateManifest moved = original;
        // The line feed in the version supplies an extra line, and each value moves up to fill it:
        // 99 becomes the build, 42 the size and 123456789 the digest. The real digest and "2.31"
        // then share minimumSystem, whose own line feed makes the line count match again.
        moved.version = QStringLiteral("1.4");
        moved.build = 99;
        moved.size = original.build;
        moved.sha256 = QString::number(original.size);
        // The digest has to be lower-cased by hand because the message does that for the sha256
        // field alone.
        moved.minimumSystem = original.sha256.toLower() + u'\n' + original.minimumSystem;
        // Equal messages mean that the copied signature fits both manifests, so the refusals below
        // can come only from the field checks.
        QCOMPARE(UpdateSignature::message(moved), UpdateSignature::message(original));
        QVERIFY(!UpdateSignature::verify(original, m_publicKey));
        QVERIFY(!UpdateSignature::verify(moved, m_publicKey));
        QCOMPARE(UpdateSignature::open(moved.toJson(), updateKey()).error().kind, ManifestError::Kind::malformed);
    }

    void openGivesTheVerifiedManifest()
    {
        const UpdateManifest manifest = signedSample();
        const auto opened = UpdateSignature::open(manifest.toJson(), updateKey());
        // The description may be evaluated even when the check passes, so it asks for error() only
        // when there is no manifest.
        QVERIFY2(opened, qPrintable(opened ? QString() : opened.error().errorDescription()));
        QCOMPARE(opened->manifest(), manifest);
    }

    void openRefuses_data()
    {
        QTest::addColumn<JsonChange>("change");
        QTest::addColumn<ManifestError::Kind>("kind");
        // Builds a change that overwrites one member. The lambda outlives this call, so it
        // captures by copy; the key is a bare pointer, which is fine for string literals but not
        // for a temporary string.
        const auto set = [](const char *key, QJsonValue value) {
            return JsonChange([=](QJsonObject &o) { o.insert(QLatin1StringView(key), value); });
        };
        using Kind = ManifestError::Kind;
        // The expected kind depends on the fields first. Well-formed fields under a signature that
        // no longer fits give notSigned, whereas a field that breaks a rule gives malformed,
        // although its signature does not fit either.
        QTest::newRow("version altered") << set("version", QStringLiteral("1.5")) << Kind::notSigned;
        QTest::newRow("build altered") << set("build", 43) << Kind::notSigned;
        QTest::newRow("size altered") << set("size", 123456788) << Kind::notSigned;
        QTest::newRow("sha256 altered") << set("sha256", QString(64, u'0')) << Kind::notSigned;
        QTest::newRow("minimumSystem altered") << set("minimumSystem", QStringLiteral("2.3")) << Kind::notSigned;
        QTest::newRow("notes altered") << set("notes", QStringLiteral("Faster.")) << Kind::notSigned;
        QTest::newRow("notes removed") << JsonChange([](QJsonObject &o) { o.remove(u"notes"); }) << Kind::notSigned;
        // UpdateManifest::fromJson refuses a document without a signature, but open() must report
        // it as unsigned and not as malformed. A signature of the wrong type, as in the row with a
        // number, does count as malformed.
        QTest::newRow("signature removed")
            << JsonChange([](QJsonObject &o) { o.remove(u"signature"); }) << Kind::notSigned;
        QTest::newRow("signature empty") << set("signature", QString()) << Kind::notSigned;
        QTest::newRow("signature not base64") << set("signature", QStringLiteral("@@@@")) << Kind::notSigned;
        QTest::newRow("signature as number") << set("signature", 1) << Kind::malformed;
        QTest::newRow("version missing") << JsonChange([](QJsonObject &o) { o.remove(u"version"); }) << Kind::malformed;
        QTest::newRow("line feed in version") << set("version", QStringLiteral("1.4\n99")) << Kind::malformed;
        QTest::newRow("sha256 not hexadecimal") << set("sha256", QString(64, u'z')) << Kind::malformed;
        // Zero and negative numbers decode as JSON integers, so open() has to apply this lower
        // limit of 1 itself.
        QTest::newRow("size zero") << set("size", 0) << Kind::malformed;
        QTest::newRow("size negative") << set("size", -1) << Kind::malformed;
        QTest::newRow("build zero") << set("build", 0) << Kind::malformed;
        QTest::newRow("build negative") << set("build", -42) << Kind::malformed;
    }

    void openRefuses()
    {
        QFETCH(JsonChange, change);
        QFETCH(ManifestError::Kind, kind);
        QJsonObject object = signedSample().toJsonObject();
        // The change comes after signing and the object is not signed again, so the old signature
        // stays in place unless the change touches it.
        change(object);
        const auto opened = UpdateSignature::open(QJsonDocument(object).toJson(), updateKey());
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, kind);
        QVERIFY(!opened.error().errorDescription().isEmpty());
    }

    void openRefusesBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<ManifestError::Kind>("kind");
        using Kind = ManifestError::Kind;
        // Padding a valid signed manifest keeps it valid JSON: only the size tells it apart.
        const QByteArray json = signedSample().toJson();
        // The padding brings the body to 1048577 bytes, one over the limit. The next row has
        // exactly 1048576 and must pass the size check; its notSigned comes from the second key
        // that openRefusesBodies tries.
        QTest::newRow("just over 1 MiB") << QByteArray(json + QByteArray(1024 * 1024 + 1 - json.size(), ' '))
                                         << Kind::tooLarge;
        QTest::newRow("exactly 1 MiB") << QByteArray(json + QByteArray(1024 * 1024 - json.size(), ' '))
                                       << Kind::notSigned;
        QTest::newRow("empty") << QByteArray() << Kind::malformed;
        QTest::newRow("not JSON") << QByteArray("<html>") << Kind::malformed;
        QTest::newRow("array") << QByteArray("[]") << Kind::malformed;
        // Written as text because a QJsonObject could hold this number only as a rounded double,
        // which would no longer be out of range.
        QTest::newRow("build below 64 bits")
            << QByteArray(R"({"version":"1","build":-9223372036854775809,"size":1,"sha256":")" + QByteArray(64, 'a')
                          + R"(","minimumSystem":"2","signature":""})")
            << Kind::malformed;
    }

    void openRefusesBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(ManifestError::Kind, kind);
        if (kind == ManifestError::Kind::notSigned) {
            // The padded body of a correctly signed manifest opens; a wrong key then makes it unsigned.
            QVERIFY(UpdateSignature::open(body, updateKey()));
            const QByteArray other = Ed25519::publicKey(Ed25519::newPrivateKey().value()).value();
            QCOMPARE(UpdateSignature::open(body, UpdatePublicKey::fromBytes(other).value()).error().kind, kind);
            return;
        }
        const auto opened = UpdateSignature::open(body, updateKey());
        QVERIFY(!opened);
        QCOMPARE(opened.error().kind, kind);
    }

    void publicKeyTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        // 32 bytes give 44 characters with one "=" at the end, which is what the "no padding" row
        // cuts off.
        const QByteArray good = m_publicKey.toBase64();
        QTest::newRow("valid") << good << true;
        // 32 bytes whose base64 holds a '/', then the same text with 0xE9 in its place.
        QByteArray withSlash = m_publicKey;
        // Two FF bytes begin with twelve set bits, so the text starts with "//" whatever the
        // random key is. Without this, the replacements below might find no slash and change
        // nothing. The slash text itself has no row, since the altered bytes need not be a usable
        // key.
        withSlash[0] = char(0xFF);
        withSlash[1] = char(0xFF);
        QByteArray slashText = withSlash.toBase64();
        QTest::newRow("0xE9 in place of '/'") << QByteArray(slashText).replace('/', '\xE9') << false;
        QTest::newRow("line break") << QByteArray(good).insert(20, '\n') << false;
        QTest::newRow("trailing line break") << QByteArray(good + '\n') << false;
        QTest::newRow("no padding") << good.chopped(1) << false;
        // This row and the next are correct base64, so the number of decoded bytes must be what
        // refuses them.
        QTest::newRow("31 bytes") << m_publicKey.left(31).toBase64() << false;
        QTest::newRow("33 bytes") << QByteArray(m_publicKey + 'x').toBase64() << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("url alphabet") << QByteArray(slashText).replace('/', '_') << false;
        // The neutral element and a point of order 8: every signature under them is forgeable.
        QTest::newRow("small-order identity point")
            << QByteArray::fromHex("0100000000000000000000000000000000000000000000000000000000000000").toBase64()
            << false;
        QTest::newRow("small-order point of order 8")
            << QByteArray::fromHex("c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac037a").toBase64()
            << false;
        QTest::newRow("all zero") << QByteArray(32, '\0').toBase64() << false;
    }

    void publicKeyTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const auto key = UpdatePublicKey::fromBase64(text);
        QCOMPARE(key.has_value(), valid);
        if (valid)
            QCOMPARE(key->bytes(), m_publicKey);
        else
            QVERIFY(!key.error().errorDescription().isEmpty());
    }

    void tampering()
    {
        // This is the type behind the alias Change; QFETCH needs the same type as the column was
        // declared with.
        QFETCH(std::function<void(UpdateManifest &)>, change);
        UpdateManifest manifest = signedSample();
        change(manifest);
        QVERIFY(!UpdateSignature::verify(manifest, m_publicKey));
    }

    void publicKeyOfWrongSizeNeverVerifies_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("31 bytes") << 31;
        QTest::newRow("33 bytes") << 33;
    }

    void publicKeyOfWrongSizeNeverVerifies()
    {
        QFETCH(int, size);
        // Doubling the key gives enough bytes for the row of 33. Its first 32 are the correct key,
        // so code that ignored the surplus byte would accept it.
        const QByteArray key = (m_publicKey + m_publicKey).left(size);
        QVERIFY(!UpdateSignature::verify(signedSample(), key));
    }

    void otherKeyDoesNotVerify()
    {
        const QByteArray otherPublic = UpdateSignature::publicKey(UpdateSignature::newPrivateKey().value()).value();
        QVERIFY(!UpdateSignature::verify(signedSample(), otherPublic));
        QVERIFY(!UpdateSignature::verify(signedSample(), QByteArray(32, '\0')));
    }

    void invalidPrivateKeyIsAnError_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("31 bytes") << 31;
        QTest::newRow("33 bytes") << 33;
        QTest::newRow("empty") << 0;
    }

    void invalidPrivateKeyIsAnError()
    {
        QFETCH(int, size);
        // The content is arbitrary because the length alone makes the key invalid. Both deriving
        // the public key and signing must report this as an error.
        const QByteArray key(size, 'k');
        QVERIFY(!UpdateSignature::publicKey(key));
        const auto signedManifest = UpdateSignature::sign(sample(), key);
        QVERIFY(!signedManifest);
        QVERIFY(!signedManifest.error().errorDescription().isEmpty());
    }

    void fileDigest_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        // The sizes lie on and just past a boundary of 1 MiB, where reading in chunks tends to
        // lose or repeat data. The last one, 3145745 bytes, ends in a partial chunk of 17.
        QTest::newRow("one chunk exactly") << qint64(1024 * 1024);
        QTest::newRow("one chunk and a byte") << qint64(1024 * 1024 + 1);
        QTest::newRow("several chunks") << qint64(3 * 1024 * 1024 + 17);
    }

    void fileDigest()
    {
        QFETCH(qint64, size);
        // The size is part of the name, so rows do not overwrite one another's file in the shared
        // directory.
        const QString path = fileOfSize(QStringLiteral("file-%1").arg(size), size);
        const auto digest = UpdateSignature::sha256(path);
        QVERIFY(digest);
        QCOMPARE(digest->size(), 64);
        // The reference is lower-case hex, so this also fixes the case of the result.
        QCOMPARE(digest->toLatin1(), wholeFileDigest(path));
        if (size == 0)
            QCOMPARE(*digest, QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void fileDigestReportsErrors()
    {
        const auto missing = UpdateSignature::sha256(m_dir.filePath(QStringLiteral("missing")));
        QVERIFY(!missing);
        // The file itself is called "missing", and the error text has to contain that word.
        QVERIFY(missing.error().errorDescription().contains(QStringLiteral("missing")));
        // A directory exists but cannot be read as a file, so it must give an error and not the
        // digest of empty input.
        QVERIFY(!UpdateSignature::sha256(m_dir.path()));
    }
};

QTEST_GUILESS_MAIN(tst_UpdateSignature)
#include "tst_UpdateSignature.moc"
