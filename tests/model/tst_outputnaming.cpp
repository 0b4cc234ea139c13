/*
 * Checks how a source URL yields a base name and how the first unused path in a folder is found,
 * counting up from the plain name past files, links and claims.
 */
#include "model/OutputNaming.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestOutputNaming : public QObject
{
    Q_OBJECT

    static QString str(const char *text) { return QString::fromUtf8(text); }

private slots:
    void baseName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one extension") << str("/m/song.flac") << str("song");
        QTest::newRow("only the last extension goes") << str("/m/a.b.flac") << str("a.b");
        QTest::newRow("no extension") << str("/m/README") << str("README");
        // A leading dot does not start an extension; cutting there would leave an empty name.
        QTest::newRow("hidden file keeps its name") << str("/m/.take1") << str(".take1");
        QTest::newRow("spaces and non-ASCII") << str("/m/été 2 (live).mp3") << str("été 2 (live)");
    }
    void baseName()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(OutputNaming::baseName(QUrl::fromLocalFile(source)), expected);
    }

    // Existing files, dangling links and claims all take a name; a release gives it back.
    void nextFreeNameSkipsWhatIsTaken()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        OutputNaming naming;
        QCOMPARE(naming.nextFreeName(folder, str("a"), str("mp3")), folder + str("/a.mp3"));

        QVERIFY(QFile(folder + str("/a.mp3")).open(QIODevice::WriteOnly));
        // The link's target does not exist, so a plain existence check, which follows links, would
        // call this name free.
        QVERIFY(QFile::link(folder + str("/gone"), folder + str("/a (1).mp3")));
        naming.claim(folder + str("/a (2).mp3"));
        // The file takes the plain name, the link takes 1 and the claim takes 2, so 3 is next.
        QCOMPARE(naming.nextFreeName(folder, str("a"), str("mp3")), folder + str("/a (3).mp3"));

        naming.release(folder + str("/a (2).mp3"));
        QCOMPARE(naming.nextFreeName(folder, str("a"), str("mp3")), folder + str("/a (2).mp3"));
        // Without an extension there is no trailing dot, and a.mp3 does not block a.
        QCOMPARE(naming.nextFreeName(folder, str("a"), QString()), folder + str("/a"));
        // Asking for a free name does not reserve it: after four requests and one released claim,
        // nothing is held.
        QVERIFY(naming.claimed().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOutputNaming)
#include "tst_outputnaming.moc"
