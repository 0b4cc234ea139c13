/*
 * Checks that each gesture on a failed row opens its details dialog and that a ready row opens
 * none. The cases share one window, which window() builds on first use with row 0 failed and row 1
 * ready. It copies the tone file that initTestCase prepares, so that must have run before. Between
 * cases init() closes open dialogs, since a dialog left visible would make the next case pass or
 * fail wrongly.
 */
#include "AppTranslations.h"
#include "mainwindow/FailureDetailsDialog.h"
#include "mainwindow/FileRowDelegate.h"

#include "FakeTools.h"
#include "MediaFixtures.h"
#include "TestHelpers.h"
#include "WindowHarness.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// A failed row's details are one gesture away: its warning sign, a double-click, Enter or Space.
class TestFailureDetails : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_wav;
    std::unique_ptr<Harness> m_harness;

    // One row failed by ffmpeg, one row ready; the same window for every case.
    Harness &window()
    {
        if (m_harness)
            return *m_harness;
        m_harness = std::make_unique<Harness>(makeFakeTools(m_root.filePath(QStringLiteral("failing")), 0.1, 3));
        Harness &h = *m_harness;
        const QString failing = m_root.filePath(QStringLiteral("failing.wav"));
        QFile::copy(m_wav, failing);
        h.model().add({QUrl::fromLocalFile(failing)});
        // On a timeout the unfinished window is kept and returned, and the status checks in the
        // cases then fail.
        if (!QTest::qWaitFor([&] { return h.allHave(ConversionStatus::ready); }, 30000))
            return h;
        h.model().start();
        (void)QTest::qWaitFor([&] { return h.allHave(ConversionStatus::failed) && !h.model().isConverting(); }, 30000);
        // This file is added only after the batch has ended, so it is not converted and stays
        // ready beside the failed one.
        const QString ready = m_root.filePath(QStringLiteral("ready.wav"));
        QFile::copy(m_wav, ready);
        h.model().add({QUrl::fromLocalFile(ready)});
        (void)QTest::qWaitFor([&] { return h.model().items().size() == 2 && h.model().isAnalysisIdle(); }, 30000);
        h.window->refreshNow();
        return h;
    }

    // A closed dialog may still be a child of the window, so visibility decides and not mere
    // existence. The harness must already have been built.
    FailureDetailsDialog *shownDetails() const
    {
        for (auto *dialog : m_harness->window->findChildren<FailureDetailsDialog *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppTranslations::install(QLocale(QLocale::English));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav();
        QVERIFY(!m_wav.isEmpty());
    }

    void cleanupTestCase() { m_harness.reset(); }

    void init()
    {
        // Before the first case the window does not exist yet.
        if (m_harness)
            for (auto *dialog : m_harness->window->findChildren<FailureDetailsDialog *>())
                dialog->close();
    }

    void oneGestureOpensTheDetails_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("opens");
        QTest::newRow("click on the warning sign") << str("badge") << 0 << true;
        QTest::newRow("double-click") << str("double-click") << 0 << true;
        QTest::newRow("Enter") << str("enter") << 0 << true;
        QTest::newRow("Space") << str("space") << 0 << true;
        QTest::newRow("double-click on a ready row") << str("double-click") << 1 << false;
        QTest::newRow("Enter on a ready row") << str("enter") << 1 << false;
    }
    void oneGestureOpensTheDetails()
    {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        QFETCH(bool, opens);
        Harness &h = window();
        QVERIFY(h.item(0).status().is(ConversionStatus::failed));
        QVERIFY(h.item(0).failureDetails());
        QVERIFY(h.item(1).status().is(ConversionStatus::ready));
        FileListView &view = h.view();
        const QModelIndex index = h.row(row);
        const QRect rect = view.visualRect(index);
        view.setFocus();
        // The keys act on the current row, so focus and current index are set first. The mouse
        // gestures go by position instead.
        view.setCurrentIndex(index);
        if (gesture == str("badge")) {
            // The delegate works out the sign's place from the same row rectangle and font, so the
            // click follows the layout instead of relying on fixed coordinates.
            const QRect badge = view.rowDelegate().badgeRect(rect, h.item(row), view.font());
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, badge.center());
        } else if (gesture == str("double-click")) {
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            // Keys are sent to the view itself, while the mouse events above go to its viewport,
            // the widget that receives them in an item view.
            QTest::keyClick(&view, gesture == str("enter") ? Qt::Key_Return : Qt::Key_Space);
        }
        if (opens) {
            QTRY_VERIFY(shownDetails());
            QVERIFY(shownDetails()->text()->toPlainText().contains(h.item(0).status().message()));
        } else {
            // There is nothing to wait for when no dialog should come. Handling the pending events
            // first gives a wrongly opened one the chance to show before the check.
            QCoreApplication::processEvents();
            QVERIFY(!shownDetails());
        }
    }

    // The row's tooltip tells how to reach the details.
    void theTooltipSaysHow()
    {
        Harness &h = window();
        const QString tip = h.row(0).data(Qt::ToolTipRole).toString();
        // The reason for the failure comes first and the hint follows it.
        QVERIFY(tip.startsWith(h.item(0).status().message()));
        QVERIFY2(tip.contains(str("double-click or press Enter for the details")), qPrintable(tip));
    }
};

QTEST_MAIN(TestFailureDetails)
#include "tst_failuredetails.moc"
