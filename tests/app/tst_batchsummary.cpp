#include "AppTranslations.h"

#include "MediaFixtures.h"
#include "TestHelpers.h"
#include "WindowHarness.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// After a batch the window says what it did, in the bar and the title, until something changes.
class TestBatchSummary : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_clip;
    QString m_wav;
    int m_counter = 0;

    QString copy(const QString &source, const QString &name)
    {
        const QString folder = m_root.filePath(QStringLiteral("case%1").arg(m_counter));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile::copy(source, path);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTranslations::install(QLocale(QLocale::English));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_clip = fixtures.testsrcMp4();
        m_wav = fixtures.toneWav();
        QVERIFY(!m_clip.isEmpty() && !m_wav.isEmpty());
    }

    // A file the chosen format cannot be made from is flagged as soon as it is analysed, and
    // again whenever the format changes; the bar counts them.
    void filesThatCannotConvertAreFlagged()
    {
        ++m_counter;
        Harness h(QFileInfo(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))).absolutePath(),
                  [](Preferences &preferences) { preferences.setFormat(OutputFormat::mp4); });
        h.model().add(
            {QUrl::fromLocalFile(copy(m_clip, str("clip.mp4"))), QUrl::fromLocalFile(copy(m_wav, str("song.wav")))});
        QTRY_VERIFY_WITH_TIMEOUT(h.model().items().size() == 2 && h.model().isAnalysisIdle(), 30000);
        h.window->refreshNow();
        const int song = h.item(0).url().fileName() == str("song.wav") ? 0 : 1;
        QVERIFY2(h.row(song).data(FileListModel::DetailRole).toString().startsWith(str("No video for MP4 (H.264)")),
                 qPrintable(h.row(song).data(FileListModel::DetailRole).toString()));
        QVERIFY(!h.row(1 - song).data(FileListModel::DetailRole).toString().startsWith(str("No video")));
        // Its badge says why instead of "Ready", and a screen reader hears the same word.
        QCOMPARE(h.row(song).data(FileListModel::CannotConvertRole).toString(), str("No video"));
        QCOMPARE(h.row(song).data(Qt::AccessibleTextRole).toString(), str("song.wav, No video"));
        QCOMPARE(h.row(1 - song).data(FileListModel::CannotConvertRole).toString(), QString());
        QCOMPARE(h.row(1 - song).data(Qt::AccessibleTextRole).toString(), str("clip.mp4, Ready"));
        QWidget *row = child<QWidget>(h.bar(), "summaryRow");
        QVERIFY(row->isVisible());
        QCOMPARE(child<QLabel>(h.bar(), "summaryLabel")->text(),
                 str("1 of 2 files cannot be converted to MP4 (H.264)"));

        // As MP3 both can be made: nothing is flagged.
        h.preferences().setFormat(OutputFormat::mp3);
        h.window->refreshNow();
        QVERIFY(!h.row(song).data(FileListModel::DetailRole).toString().startsWith(str("No video")));
        QCOMPARE(h.row(song).data(FileListModel::CannotConvertRole).toString(), QString());
        QCOMPARE(h.row(song).data(Qt::AccessibleTextRole).toString(), str("song.wav, Ready"));
        QVERIFY(!row->isVisible());

        // A list of only such files gives Convert nothing to start.
        h.preferences().setFormat(OutputFormat::mp4);
        h.model().removeAll();
        h.model().add({QUrl::fromLocalFile(copy(m_wav, str("alone.wav")))});
        QTRY_VERIFY_WITH_TIMEOUT(h.model().items().size() == 1 && h.model().isAnalysisIdle(), 30000);
        h.window->refreshNow();
        QVERIFY(!h.window->convertAction()->isEnabled());
        QCOMPARE(child<QLabel>(h.bar(), "summaryLabel")->text(), str("1 of 1 file cannot be converted to MP4 (H.264)"));
    }

    void theEndIsToldUntilSomethingChanges_data()
    {
        QTest::addColumn<bool>("withAudioOnly");
        QTest::addColumn<QString>("summary");
        // The audio file is skipped (it has no video); a file spoilt after its analysis fails.
        QTest::newRow("one file cannot become a video, one fails") << true << str("2 converted, 1 failed");
        QTest::newRow("all converted") << false << str("2 converted");
    }
    void theEndIsToldUntilSomethingChanges()
    {
        QFETCH(bool, withAudioOnly);
        QFETCH(QString, summary);
        ++m_counter;
        // The real ffmpeg: the audio file fails as the batch reaches it (it has no video).
        Harness h(QFileInfo(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))).absolutePath(),
                  [](Preferences &preferences) { preferences.setFormat(OutputFormat::mp4); });
        QList<QUrl> files{QUrl::fromLocalFile(copy(m_clip, str("one.mp4"))),
                          QUrl::fromLocalFile(copy(m_clip, str("two.mp4")))};
        if (withAudioOnly)
            files << QUrl::fromLocalFile(copy(m_wav, str("song.wav")))
                  << QUrl::fromLocalFile(copy(m_clip, str("three.mp4")));
        h.model().add(files);
        QTRY_VERIFY_WITH_TIMEOUT(h.model().items().size() == files.size() && h.model().isAnalysisIdle(), 30000);
        if (withAudioOnly) {
            QFile spoilt(files.at(1).toLocalFile());
            QVERIFY(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
            spoilt.write(QByteArray(4096, 'x'));
        }
        QWidget *row = child<QWidget>(h.bar(), "summaryRow");
        // Before the batch the row shows only the files that cannot become a video.
        h.window->refreshNow();
        QCOMPARE(row->isVisible(), withAudioOnly);
        QTRY_VERIFY(h.window->convertAction()->isEnabled());
        h.window->convertAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!h.model().isConverting() && !h.model().isStopping(), 60000);
        h.window->refreshNow();

        QVERIFY(row->isVisible());
        QVERIFY2(child<QLabel>(h.bar(), "summaryLabel")->text().startsWith(summary),
                 qPrintable(child<QLabel>(h.bar(), "summaryLabel")->text()));
        QCOMPARE(h.window->windowTitle(), summary + QString::fromUtf8(" \u2014 Pelorin"));
        QAbstractButton *showFailed = child<QAbstractButton>(h.bar(), "showFailedButton");
        QCOMPARE(showFailed->isVisible(), withAudioOnly);
        if (withAudioOnly) {
            // "Show Failed" follows the summary's text at the row's spacing: neither the label nor
            // the button holds room beyond its text (the button has no icon to make room for).
            const QLabel *label = child<QLabel>(h.bar(), "summaryLabel");
            const int labelRoom = label->width() - label->fontMetrics().horizontalAdvance(label->text());
            const int buttonRoom =
                showFailed->width() - showFailed->fontMetrics().horizontalAdvance(showFailed->text());
            QVERIFY2(labelRoom <= 8 && buttonRoom <= 8,
                     qPrintable(QStringLiteral("%1, %2").arg(labelRoom).arg(buttonRoom)));
            QTest::mouseClick(showFailed, Qt::LeftButton);
            QCOMPARE(h.window->selection().size(), 1);
            // The audio file was skipped: still to convert, flagged, neither failed nor converted.
            for (int at = 0; at < files.size(); ++at)
                if (h.item(at).url().fileName() == str("song.wav"))
                    QCOMPARE(h.item(at).status().kind(), ConversionStatus::ready);
        }

        // A change of format ends the summary; the skipped audio file is still flagged.
        h.preferences().setFormat(OutputFormat::mkv);
        h.window->refreshNow();
        QCOMPARE(row->isVisible(), withAudioOnly);
        if (withAudioOnly)
            QVERIFY(
                child<QLabel>(h.bar(), "summaryLabel")->text().startsWith(str("1 of 1 file cannot be converted to")));
        QCOMPARE(h.window->windowTitle(), QStringLiteral("%1 files \u2014 Pelorin").arg(files.size()));
    }
};

QTEST_MAIN(TestBatchSummary)
#include "tst_batchsummary.moc"
