/*
 * Checks that SIGTERM, SIGINT or SIGHUP ends a running batch conversion with exit code 0, no
 * question asked, and no partial file or process left behind. A long source is made once; each row
 * copies it to a fresh folder, starts the child program, waits until a conversion is visibly under
 * way and then sends the signal. File names and /proc command lines serve as evidence from outside
 * the child.
 */
#include "MediaFixtures.h"
#include "TestHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The processes whose command line mentions `text`.
QStringList processesMentioning(const QString &text)
{
    QStringList found;
    const QByteArray needle = text.toUtf8();
    QDirIterator it(str("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        bool isNumber = false;
        it.fileName().toInt(&isNumber);
        if (!isNumber)
            continue;
        // A process may end between the listing and this read, so a failed open is skipped.
        QFile cmdline(it.filePath() + str("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = cmdline.readAll();
        // Arguments are separated by NUL bytes, so the text has to lie within one argument; the
        // spaces are put in after the search, for a readable failure message.
        if (line.contains(needle))
            found << it.fileName() + str(": ") + QString::fromUtf8(line.replace('\0', ' '));
    }
    return found;
}

} // namespace

class TestTermination : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Twenty minutes of sound: the conversion is still running whenever the signal comes.
        m_source =
            m_media.make(str("long.flac"),
                         {str("-f"), str("lavfi"), str("-i"), str("sine=frequency=440:sample_rate=44100:duration=1200"),
                          str("-ac"), str("2"), str("-compression_level"), str("0")});
        QVERIFY(!m_source.isEmpty());
        m_child =
            QDir(QString::fromLocal8Bit(qgetenv("PELORIN_BUILD_DIR"))).filePath(str("tests/app/shell_batch_child"));
        QVERIFY2(QFileInfo(m_child).isExecutable(), qPrintable(m_child));
    }

    void signalEndsTheBatchWithoutAsking_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalEndsTheBatchWithoutAsking()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir home;
        const QString folder = home.filePath(str("music"));
        QVERIFY(QDir().mkpath(folder));
        const QString source = QDir(folder).filePath(str("long.flac"));
        QVERIFY(QFile::copy(m_source, source));

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(str("QT_QPA_PLATFORM"), str("offscreen"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(m_child, {home.path(), source});
        QVERIFY(app.waitForStarted());
        // waitForReadyRead() can return on part of a line, so the loop goes on until a whole one
        // is there.
        while (!app.canReadLine())
            QVERIFY2(app.waitForReadyRead(60000), "the conversion did not start");
        QCOMPARE(app.readLine().trimmed(), QByteArray("converting"));
        // The temporary names start with a dot, so they are listed only with QDir::Hidden.
        const auto partFiles = [&] {
            return QDir(folder).entryList({str("*.pelorin-part-*")}, QDir::Files | QDir::Hidden);
        };
        // The signal must not come earlier: without a part file there would be nothing to clean up
        // and the checks below would prove little.
        QVERIFY(QTest::qWaitFor([&] { return partFiles().size() == 1; }, 30000));
        QVERIFY(!processesMentioning(QDir(folder).filePath(str(".long.pelorin-part-"))).isEmpty()); // ffmpeg at work

        QCOMPARE(::kill(pid_t(app.processId()), signalNumber), 0);
        QVERIFY2(app.waitForFinished(30000), "the application did not end");
        // A signal left to its default action would show as CrashExit, so a normal exit means the
        // program handled it.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(!app.readAll().contains("asked"));
        QCOMPARE(partFiles(), QStringList());
        // Just the source may remain: neither a part file nor a finished output.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{str("long.flac")});
        QCOMPARE(processesMentioning(folder), QStringList());
    }

private:
    MediaFixtures m_media;
    QString m_source;
    QString m_child;
};

QTEST_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"
