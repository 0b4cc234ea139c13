/*
 * Checks how ExecutableRunningBundle finds the application folder from the path of its executable,
 * and how text values are read from that folder's Contents/Info.plist. bundlePath works on paths
 * alone; the property list tests lay out a bundle in a temporary folder with write() and, for
 * well-formed lists, encoded(). A list that is missing, malformed, too large or reached through a
 * link must give no value rather than an error or a crash.
 */
#include "TestHelpers.h"

#include "core/PropertyList.h"
#include "platform/ExecutableRunningBundle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <plist/plist.h>

#include <cstdlib>

namespace {

enum class Encoding { xml, binary };

// Builds the same dictionary in either format, so both rows of infoPlist expect the same answers.
// Count is an integer on purpose, to test a value that is not text.
QByteArray encoded(Encoding encoding)
{
    plist_t dict = plist_new_dict();
    // The dictionary takes over each node put into it, so the single plist_free below releases
    // them all.
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string("org.pelorin.Pelorin"));
    plist_dict_set_item(dict, "CFBundleVersion", plist_new_string("42"));
    plist_dict_set_item(dict, "Count", plist_new_uint(7));
    char *bytes = nullptr;
    uint32_t length = 0;
    if (encoding == Encoding::xml)
        plist_to_xml(dict, &bytes, &length);
    else
        plist_to_bin(dict, &bytes, &length);
    // Copies the bytes, so libplist's buffer can be freed before the return. The length is passed
    // because a binary list may contain zero bytes.
    QByteArray result(bytes, length);
    std::free(bytes);
    plist_free(dict);
    return result;
}

