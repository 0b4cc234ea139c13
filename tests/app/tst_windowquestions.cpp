#include "AppTranslations.h"

#include "FakeTools.h"
#include "MediaFixtures.h"
#include "QuestionAnswerer.h"
#include "TestHelpers.h"
#include "WindowHarness.h"

#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Taking rows off the list while they convert stops work, and converting files again makes a
// second copy of each: the window asks first.
class TestWindowQuestions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_wav;
    // Raised once for each batchOfThree call and each convertingAgainAsks row, so that no two of
    // them share a folder under m_root and output names never meet those of an earlier row.
    int m_counter = 0;

    // Three files, two converting (two slots) and one waiting, on an ffmpeg that runs a minute.
    std::unique_ptr<Harness> batchOfThree()
    {
        // The counter goes up in this statement, before the folder below reads it: the first call
        // works in tools1 and batch1.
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
        // Rows are analysed after add() returns, so start() has to wait until all three are there,
        // analysis is idle and the model says it can start.
        const auto analysed = [&] {
            return h->model().items().size() == 3 && h->model().isAnalysisIdle() && h->model().canStart();
        };
        // A null result stands for a timeout, as QVERIFY cannot return from a function that has a
        // value to give; callers check the pointer first.
        if (!QTest::qWaitFor(analysed, 30000))
            return nullptr;
        h->model().start();
        if (!QTest::qWaitFor([&] { return h->model().runningJobs() == 2; }, 30000))
            return nullptr;
        return h;
    }

    // Counts rows by their own status, so a test can tell that the jobs it left alone still run.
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
        // The questions and button texts are compared word for word in English, so the language
        // must not follow the machine's locale.
        AppTranslations::install(QLocale(QLocale::English));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav();
        QVERIFY(!m_wav.isEmpty());
    }

    // How each way of taking rows off asks, and what each answer leaves.
    void removingConvertingRowsAsks_data()
    {
        QTest::addColumn<QString>("how");
        // "enter" and "escape" are key presses; anything else is the text of the button to click.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question");
        // 3 means the batch was kept, 2 that one row went, 0 that the list was cleared.
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("Clear List, Enter keeps the batch")
            << str("clear") << str("enter") << str("Clear the list and stop 2 conversions?") << 3;
        QTest::newRow("Clear List, Escape keeps the batch")
            << str("clear") << str("escape") << str("Clear the list and stop 2 conversions?") << 3;
        QTest::newRow("Clear List, confirmed")
            << str("clear") << str("Clear List") << str("Clear the list and stop 2 conversions?") << 0;
        // Two files convert, but only the one being removed counts in the question.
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
        // The answer is arranged before the action is triggered, because the checks below follow
        // the trigger without waiting.
        answerer.answerNext([&](QMessageBox &box) {
            if (answer == str("enter"))
                QTest::keyClick(&box, Qt::Key_Return);
            else if (answer == str("escape"))
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                clickButton(box, answer);
        });
        // Two of the three rows convert, so at most one does not: if row 0 is the waiting one, row
        // 1 must be converting.
        const int convertingRow = h->item(0).status().is(ConversionStatus::converting) ? 0 : 1;
        if (how == str("clear")) {
            h->window->clearListAction()->trigger();
        } else if (how == str("delete")) {
            h->view().setCurrentIndex(h->row(convertingRow));
            h->view().setFocus();
            // The key press is sent once only, so the remove action has to be enabled for the
            // chosen row beforehand.
            QTRY_VERIFY(h->window->removeAction()->isEnabled());
            QTest::keyClick(&h->view(), Qt::Key_Delete);
        } else {
            h->triggerMenuEntry(convertingRow, str("Remove from List"));
        }
        QCOMPARE(answerer.asked, 1);
        QCOMPARE(answerer.text, question);
        // Cancel being the default is why Enter keeps the batch in the rows above.
        QCOMPARE(answerer.defaultButton, str("Cancel"));
        QCOMPARE(h->model().items().size(), rowsLeft);
        // A refused removal must leave the jobs untouched as well as the rows.
        if (rowsLeft == 3) {
            QVERIFY(h->model().isConverting());
            QCOMPARE(converting(*h), 2);
        }
    }

    // After a batch, Convert with other settings offers to convert the converted files again;
    // with the same settings it only tries the failed ones again, as before.
    void convertingAgainAsks_data()
    {
        // "flac" and "128" change one setting after the batch, "some" converts the two files with
        // different settings, and "spoilt" adds a third file that fails.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("question"); // empty: none is asked
        // Every MP3 and FLAC expected in the folder at the end, in sorted order, including those
        // of the first batch.
        QTest::addColumn<QStringList>("outputs");
        const QStringList before{str("a.mp3"), str("b.mp3")};
        QTest::newRow("another format, converted again")
            << str("flac") << str("Convert Again") << str("Convert all 2 again as FLAC?")
            << strings({"a.flac", "a.mp3", "b.flac", "b.mp3"});
        QTest::newRow("another quality, Enter keeps the files")
            << str("128") << str("enter") << str("Convert all 2 again as MP3, 128 kbps?") << before;
        QTest::newRow("another quality, Escape keeps the files")
            << str("128") << str("escape") << str("Convert all 2 again as MP3, 128 kbps?") << before;
        // a.wav was made at 320 and b.wav at 128, the setting still in force, so only a.wav
        // differs. Its new copy becomes "a (1).mp3" because a.mp3 is already there.
        QTest::newRow("one of two converted otherwise")
            << str("some") << str("Convert Again") << str("Convert 1 of the converted files again as MP3, 128 kbps?")
            << strings({"a (1).mp3", "a.mp3", "b.mp3"});
        QTest::newRow("same settings, a failed file") << str("spoilt") << QString() << QString() << before;
    }
    void convertingAgainAsks()
    {
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, outputs);
        // Each row starts from MP3 at 320, so that a later change to 128 or FLAC really differs
        // from what the first batch used.
        Harness h(QFileInfo(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))).absolutePath(),
                  [](Preferences &preferences) {
                      preferences.setFormat(OutputFormat::mp3);
                      preferences.setPresetID(str("320"));
                  });
        const QString folder = m_root.filePath(QStringLiteral("again%1").arg(++m_counter));
        QDir().mkpath(folder);
        QList<QUrl> files;
        for (const QString &name : {str("a.wav"), str("b.wav"), str("c.wav")}) {
            if (name == str("c.wav") && change != str("spoilt"))
                continue;
            QFile::copy(m_wav, QDir(folder).filePath(name));
            files << QUrl::fromLocalFile(QDir(folder).filePath(name));
        }
        h.model().add(files);
        QTRY_VERIFY_WITH_TIMEOUT(h.model().items().size() == files.size() && h.model().isAnalysisIdle(), 30000);
        // Converts just the rows with these ids and waits for the batch to end, so that a settings
        // change made afterwards cannot touch it.
        const auto batchOf = [&](const QSet<QUuid> &ids) {
            h.view().clearSelection();
            for (int row = 0; row < h.model().items().size(); ++row)
                if (ids.contains(h.item(row).id()))
                    h.view().selectionModel()->select(h.row(row), QItemSelectionModel::Select);
            h.window->refreshNow();
            h.window->convertSelectedAction()->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!h.model().isConverting() && !h.model().isStopping(), 60000);
        };
        // Gives a null id when no row has that source name, which would leave batchOf with nothing
        // selected.
        const auto idOf = [&](const QString &name) {
            for (const auto &item : h.model().items())
                if (item->url().fileName() == name)
                    return item->id();
            return QUuid();
        };
        // The file is overwritten only after its analysis has finished: it enters the list as a
        // good WAV and fails when it is converted.
        if (change == str("spoilt")) {
            QFile spoilt(QDir(folder).filePath(str("c.wav")));
            QVERIFY(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
            spoilt.write(QByteArray(4096, 'x'));
        }
        if (change == str("some")) {
            batchOf({idOf(str("a.wav"))});
            h.preferences().setPresetID(str("128"));
            batchOf({idOf(str("b.wav"))});
        } else {
            QTRY_VERIFY(h.window->convertAction()->isEnabled());
            h.window->convertAction()->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!h.model().isConverting() && !h.model().isStopping(), 60000);
            if (change == str("flac"))
                h.preferences().setFormat(OutputFormat::flac);
            else if (change == str("128"))
                h.preferences().setPresetID(str("128"));
        }
        // Holds for every row of the table: a.wav and b.wav are done, and a spoilt c.wav is not
        // counted.
        QCOMPARE(h.model().count(ConversionStatus::done), 2);

        QuestionAnswerer answerer;
        // With no answer arranged, the row expects that no box appears, and asked must stay 0.
        if (!answer.isEmpty()) {
            answerer.answerNext([&](QMessageBox &box) {
                if (answer == str("enter"))
                    QTest::keyClick(&box, Qt::Key_Return);
                else if (answer == str("escape"))
                    QTest::keyClick(&box, Qt::Key_Escape);
                else
                    clickButton(box, answer);
            });
        }
        h.window->refreshNow();
        // The bar's Convert button, pressed as a person presses it.
        auto *convert = child<QPushButton>(h.bar(), "mainButton");
        QVERIFY(convert->isEnabled());
        QCOMPARE(convert->text(), str("Convert"));
        QTest::mouseClick(convert, Qt::LeftButton);
        QCOMPARE(answerer.asked, question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(answerer.text, question);
            QCOMPARE(answerer.defaultButton, str("Cancel"));
        }
        // When the answer was to keep the files no batch starts, and this passes at once;
        // otherwise it waits for the new copies.
        QTRY_VERIFY_WITH_TIMEOUT(!h.model().isConverting() && !h.model().isStopping(), 60000);
        QStringList made = QDir(folder).entryList({str("*.mp3"), str("*.flac")}, QDir::Files);
        // Plain string order puts "a (1).mp3" before "a.mp3", as a space sorts before a full stop;
        // the expected lists follow that order.
        made.sort();
        QCOMPARE(made, outputs);
        if (change == str("spoilt")) {
            // The failed file was tried again, and failed again; the converted ones stayed.
            QCOMPARE(h.model().count(ConversionStatus::failed), 1);
            // The last batch held the failed file alone, so the two finished ones were not queued
            // again.
            QCOMPARE(h.model().batch().size(), 1);
        }
    }

    // Rows that do not convert leave at once, batch or not.
    void removingOtherRowsDoesNotAsk()
    {
        const auto h = batchOfThree();
        QVERIFY(h);
        // Looks the waiting row up by status instead of trusting that the third file is the one
        // left without a slot.
        int waitingRow = -1;
        for (int row = 0; row < 3; ++row)
            if (h->item(row).status().is(ConversionStatus::waiting))
                waitingRow = row;
        QVERIFY(waitingRow >= 0);
        QuestionAnswerer answerer;
        h->triggerMenuEntry(waitingRow, str("Remove from List"));
        QCOMPARE(h->model().items().size(), 2);
        QCOMPARE(converting(*h), 2);

        // Clearing the list would ask while jobs run, so the batch is stopped and has ended before
        // the second removal is tried.
        h->model().stop();
        QTRY_VERIFY(!h->model().isConverting());
        h->window->clearListAction()->trigger();
        QVERIFY(h->model().items().isEmpty());
        // Checked last, so that it covers both the single row and the cleared list.
        QCOMPARE(answerer.asked, 0);
    }
};

// Widgets, key presses and clicks need a full application object, which the guiless main would not
// create.
QTEST_MAIN(TestWindowQuestions)
#include "tst_windowquestions.moc"
