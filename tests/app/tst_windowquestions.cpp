#include "AppTranslations.h"

#include "FakeTools.h"
#include "MediaFixtures.h"
#include "QuestionAnswerer.h"
#include "TestHelpers.h"
#include "WindowHarness.h"

#include <QTemporaryDir>
#include <QTest>

// Taking rows off the list while they convert stops work: the window asks first.
class TestWindowQuestions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_wav;
    int m_counter = 0;

    // Three files, two converting (two slots) and one waiting, on an ffmpeg that runs a minute.
    std::unique_ptr<Harness> batchOfThree()
    {
        auto h =
            std::make_unique<Harness>(makeFakeTools(m_root.filePath(QStringLiteral("tools%1").arg(++m_counter)), 60));
        const QString folder = m_root.filePath(QStringLiteral("batch%1").arg(m_counter));
        QDir().mkpath(folder);
        QList<QUrl> files;
        for (int index = 1; index <= 3; ++index) {
            const QString path = QDir(folder).filePath(QStringLiteral("%1.wav").arg(index));
            QFile::copy(m_wav, path);
            files << QUrl::fromLocalFile(path);
        }
        h->model().add(files);
        const auto analysed = [&] {
            return h->model().items().size() == 3 && h->model().isAnalysisIdle() && h->model().canStart();
        };
        if (!QTest::qWaitFor(analysed, 30000))
            return nullptr;
        h->model().start();
        if (!QTest::qWaitFor([&] { return h->model().runningJobs() == 2; }, 30000))
            return nullptr;
        return h;
    }

    static int converting(const Harness &h)
    {
        int count = 0;
        for (const auto &item : h.model().items())
            count += item->status().is(ConversionStatus::converting);
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTranslations::install(QLocale(QLocale::English));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav();
        QVERIFY(!m_wav.isEmpty());
    }

    // How each way of taking rows off asks, and what each answer leaves.
    void removingConvertingRowsAsks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("Clear List, Enter keeps the batch")
            << str("clear") << str("enter") << str("Clear the list and stop 2 conversions?") << 3;
        QTest::newRow("Clear List, Escape keeps the batch")
            << str("clear") << str("escape") << str("Clear the list and stop 2 conversions?") << 3;
        QTest::newRow("Clear List, confirmed")
            << str("clear") << str("Clear List") << str("Clear the list and stop 2 conversions?") << 0;
        QTest::newRow("Delete on a converting row, Enter keeps it")
            << str("delete") << str("enter") << str("Remove the files and stop 1 conversion?") << 3;
        QTest::newRow("Delete on a converting row, confirmed")
            << str("delete") << str("Remove") << str("Remove the files and stop 1 conversion?") << 2;
        QTest::newRow("row menu on a converting row, confirmed")
            << str("menu") << str("Remove") << str("Remove the files and stop 1 conversion?") << 2;
    }
    void removingConvertingRowsAsks()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(int, rowsLeft);
        const auto h = batchOfThree();
        QVERIFY(h);
        QuestionAnswerer answerer;
        answerer.answerNext([&](QMessageBox &box) {
            if (answer == str("enter"))
                QTest::keyClick(&box, Qt::Key_Return);
            else if (answer == str("escape"))
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                clickButton(box, answer);
        });
        const int convertingRow = h->item(0).status().is(ConversionStatus::converting) ? 0 : 1;
        if (how == str("clear")) {
            h->window->clearListAction()->trigger();
        } else if (how == str("delete")) {
            h->view().setCurrentIndex(h->row(convertingRow));
            h->view().setFocus();
            QTRY_VERIFY(h->window->removeAction()->isEnabled());
            QTest::keyClick(&h->view(), Qt::Key_Delete);
        } else {
            h->triggerMenuEntry(convertingRow, str("Remove from List"));
        }
        QCOMPARE(answerer.asked, 1);
        QCOMPARE(answerer.text, question);
        QCOMPARE(answerer.defaultButton, str("Cancel"));
        QCOMPARE(h->model().items().size(), rowsLeft);
        if (rowsLeft == 3) {
            QVERIFY(h->model().isConverting());
            QCOMPARE(converting(*h), 2);
        }
    }

    // Rows that do not convert leave at once, batch or not.
    void removingOtherRowsDoesNotAsk()
    {
        const auto h = batchOfThree();
        QVERIFY(h);
        int waitingRow = -1;
        for (int row = 0; row < 3; ++row)
            if (h->item(row).status().is(ConversionStatus::waiting))
                waitingRow = row;
        QVERIFY(waitingRow >= 0);
        QuestionAnswerer answerer;
        h->triggerMenuEntry(waitingRow, str("Remove from List"));
        QCOMPARE(h->model().items().size(), 2);
        QCOMPARE(converting(*h), 2);

        h->model().stop();
        QTRY_VERIFY(!h->model().isConverting());
        h->window->clearListAction()->trigger();
        QVERIFY(h->model().items().isEmpty());
        QCOMPARE(answerer.asked, 0);
    }
};

QTEST_MAIN(TestWindowQuestions)
#include "tst_windowquestions.moc"