bool write(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folders. If this fails, the open below fails
    // too and the caller gets false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure. The file is closed as it goes out of scope, so the caller
    // can read the bytes back at once.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class tst_RunningBundle : public QObject
{
    Q_OBJECT

private slots:
    void bundlePath_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("bundle");

        QTest::newRow("installed") << str("/opt/Pelorin.app/Contents/MacOS/Pelorin") << str("/opt/Pelorin.app");
        // The folder's name need not match the executable's and may contain spaces; the layout
        // below it decides.
        QTest::newRow("installed under another name")
            << str("/home/a/Apps/Old Pelorin.app/Contents/MacOS/Pelorin") << str("/home/a/Apps/Old Pelorin.app");
        QTest::newRow("build tree") << str("/home/a/pelorin/build/src/app/Pelorin") << QString();
        // The name ends in .app, but Contents/MacOS is missing between it and the executable.
        QTest::newRow("folder only named like an app") << str("/opt/Pelorin.app/Pelorin") << QString();
        // Only the root lies above this executable, so there are not enough folders to go up.
        QTest::newRow("at the top of the tree") << str("/Pelorin") << QString();
    }

    void bundlePath()
    {
        QFETCH(QString, executable);
        QFETCH(QString, bundle);
        // The test creates none of these paths, so the answer has to come from the text of the
        // path.
        QCOMPARE(ExecutableRunningBundle(executable).path().value_or(QString()), bundle);
    }

    void infoPlist_data()
    {
        QTest::addColumn<Encoding>("encoding");
        QTest::newRow("XML") << Encoding::xml;
        QTest::newRow("binary") << Encoding::binary;
    }

    void infoPlist()
    {
        QFETCH(Encoding, encoding);
        QTemporaryDir dir;
        const QString app = dir.filePath(QStringLiteral("Pelorin.app"));
        QVERIFY(write(app + QStringLiteral("/Contents/Info.plist"), encoded(encoding)));
        // Only Info.plist was written. The executable named here does not exist, and its path is
        // enough to find the list.
        const ExecutableRunningBundle bundle(app + QStringLiteral("/Contents/MacOS/Pelorin"));
        QCOMPARE(bundle.infoText(QStringLiteral("CFBundleVersion")), std::optional(str("42")));
        QCOMPARE(bundle.infoText(QStringLiteral("CFBundleIdentifier")), std::optional(str("org.pelorin.Pelorin")));
        // The key exists but holds the integer 7, which is not turned into "7". An absent key, as
        // in the next line, gives the same nullopt.
        QCOMPARE(bundle.infoText(QStringLiteral("Count")), std::nullopt);
        QCOMPARE(bundle.infoText(QStringLiteral("PelorinUpdateKey")), std::nullopt);
    }

    void unreadableInfoPlist_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("link");

        // Empty content without a link means that no file is written at all.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a property list") << QByteArray("CFBundleVersion=42") << false;
        // A well-formed list, but with an array at the top there are no keys to look up.
        QTest::newRow("an array at the top")
            << QByteArray("<plist><array><string>42</string></array></plist>") << false;
        // The padding alone is 1 << 20 = 1048576 bytes, so with the tags the file is over the
        // limit. The version comes first and is well formed, which leaves the size as the reason
        // to refuse.
        QTest::newRow("larger than 1 MiB")
            << (QByteArray("<plist><dict><key>CFBundleVersion</key><string>42</string><key>Pad</key><string>")
                + QByteArray(1 << 20, 'x') + QByteArray("</string></dict></plist>"))
            << false;
        // The content is the same list that infoPlist reads successfully, so it is the link that
        // must be refused.
        QTest::newRow("a link") << encoded(Encoding::xml) << true;
        // Binary lists whose dictionary keys hold bytes libplist asserts on while it reads them:
        // the reading must fail, not stop the application.
        QTest::newRow("binary key libplist asserts on") << QByteArray::fromHex(
            "62706c6973743030d90102030405060708090a0b0a0c0d0e0f12135f1012434642756e646c6545786563757461626c65"
            "5f1012434642756e646c654964656e7469666965725cbdb9bd866e643c2f737472696e673e0101000000000000001400"
            "000000000000000000537472696e675f100f434642756e646c6556657273696f6e55436f756e7455466c6167735f1016"
            "4c534d696e696d756d53797374656d56657273696f6e5f101050656c6f72696ed57064b2322e333650081b306c6f7269"
            "6e5f10136f72672e70656c6f72696e2e50656c6f72696e55302e322e3051321003a2101109233ff8000000000000b232"
            "2e333650081b3045526f81878da6b9c1d7dddfe1e43c2f737472696e673e010100000000000000140000000000000000"
            "00000000000000f4") << false;
        QTest::newRow("another binary key libplist asserts on") << QByteArray::fromHex(
            "62706c6973743030d90102030405060708090a0b050c0d0e0f12135f1012434642756e646c654578657461626c3c706c"
            "6973742076657273697f000000000000003e6965725cbdb9bd866e646c654e616d655f101a434642756e646c6553686f"
            "727456657273306f6e3c646174653e5f100f434642756e646c6556657273696f6e55436f756e7455466c6167735f1016"
            "4c534d696e696d756d53797374656d56657273696f6e5f101050656c6f72696ed57064b2322e333650081b306c6f5f72"
            "69136e106f72672e70656c6f72696e2e50656c6f72696e55302e322e3051321003a2101109233ff8000000000000b232"
            "2e333650081b3045526f0000000000000000000000000000000081878da6b9c1d7dddfe1e43c2f737472696e673e0101"
            "0000000000000014000000000000000000000000000000f4") << false;
    }

    void unreadableInfoPlist()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString plist = dir.filePath(QStringLiteral("Pelorin.app/Contents/Info.plist"));
        // The folder is needed in each case: QFile::link does not create it, and the missing row
        // is about a missing file, not a missing folder.
        QVERIFY(QDir().mkpath(QFileInfo(plist).absolutePath()));
        if (link) {
            QVERIFY(write(dir.filePath(QStringLiteral("elsewhere.plist")), content));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere.plist")), plist));
        } else if (!content.isEmpty()) {
            QVERIFY(write(plist, content));
        }
        // The list is refused as a whole, not just the one key; the bundle must then report the
        // version as absent.
        QVERIFY(!PropertyList::readTextValues(plist));
        const ExecutableRunningBundle bundle(dir.filePath(QStringLiteral("Pelorin.app/Contents/MacOS/Pelorin")));
        QCOMPARE(bundle.infoText(QStringLiteral("CFBundleVersion")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(tst_RunningBundle)
#include "tst_RunningBundle.moc"
