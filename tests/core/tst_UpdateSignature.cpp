#include "core/StrictBase64.h"
#include "core/UpdateSignature.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class tst_UpdateSignature : public QObject
{
    Q_OBJECT

private:
    QByteArray m_privateKey;
    QByteArray m_publicKey;
    QTemporaryDir m_dir;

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

    UpdateManifest signedSample() { return UpdateSignature::sign(sample(), m_privateKey).value(); }

    QString fileOfSize(const QString &name, qint64 size)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QByteArray block(64 * 1024, '\0');
        for (qint64 written = 0; written < size; written += block.size()) {
            for (qsizetype i = 0; i < block.size(); ++i)
                block[i] = char((written + i) * 31 % 251);
            file.write(block.constData(), std::min<qint64>(block.size(), size - written));
        }
        return path;
    }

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
        QVERIFY(m_dir.isValid());
        m_privateKey = UpdateSignature::newPrivateKey().value();
        m_publicKey = UpdateSignature::publicKey(m_privateKey).value();
    }

    void bundleIdIsTheBuildSetting() { QCOMPARE(UpdateSignature::bundleID(), QStringLiteral(PELORIN_BUNDLE_ID)); }

    void messageHasEightLines()
    {
        UpdateManifest manifest = sample();
        manifest.build = -3;
        const QByteArray expected = "pelorin-update/1\n" + QByteArray(PELORIN_BUNDLE_ID) + "\n"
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
        QCOMPARE(signature->size(), 64);
        QVERIFY(UpdateSignature::verify(signedManifest, m_publicKey));
    }

    void upperCaseDigestStillVerifies()
    {
        UpdateManifest manifest = signedSample();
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
        using Change = std::function<void(UpdateManifest &)>;
        QTest::addColumn<Change>("change");
        QTest::newRow("version") << Change([](UpdateManifest &m) { m.version += u'1'; });
        QTest::newRow("build") << Change([](UpdateManifest &m) { m.build += 1; });
        QTest::newRow("size") << Change([](UpdateManifest &m) { m.size -= 1; });
        QTest::newRow("sha256") << Change([](UpdateManifest &m) { m.sha256[0] = u'0'; });
        QTest::newRow("minimumSystem") << Change([](UpdateManifest &m) { m.minimumSystem = QStringLiteral("2.3"); });
        QTest::newRow("notes changed") << Change([](UpdateManifest &m) { m.notes = QStringLiteral("Faster."); });
        QTest::newRow("notes removed") << Change([](UpdateManifest &m) { m.notes.reset(); });
        QTest::newRow("notes with CRLF") << Change([](UpdateManifest &m) { m.notes = QStringLiteral("Faster.\r\nSmaller."); });
        QTest::newRow("signature not base64") << Change([](UpdateManifest &m) { m.signature = QStringLiteral("not base64!"); });
        QTest::newRow("signature with line break") << Change([](UpdateManifest &m) { m.signature.insert(44, u'\n'); });
        QTest::newRow("signature with trailing line break") << Change([](UpdateManifest &m) { m.signature += u'\n'; });
        QTest::newRow("signature without padding") << Change([](UpdateManifest &m) { m.signature.chop(2); });
        QTest::newRow("signature empty") << Change([](UpdateManifest &m) { m.signature.clear(); });
        QTest::newRow("signature of 63 bytes") << Change([](UpdateManifest &m) {
            m.signature = QString::fromLatin1(StrictBase64::decode(m.signature.toLatin1())->left(63).toBase64());
        });
        QTest::newRow("signature non-ASCII") << Change([](UpdateManifest &m) { m.signature[0] = u'é'; });
    }

    void tampering()
    {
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
        QTest::newRow("one chunk exactly") << qint64(1024 * 1024);
        QTest::newRow("one chunk and a byte") << qint64(1024 * 1024 + 1);
        QTest::newRow("several chunks") << qint64(3 * 1024 * 1024 + 17);
    }

    void fileDigest()
    {
        QFETCH(qint64, size);
        const QString path = fileOfSize(QStringLiteral("file-%1").arg(size), size);
        const auto digest = UpdateSignature::sha256(path);
        QVERIFY(digest);
        QCOMPARE(digest->size(), 64);
        QCOMPARE(digest->toLatin1(), wholeFileDigest(path));
        if (size == 0)
            QCOMPARE(*digest, QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void fileDigestReportsErrors()
    {
        const auto missing = UpdateSignature::sha256(m_dir.filePath(QStringLiteral("missing")));
        QVERIFY(!missing);
        QVERIFY(missing.error().errorDescription().contains(QStringLiteral("missing")));
        QVERIFY(!UpdateSignature::sha256(m_dir.path()));
    }
};

QTEST_GUILESS_MAIN(tst_UpdateSignature)
#include "tst_UpdateSignature.moc"
