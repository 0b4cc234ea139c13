// A finished part file takes its final name by whichever way the file system offers, and
// never replaces a file that is already there.
#include "model/OutputFile.h"

#include "TestFiles.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// What the replaced system calls answer; 0 lets the real call run.
int g_renameError = 0;
// The replacement lambdas capture nothing, so they read their error code from here when called.
int g_linkError = 0;

// Starts from the real calls and swaps out only those given a nonzero error. The codes are shared,
// so a later call also changes what an earlier table with replacements answers: use one table at a
// time.
OutputFile::SystemCalls callsFailingWith(int renameError, int linkError)
{
    g_renameError = renameError;
    g_linkError = linkError;
    OutputFile::SystemCalls calls = OutputFile::systemCalls();
    if (renameError)
        calls.renameNoReplace = [](const char *, const char *) {
            // Mimics the system convention: the reason in errno, then -1 as the result.
            errno = g_renameError;
            return -1;
        };
    if (linkError)
        calls.link = [](const char *, const char *) {
            errno = g_linkError;
            return -1;
        };
    return calls;
}

// A failed QVERIFY returns from this helper only; the test is marked failed but its caller runs
// on. The file closes on return, so the bytes are written out by then.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each row picks which system calls fail, which steers the move to the exclusive rename, the hard
// link or the placeholder. The files are real ones in a temporary folder, so the result is judged
// by what is on disk as well as by the returned error.
class TestOutputFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moveWithoutReplacing_data()
    {
        QTest::addColumn<int>("renameError");
        QTest::addColumn<int>("linkError");
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<int>("expected"); // -1: moved, else the OutputFileError kind
        QTest::addColumn<QString>("description");

        // The test tells success by the sign, so this relies on no error kind having a negative
        // value.
        const int moved = -1;
        QTest::newRow("exclusive rename") << 0 << 0 << false << moved << QString();
        QTest::newRow("exclusive rename, name taken") << 0 << 0 << true << int(OutputFileError::nameTaken) << QString();
        // EINVAL from the rename leads on to the link, which is real here because its code is 0.
        QTest::newRow("hard link where the rename cannot refuse to replace")
            << EINVAL << 0 << false << moved << QString();
        QTest::newRow("hard link, name taken") << EINVAL << 0 << true << int(OutputFileError::nameTaken) << QString();
        QTest::newRow("placeholder where neither works (exFAT through FUSE)")
            << EINVAL << EPERM << false << moved << QString();
        // ENOSYS and EOPNOTSUPP must count as "not offered", just like EINVAL and EPERM in the row
        // before.
        QTest::newRow("placeholder on a kernel without the rename flag")
            << ENOSYS << EOPNOTSUPP << false << moved << QString();
        QTest::newRow("placeholder, name taken")
            << EINVAL << EPERM << true << int(OutputFileError::nameTaken) << QString();
        // The real link would work here, so a failed move shows that EROFS ends the attempt
        // instead of leading to the next way.
        QTest::newRow("rename fails for another reason")
            << EROFS << 0 << false << int(OutputFileError::moveFailed) << str("Read-only file system");
        // Likewise ENOSPC from the link must not lead on to the placeholder.
        QTest::newRow("hard link fails for another reason")
            << EINVAL << ENOSPC << false << int(OutputFileError::moveFailed) << str("No space left on device");
    }
    void moveWithoutReplacing()
    {
        QFETCH(int, renameError);
        QFETCH(int, linkError);
        QFETCH(bool, nameTaken);
        QFETCH(int, expected);
        QFETCH(QString, description);

        QTemporaryDir folder;
        const QString part = folder.filePath(str(".song.pelorin-part-0123456789ab.mp3"));
        const QString output = folder.filePath(str("song.mp3"));
        writeFile(part, "converted");
        if (nameTaken)
            writeFile(output, "someone else's file");

        const auto result =
            OutputFile::moveWithoutReplacing(part, output, nullptr, callsFailingWith(renameError, linkError));

        if (expected < 0) {
            // The error is read only when there is no value, since the message may be evaluated on
            // success too.
            QVERIFY2(result, qPrintable(result ? QString() : result.error().errorDescription()));
            // Comparing the whole listing also shows that the part name is gone.
            QCOMPARE(filesUnder(folder.path()), strings({"song.mp3"}));
            QCOMPARE(contents(output), QByteArray("converted"));
            return;
        }
        QVERIFY(!result);
        QCOMPARE(int(result.error().kind()), expected);
        QVERIFY(!result.error().errorDescription().isEmpty());
        // Rows without a text need only some description; the two moveFailed rows expect the
        // system's wording for their code.
        if (!description.isEmpty())
            QCOMPARE(result.error().errorDescription(), description);
        // Nothing was replaced, nothing was lost, no placeholder stayed behind.
        QCOMPARE(contents(part), QByteArray("converted"));
        // With the name taken, the earlier file must keep its bytes; otherwise a failed move must
        // leave the name free.
        if (nameTaken)
            QCOMPARE(contents(output), QByteArray("someone else's file"));
        else
            QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
