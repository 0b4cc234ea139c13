// What becomes of each file of an ended ffmpeg run: a file alone has its run's outcome; a file
// of a shared run is done with a good output, and otherwise goes back to waiting for a run of
// its own unless it was removed, its own source changed or the batch was stopped.
#include "model/ConversionRun.h"

#include <QTest>

using ConversionRun::Outcome;

namespace {

// Turns a table cell into the error that settle() receives. Two words are reserved, an empty cell
// means no error, and other text becomes the message of an ordinary failure, so "bad" comes back
// from described() as "failed: bad".
std::optional<FFmpegError> errorNamed(const QString &name)
{
    if (name == QLatin1String("cancelled"))
        return FFmpegError::cancellation();
    if (name == QLatin1String("descriptors"))
        return FFmpegError::descriptorShortage(QStringLiteral("Too many open files"));
    if (!name.isEmpty())
        return FFmpegError::failure(name);
    return std::nullopt;
}

// "done", "waiting", "cancelled" or "failed: MESSAGE".
QString described(const Outcome &outcome)
{
    // The kinds that leave the file without a final result are picked out first. Only what remains
    // is read by its error, where no error means done.
    if (outcome.kind == Outcome::backToWaiting)
        return QStringLiteral("waiting");
    if (outcome.kind == Outcome::rejoins)
        return QStringLiteral("rejoins");
    if (outcome.kind == Outcome::heldBack)
        return QStringLiteral("held back");
    if (!outcome.error)
        return QStringLiteral("done");
    if (outcome.error->is(FFmpegError::cancelled))
        return QStringLiteral("cancelled");
    return QStringLiteral("failed: ") + outcome.error->errorDescription();
}

} // namespace

class TestConversionRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settle_data()
    {
        QTest::addColumn<QString>("error"); // its verdict: "", "cancelled" or a failure's message
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("sourceChange");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("mayWait"); // one short of descriptors may wait for another try
        QTest::addColumn<QString>("outcome");
        const QString none;
        const QString bad = QStringLiteral("bad");
        const QString changed = QStringLiteral("changed");
        QTest::newRow("alone, good") << none << false << none << true << false << true << QStringLiteral("done");
        QTest::newRow("alone, failed") << bad << false << none << true << false << true
                                       << QStringLiteral("failed: bad");
        QTest::newRow("alone, cancelled")
            << QStringLiteral("cancelled") << false << none << true << true << true << QStringLiteral("cancelled");
        // The run itself reported no error, yet the outcome is cancelled: removal turns a good
        // result into a cancellation.
        QTest::newRow("alone, removed while checked")
            << none << true << none << true << false << true << QStringLiteral("cancelled");
        // Here the failure outranks the removal, so the message is kept. Compare the row above,
        // where there was no error to keep.
        QTest::newRow("alone, failed and removed")
            << bad << true << none << true << false << true << QStringLiteral("failed: bad");
        QTest::newRow("shared, good") << none << false << none << false << false << true << QStringLiteral("done");
        QTest::newRow("shared, removed") << none << true << none << false << false << true
                                         << QStringLiteral("cancelled");
        QTest::newRow("shared, failed") << bad << false << none << false << false << true << QStringLiteral("waiting");
        // The batch was not stopped and this file was not removed, so the cancellation was not
        // meant for it. It rejoins, an outcome distinct from the "waiting" of a shared run that
        // failed.
        QTest::newRow("shared, cancelled by a neighbour's removal")
            << QStringLiteral("cancelled") << false << none << false << false << true << QStringLiteral("rejoins");
        // The file has two errors, and the one about its source is reported: "changed", not "bad".
        // Without the source change the same row would be "waiting", as in "shared, failed".
        QTest::newRow("shared, its own source changed")
            << bad << false << changed << false << false << true << QStringLiteral("failed: changed");
        QTest::newRow("shared, stopped") << QStringLiteral("cancelled") << false << none << false << true << true
                                         << QStringLiteral("cancelled");
        const QString shortage = QStringLiteral("descriptors");
        QTest::newRow("alone, no descriptors, may wait")
            << shortage << false << none << true << false << true << QStringLiteral("held back");
        QTest::newRow("shared, no descriptors, may wait")
            << shortage << false << none << false << false << true << QStringLiteral("held back");
        // With mayWait false a shortage is treated like another failure: final for a file alone,
        // and a return to waiting for a file of a shared run, as the next row shows.
        QTest::newRow("alone, no descriptors, tried again already")
            << shortage << false << none << true << false << false << QStringLiteral("failed: Too many open files");
        QTest::newRow("shared, no descriptors, tried again already")
            << shortage << false << none << false << false << false << QStringLiteral("waiting");
        // Removal is stronger than a shortage even though mayWait is true, so a removed file is
        // not held back for another try.
        QTest::newRow("no descriptors, removed")
            << shortage << true << none << false << false << true << QStringLiteral("cancelled");
        // Stopping the batch does not discard an output that is already good.
        QTest::newRow("shared, good when stopped")
            << none << false << none << false << true << true << QStringLiteral("done");
    }
    void settle()
    {
        QFETCH(QString, error);
        QFETCH(bool, removed);
        QFETCH(QString, sourceChange);
        QFETCH(bool, alone);
        QFETCH(bool, stopped);
        QFETCH(bool, mayWait);
        QFETCH(QString, outcome);
        // The fields are filled by position: the run's verdict, the removal, then the source's own
        // error. Both texts go through errorNamed(), so an empty sourceChange becomes "no change".
        const ConversionRun::Ended ended{errorNamed(error), removed, errorNamed(sourceChange)};
        QCOMPARE(described(ConversionRun::settle(ended, alone, stopped, mayWait)), outcome);
    }
};

QTEST_GUILESS_MAIN(TestConversionRun)
#include "tst_conversionrun.moc"
