#include "AppTranslations.h"
#include "ElidedLabel.h"
#include "ElidedLinkButton.h"
#include "mainwindow/ConversionBar.h"
#include "mainwindow/DropPlaceholder.h"
#include "mainwindow/FFmpegMissingBanner.h"
#include "mainwindow/FailureDetailsDialog.h"
#include "mainwindow/FileListArea.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/FileRowDelegate.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/SettingsErrorBanner.h"
#include "mainwindow/SkippedFilesBanner.h"
#include "mainwindow/StatusBadge.h"
#include "mainwindow/UpdateBanner.h"
#include "platform/fakes/FakeFileRevealer.h"
#include "platform/fakes/FakeNotifier.h"

#include "FakeTools.h"
#include "MediaFixtures.h"
#include "ModelFixture.h"
#include "TestHelpers.h"
#include "WidgetLookup.h"
#include "WindowHarness.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Kills the stand-in ffmpeg this process started from `toolsFolder` (it ignores SIGTERM).
void killChildrenFrom(const QString &toolsFolder)
{
    // Linux lists child processes per thread, under the thread that started them, so the children
    // file of each thread has to be read.
    const QStringList tasks = QDir(str("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(str("/proc/self/task/%1/children").arg(task));
        // A thread may end between the listing and this open, which is no reason to give up on the
        // others.
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // The kernel writes a space after each pid, so the last piece of the split is empty. The
        // check on the trimmed pid below drops it.
        for (const QByteArray &pid : children.readAll().split(' ')) {
            // Matching the tools folder in the command line limits the kill to processes started
            // from it, so other children of the test process are left alone.
            QFile commandLine(str("/proc/%1/cmdline").arg(QString::fromLatin1(pid)));
            if (!pid.trimmed().isEmpty() && commandLine.open(QIODevice::ReadOnly)
                && commandLine.readAll().contains(toolsFolder.toUtf8()))
                ::kill(pid_t(pid.toInt()), SIGKILL);
        }
    }
}

QList<ScannedFile> unanalysed(int count)
{
    // The paths need not exist: append() takes the entries as given, without searching folders.
    // With no tools present the items then keep whatever state a test sets on them.
    QList<ScannedFile> files;
    for (int index = 0; index < count; ++index)
        files.append({QUrl::fromLocalFile(QStringLiteral("/media/file%1.wav").arg(index)), std::nullopt});
    return files;
}

// These must match the menu texts letter by letter, because menu entries are both compared and
// triggered by their text.
const QString showOriginal = str("Show Original in File Manager");
const QString showConverted = str("Show Converted File in File Manager");
const QString tryAgain = str("Try Again");
const QString removeFromList = str("Remove from List");
const QString details = str("Show Details…");

} // namespace

// One instance runs all the tests, so the members are shared between them. The fixture files are
// only read or copied, and whatever a test writes goes into a folder or file name that is new for
// that test.
class TestMainWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Both paths are empty until initTestCase() fills them.
    QString m_wav;
    QString m_mp4;
    // Raised before each use and not reset, so names such as copies1 and tools2 do not collide,
    // even when a data-driven test runs the same lines again.
    int m_counter = 0;

    // A fresh folder with `count` copies of the tone, named 01.wav, 02.wav, ….
    QStringList copiesOfTone(int count)
    {
        const QString folder = m_root.filePath(QStringLiteral("copies%1").arg(++m_counter));
        QDir().mkpath(folder);
        QStringList paths;
        for (int index = 1; index <= count; ++index) {
            // The number is padded to two digits with zeros, 1 becoming 01, so sorting by name
            // keeps the numeric order up to 99.
            paths << QDir(folder).filePath(QStringLiteral("%1.wav").arg(index, 2, 10, QLatin1Char('0')));
            QFile::copy(m_wav, paths.last());
        }
        return paths;
    }

    QString fakeTools(double seconds)
    {
        // A long time such as 60 keeps a conversion running while a test acts on it, and a short
        // one lets a test wait for the end.
        return makeFakeTools(m_root.filePath(QStringLiteral("tools%1").arg(++m_counter)), seconds);
    }

    static QList<QUrl> urls(const QStringList &paths)
    {
        QList<QUrl> list;
        for (const QString &path : paths)
            list << QUrl::fromLocalFile(path);
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The application always runs with a translation; the English one holds the singular forms.
        AppTranslations::install(QLocale(QLocale::English));
        MediaFixtures fixtures(m_root.filePath(QStringLiteral("fixtures")));
        m_wav = fixtures.toneWav();
        m_mp4 = fixtures.testsrcMp4();
        // A failure in initTestCase() ends the run before the first test. Without this check a
        // missing fixture would show up later as many unrelated failures.
        QVERIFY(!m_wav.isEmpty() && !m_mp4.isEmpty());
    }

    void emptyWindow()
    {
        // Tools are present here, so Convert is disabled because of the empty list and not because
        // ffmpeg is missing.
        Harness h(fakeTools(0.1));
        QVERIFY(child<FileListArea>(h.window, "listArea")->showsPlaceholder());
        QVERIFY(h.window->addFilesAction()->isEnabled());
        QVERIFY(!h.window->removeAction()->isEnabled());
        QVERIFY(!h.window->clearConvertedAction()->isEnabled());
        QVERIFY(!h.window->clearListAction()->isEnabled());
        QCOMPARE(h.window->windowTitle(), str("Pelorin"));
        QCOMPARE(child<QPushButton>(h.bar(), "mainButton")->text(), str("Convert"));
        QVERIFY(!child<QPushButton>(h.bar(), "mainButton")->isEnabled());
        QVERIFY(child<FFmpegMissingBanner>(h.window, "missingToolsBanner")->isHidden());
        // 683 is half of 1366, so two windows fit side by side on a screen of that width.
        QVERIFY(h.window->minimumSizeHint().width() <= 683);

        // The placeholder's button opens the add panel; the list takes its place.
        h.filesToChoose = urls(copiesOfTone(1));
        // The harness answers the panel with filesToChoose, so no dialog opens. The file is listed
        // only after it has been looked at, hence the wait that follows.
        QTest::mouseClick(child<FileListArea>(h.window, "listArea")->placeholder()->chooseButton(), Qt::LeftButton);
        QTRY_COMPARE(h.model().items().size(), 1);
        QVERIFY(!child<FileListArea>(h.window, "listArea")->showsPlaceholder());
    }

    // Convert is drawn in the accent colour only while it can be pressed.
    void convertLooksDisabledWhileDisabled()
    {
        Harness h(fakeTools(0.1));
        const QPushButton *convert = child<QPushButton>(h.bar(), "mainButton");
        QVERIFY(!convert->isEnabled());
        // The window's own palette is the reference, so the test holds under whichever colours the
        // platform brings.
        const QPalette window = h.window->palette();
        QCOMPARE(convert->palette().color(QPalette::Disabled, QPalette::Button),
                 window.color(QPalette::Disabled, QPalette::Button));
        QCOMPARE(convert->palette().color(QPalette::Disabled, QPalette::ButtonText),
                 window.color(QPalette::Disabled, QPalette::ButtonText));
        // A palette keeps the colours of its Active and Disabled groups side by side, so the
        // enabled look can be checked while the button is still disabled.
        QCOMPARE(convert->palette().color(QPalette::Active, QPalette::Button),
                 window.color(QPalette::Active, QPalette::Highlight));
    }

    // The counts cover none, singular and plural. "1 file" depends on the English translation that
    // initTestCase() installs.
    void subtitle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("no files") << 0 << str("Pelorin");
        QTest::newRow("one file") << 1 << QString::fromUtf8("1 file \u2014 Pelorin");
        QTest::newRow("two files") << 2 << QString::fromUtf8("2 files \u2014 Pelorin");
        QTest::newRow("seven files") << 7 << QString::fromUtf8("7 files \u2014 Pelorin");
    }

    void subtitle()
    {
        QFETCH(int, count);
        QFETCH(QString, title);
        Harness h(std::nullopt);
        h.model().append(unanalysed(count));
        // The title is refreshed some time after the append, so it is waited for. The checks after
        // it can then be made directly.
        QTRY_COMPARE(h.window->windowTitle(), title);
        QCOMPARE(child<FileListArea>(h.window, "listArea")->showsPlaceholder(), count == 0);
        QCOMPARE(h.window->clearListAction()->isEnabled(), count > 0);
    }

    // Follows two files along the whole route: the add command, analysis, conversion, the reveal
    // button and clearing. Later steps build on the state that earlier ones leave, so their order
    // matters.
    void addAnalyseConvertAndClear()
    {
        Harness h(fakeTools(0.3));
        // The tester watches the window's own list model for the whole route, so a wrong row
        // signal at any step fails the test.
        QAbstractItemModelTester tester(&h.window->listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList sources = copiesOfTone(1) << m_mp4;
        h.filesToChoose = urls(sources);
        h.window->addFilesAction()->trigger();
        QTRY_COMPARE(h.window->listModel().rowCount(), 2);
        QVERIFY(!child<FileListArea>(h.window, "listArea")->showsPlaceholder());
        QTRY_VERIFY(h.allHave(ConversionStatus::ready));
        // The video was added second and so sits in row 1. Its detail begins with the codec, which
        // shows that the analysis result has reached the row.
        QVERIFY(h.row(1).data(FileListModel::DetailRole).toString().startsWith(str("H.264")));
        QTRY_VERIFY(child<QPushButton>(h.bar(), "mainButton")->isEnabled());

        QTest::mouseClick(child<QPushButton>(h.bar(), "mainButton"), Qt::LeftButton);
        QVERIFY(h.model().isConverting());
        // The model starts at once, while the bar follows with a refresh. Calling it here makes
        // the checks below independent of timing.
        h.window->refreshNow();
        QCOMPARE(child<QPushButton>(h.bar(), "mainButton")->text(), str("Stop"));
        // The settings row is locked and the destination gives way to the progress while the batch
        // runs.
        QVERIFY(!child<QWidget>(h.bar(), "firstRow")->isEnabled());
        QVERIFY(child<QWidget>(h.bar(), "progressGroup")->isVisible());
        QVERIFY(child<QWidget>(h.bar(), "destinationGroup")->isHidden());
        h.view().grab(); // rows in flight paint without trouble

        // Two real processes have to run to their end, which can take longer than the five seconds
        // a QTRY macro waits by default.
        QTRY_VERIFY_WITH_TIMEOUT(h.allHave(ConversionStatus::done), 20000);
        QTRY_VERIFY(!h.model().isConverting());
        // The title says what the batch did until something changes.
        QTRY_COMPARE(h.window->windowTitle(), QString::fromUtf8("2 converted \u2014 Pelorin"));
        QCOMPARE(child<QPushButton>(h.bar(), "mainButton")->text(), str("Convert"));
        QVERIFY(child<QWidget>(h.bar(), "firstRow")->isEnabled());
        QVERIFY(QFile::exists(h.item(0).outputURL()->toLocalFile()));
        // The size kept on the item must agree with the file on disk.
        QCOMPARE(h.item(0).outputSize(), QFileInfo(h.item(0).outputURL()->toLocalFile()).size());
        QTRY_VERIFY(h.window->clearConvertedAction()->isEnabled());
        h.view().grab();

        // The reveal button of a done row shows the output in the file manager.
        const QRect button =
            h.view().rowDelegate().revealButtonRect(h.view().visualRect(h.row(0)), h.item(0), h.view().font());
        // The button is painted by the delegate and is no widget of its own. The test asks the
        // delegate for the rectangle and clicks its centre on the viewport, and an empty rectangle
        // would mean that the row shows no button.
        QVERIFY(!button.isEmpty());
        QTest::mouseClick(h.view().viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(h.revealer->revealed, QList<QUrl>{*h.item(0).outputURL()});

        h.window->clearConvertedAction()->trigger();
        QCOMPARE(h.model().items().size(), 0);
        QVERIFY(child<FileListArea>(h.window, "listArea")->showsPlaceholder());
        // The items go at once, but the command's enabled state follows with the next refresh.
        QTRY_VERIFY(!h.window->clearConvertedAction()->isEnabled());
    }

    // With 12 files, 3 at a time and equal run times, files finish in groups of about three. The
    // count of 3 therefore lasts about two seconds, long enough to read the bar and then stop with
    // nine files left.
    void titleAndBarCountFinishedFilesOfTheBatch()
    {
        Harness h(fakeTools(2.0), [](Preferences &p) { p.setMaxConcurrentJobs(3); });
        h.model().add(urls(copiesOfTone(12)));
        QTRY_COMPARE(h.model().items().size(), 12);
        QTRY_VERIFY_WITH_TIMEOUT(h.allHave(ConversionStatus::ready), 20000);
        QTRY_VERIFY(child<QPushButton>(h.bar(), "mainButton")->isEnabled());

        QTest::keyClick(h.window.get(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(h.model().isConverting());
        h.window->refreshNow();
        // Nothing has finished yet, so the count starts at 0. Files in progress are not counted.
        QCOMPARE(child<QLabel>(h.bar(), "progressLabel")->text(), str("Converting 0 of 12"));
        QCOMPARE(h.window->windowTitle(), QString::fromUtf8("Converting: 0 of 12 \u2014 Pelorin"));

        QTRY_COMPARE_WITH_TIMEOUT(h.window->windowTitle(), QString::fromUtf8("Converting: 3 of 12 \u2014 Pelorin"),
                                  20000);
        // With the pace known, the bar says how long the rest will take.
        QTRY_VERIFY(child<QLabel>(h.bar(), "progressLabel")->text().startsWith(str("Converting 3 of 12, about ")));
        // The time in the middle depends on the machine's speed, so just the text around it is
        // compared.
        QVERIFY(child<QLabel>(h.bar(), "progressLabel")->text().endsWith(str(" left")));
        QVERIFY(child<QProgressBar>(h.bar(), "progressBar")->value() > 0);

        // Ctrl+. stops the batch. The three files in flight are given up, so the final title still
        // counts the three that had finished.
        QTest::keyClick(h.window.get(), Qt::Key_Period, Qt::ControlModifier);
        QTRY_VERIFY(!h.model().isConverting());
        QTRY_COMPARE(h.window->windowTitle(), QString::fromUtf8("3 converted \u2014 Pelorin"));
        QCOMPARE(child<QPushButton>(h.bar(), "mainButton")->text(), str("Convert"));
    }

    void stopAndTryAgain()
    {
        // A minute is far longer than the test needs, so the conversion can end only because it is
        // stopped.
        Harness h(fakeTools(60));
        h.model().add(urls(copiesOfTone(1)));
        QTRY_VERIFY(h.allHave(ConversionStatus::ready));
        QTRY_VERIFY(child<QPushButton>(h.bar(), "mainButton")->isEnabled());
        QTest::mouseClick(child<QPushButton>(h.bar(), "mainButton"), Qt::LeftButton);
        QTRY_VERIFY(h.allHave(ConversionStatus::converting));

        // The main button serves as both Convert and Stop. Refreshing first makes sure that it has
        // turned into Stop before it is clicked.
        h.window->refreshNow();
        QTest::mouseClick(child<QPushButton>(h.bar(), "mainButton"), Qt::LeftButton); // Stop
        QTRY_VERIFY(h.allHave(ConversionStatus::cancelled));
        QTRY_VERIFY(!h.model().isConverting());
        // A stopped file can be tried again. In these lists "-" stands for a separator.
        QCOMPARE(h.menuEntries(0), (QStringList{showOriginal, tryAgain, str("-"), removeFromList}));

        h.triggerMenuEntry(0, tryAgain);
        QVERIFY(h.model().isConverting());
        QTRY_VERIFY(h.allHave(ConversionStatus::converting));
        // While the file converts, Try Again must be gone, or a running file could be started a
        // second time.
        QCOMPARE(h.menuEntries(0), (QStringList{showOriginal, str("-"), removeFromList}));
        h.model().stop();
        QTRY_VERIFY(!h.model().isConverting());
    }

    // After Stop the bar says "Stopping…" and nothing can start until the last conversion has
    // really ended, here an ffmpeg that ignores the request until it is killed.
    void stoppingUntilTheLastJobEnds()
    {
        const QString tools =
            makeFakeTools(m_root.filePath(QStringLiteral("stubborn%1").arg(++m_counter)), 60, 0, true);
        Harness h(tools);
        h.model().add(urls(copiesOfTone(1)));
        QTRY_VERIFY(h.allHave(ConversionStatus::ready));
        QTRY_VERIFY(child<QPushButton>(h.bar(), "mainButton")->isEnabled());
        QTest::mouseClick(child<QPushButton>(h.bar(), "mainButton"), Qt::LeftButton);
        QTRY_VERIFY(h.allHave(ConversionStatus::converting));
        // Progress above zero proves that the process is up and reporting. A Stop sent any earlier
        // could reach it before it ignores the signal, and the stopping state would be over too
        // soon.
        QTRY_VERIFY(h.model().runningJobs() == 1 && h.item(0).progress() > 0);

        h.window->refreshNow();
        QTest::mouseClick(child<QPushButton>(h.bar(), "mainButton"), Qt::LeftButton); // Stop
        h.window->refreshNow();
        // Stopping is a state of its own: the batch no longer converts, yet a job still runs. The
        // button already reads Convert but must stay disabled.
        QVERIFY(h.model().isStopping());
        QCOMPARE(child<QLabel>(h.bar(), "progressLabel")->text(), str("Stopping…"));
        QVERIFY(child<QWidget>(h.bar(), "progressGroup")->isVisible());
        QCOMPARE(child<QPushButton>(h.bar(), "mainButton")->text(), str("Convert"));
        QVERIFY(!child<QPushButton>(h.bar(), "mainButton")->isEnabled());
        QVERIFY(!child<QWidget>(h.bar(), "firstRow")->isEnabled());
        QCOMPARE(h.window->windowTitle(), QString::fromUtf8("Stopping… \u2014 Pelorin"));
        QVERIFY(!h.menuEntries(0).contains(tryAgain));
        // The keyboard shortcut has to respect the same lock as the button, so pressing it must
        // not start a batch.
        QTest::keyClick(h.window.get(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!h.model().isConverting());

        // Killing the process is what ends the last job. The row becomes cancelled and not failed,
        // although ffmpeg died from a signal, because the stop had been asked for.
        killChildrenFrom(tools);
        QTRY_VERIFY(!h.model().isStopping());
        QVERIFY(h.allHave(ConversionStatus::cancelled));
        h.window->refreshNow();
        QVERIFY(child<QPushButton>(h.bar(), "mainButton")->isEnabled());
        QVERIFY(child<QWidget>(h.bar(), "destinationGroup")->isVisible());
        // No file was finished, so the title returns to the plain count of files and does not
        // report a result.
        QCOMPARE(h.window->windowTitle(), QString::fromUtf8("1 file \u2014 Pelorin"));
    }

    // Pause holds the batch where it is; the bar, the title and the command say so.
    void pauseAndResume()
    {
        Harness h(fakeTools(60));
        h.model().add(urls(copiesOfTone(1)));
        QTRY_VERIFY(h.allHave(ConversionStatus::ready));
        QTRY_VERIFY(h.window->convertAction()->isEnabled());
        // There is nothing to pause before a batch runs.
        QVERIFY(!h.window->pauseAction()->isEnabled());
        h.window->convertAction()->trigger();
        QTRY_VERIFY(h.allHave(ConversionStatus::converting));
        h.window->refreshNow();
        QVERIFY(child<QPushButton>(h.bar(), "pauseButton")->isVisible());
        QCOMPARE(child<QPushButton>(h.bar(), "pauseButton")->text(), str("Pause"));

        QTest::mouseClick(child<QPushButton>(h.bar(), "pauseButton"), Qt::LeftButton);
        QVERIFY(h.model().isPaused());
        h.window->refreshNow();
        QCOMPARE(child<QPushButton>(h.bar(), "pauseButton")->text(), str("Resume"));
        // The button and the menu command must change their text together, since both toggle the
        // same state.
        QCOMPARE(h.window->pauseAction()->text(), str("Resume"));
        QVERIFY(child<QLabel>(h.bar(), "progressLabel")->text().startsWith(str("Paused: 0 of 1")));
        QCOMPARE(h.window->windowTitle(), QString::fromUtf8("Paused: 0 of 1 \u2014 Pelorin"));
        // The progress at the moment of the pause is the mark that resuming has to pass.
        const double held = h.item(0).progress();

        // Ctrl+P resumes here, although the pause came from the button, so both ways work on one
        // state.
        QTest::keyClick(h.window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(!h.model().isPaused());
        // Going beyond the held value shows that the conversion really runs on, and not just that
        // the paused flag was cleared.
        QTRY_VERIFY(h.item(0).progress() > held);
        h.window->stopAction()->trigger();
        // A stopped batch first passes through the stopping state, so both flags must clear before
        // the pause button is expected to be gone.
        QTRY_VERIFY(!h.model().isConverting() && !h.model().isStopping());
        QVERIFY(child<QPushButton>(h.bar(), "pauseButton")->isHidden());
    }

    void failedRowDetailsAndShowFailed()
    {
        const QString tools = makeFakeTools(m_root.filePath(QStringLiteral("failing%1").arg(++m_counter)), 0.1, 3);
        Harness h(tools);
        h.model().add(urls(copiesOfTone(2)));
        QTRY_VERIFY(h.allHave(ConversionStatus::ready));
        QTRY_VERIFY(h.window->convertAction()->isEnabled());
        h.window->convertAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(h.allHave(ConversionStatus::failed), 20000);
        QTRY_VERIFY(!h.model().isConverting());
        QVERIFY(h.menuEntries(0).contains(details));

        h.triggerMenuEntry(0, details);
        // The dialog is found as a child of the window. The menu command returns while it is still
        // open, which is why the test can go on and use it.
        auto *dialog = h.window->findChild<FailureDetailsDialog *>();
        QVERIFY(dialog);
        const QString text = dialog->text()->toPlainText();
        QVERIFY(text.contains(h.item(0).status().message()));
        // The command must name the ffmpeg that was really run, with its full path, so that it can
        // be repeated in a terminal.
        QVERIFY(text.contains(str("Command:\n") + tools + str("/ffmpeg ")));
        QVERIFY(text.contains(str(" -progress pipe:1 ")));
        QTest::mouseClick(dialog->copyButton(), Qt::LeftButton);
        // The clipboard has to hold exactly the text on display, both the message and the command.
        QCOMPARE(QApplication::clipboard()->text(), text);
        dialog->close();

        h.window->refreshNow();
        QVERIFY(h.window->showFailedAction()->isEnabled());
        h.window->showFailedAction()->trigger();
        // Both files failed, so the command has to select both rows.
        QCOMPARE(h.window->selection().size(), 2);
    }

    // The end of a batch is told outside the window only when the window is not active; a
    // click brings it back, "Show Failed" selects what failed.
    void notificationAtTheEnd()
    {
        const QString tools = makeFakeTools(m_root.filePath(QStringLiteral("failing%1").arg(++m_counter)), 0.1, 3);
        // One window serves two batches. The first ends while the window is active and must stay
        // silent, and the second ends while another window has the focus.
        Harness h(tools);
        h.model().add(urls(copiesOfTone(1)));
        QTRY_VERIFY(h.window->convertAction()->isEnabled());
        h.window->convertAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!h.model().isConverting(), 20000);
        QVERIFY(h.notifier->shown.isEmpty()); // the window was active

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        // The window system hands over activation in its own time. Starting the batch earlier
        // could let it end while the main window still counts as active, and no notification would
        // come.
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QVERIFY(!h.window->isActiveWindow());
        // The file that failed before is taken up again, so the second batch ends with one failure
        // as well.
        h.model().start();
        QTRY_VERIFY_WITH_TIMEOUT(!h.model().isConverting(), 20000);
        QCOMPARE(h.notifier->shown.size(), 1);
        QCOMPARE(h.notifier->shown.first().title, str("Conversion finished with failures"));
        QVERIFY(h.notifier->shown.first().body.contains(str("1 failed")));
        QCOMPARE(h.notifier->shown.first().actionLabel, str("Show Failed"));

        // With the selection cleared, the one selected row at the end can only come from the
        // notification's action.
        h.view().clearSelection();
        h.notifier->pressAction();
        QTRY_VERIFY(h.window->isActiveWindow());
        QCOMPARE(h.window->selection().size(), 1);
    }

    void convertSelectedFromTheRowMenu()
    {
        Harness h(fakeTools(60));
        h.model().add(urls(copiesOfTone(3)));
        QTRY_COMPARE(h.model().items().size(), 3);
        QTRY_VERIFY(h.allHave(ConversionStatus::ready));
        QTRY_VERIFY(h.window->convertAction()->isEnabled());
        // With no selection the menu speaks of the one file under it. Once several rows are
        // selected, the entry used below is named "Convert Selected".
        QCOMPARE(h.menuEntries(1), (QStringList{showOriginal, str("Convert This File"), str("-"), removeFromList}));
        auto *selection = h.view().selectionModel();
        // Rows 0 and 2 are chosen with a gap between them, so a batch that took the whole range
        // would wrongly include row 1.
        selection->select(h.row(0), QItemSelectionModel::Select);
        selection->select(h.row(2), QItemSelectionModel::Select);
        h.triggerMenuEntry(0, str("Convert Selected"));
        QVERIFY(h.model().isConverting());
        QCOMPARE(h.model().batch().size(), 2);
        // The row in the gap keeps its ready status, which shows that it was left out of the
        // batch.
        QVERIFY(h.item(1).status().is(ConversionStatus::ready));
        h.model().stop();
        QTRY_VERIFY(!h.model().isStopping());
    }

    // Screen readers hear each row as file, status, progress and result; buttons and banners
    // have names.
    void accessibleNames()
    {
        Harness h(std::nullopt);
        h.model().append(unanalysed(3));
        QTRY_COMPARE(h.window->listModel().rowCount(), 3);
        // The states are set by hand on items without tools, so the spoken texts can be compared
        // without running a conversion.
        h.item(1).setStatus(ConversionStatus::converting);
        // 0.424 is spoken as "42 percent", a whole number without decimals.
        h.item(1).setProgress(0.424);
        h.item(2).setStatus(ConversionStatus::failure(str("Invalid data found when processing input")));
        h.window->refreshNow();

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&h.view());
        QVERIFY(list);
        QStringList names;
        // The accessible children of the view can include column headers, which are skipped so
        // that just the rows' names are collected.
        for (int child = 0; child < list->childCount(); ++child)
            if (QAccessibleInterface *row = list->child(child); row && row->role() != QAccessible::ColumnHeader)
                names << row->text(QAccessible::Name);
        QVERIFY2(names.contains(str("file0.wav, waiting for ffmpeg")), qPrintable(names.join(str(" | "))));
        QVERIFY(names.contains(str("file1.wav, converting, 42 percent")));
        QVERIFY(names.contains(str("file2.wav, failed: Invalid data found when processing input")));

        // The casts give both pointers the same type, which a braced list in a range-based loop
        // needs.
        for (QWidget *widget : {static_cast<QWidget *>(child<QPushButton>(h.bar(), "mainButton")),
                                static_cast<QWidget *>(child<FFmpegMissingBanner>(h.window, "missingToolsBanner"))}) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            // On failure the widget's class is printed, because the loop alone would not tell
            // which of the two has no name.
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), widget->metaObject()->className());
        }
    }

    // The first Down after tabbing into the list selects the first row, and the keyboard's row
    // is drawn with a ring.
    void keyboardReachesTheRows()
    {
        Harness h(std::nullopt);
        h.model().append(unanalysed(3));
        QTRY_COMPARE(h.window->listModel().rowCount(), 3);
        // The focus reason tells the view that focus came by the Tab key, as it does for a
        // keyboard user.
        h.view().setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(h.view().hasFocus());
        QTest::keyClick(&h.view(), Qt::Key_Down);
        // The first Down must land on row 0. If gaining focus had already made row 0 current, the
        // key could skip to row 1.
        QCOMPARE(h.view().selectionModel()->selectedRows(), QModelIndexList{h.row(0)});
        QTest::keyClick(&h.view(), Qt::Key_Down);
        QCOMPARE(h.view().selectionModel()->selectedRows(), QModelIndexList{h.row(1)});
        // The remove command follows the selection with a refresh, so it is brought up to date
        // before its state is read.
        h.window->refreshNow();
        QVERIFY(h.window->removeAction()->isEnabled());
        QTest::keyClick(&h.view(), Qt::Key_Delete);
        QTRY_COMPARE(h.model().items().size(), 2);
    }

    // Narrow, the window still fits half of a 1366-pixel screen and the bar's options go under
    // format and quality.
    void narrowWindowWrapsTheBar()
    {
        Harness h(fakeTools(0.1), [](Preferences &p) { p.setFormat(OutputFormat::mp3); });
        QVERIFY(h.window->minimumSizeHint().width() <= 683);
        // Equal vertical positions mean that both groups stand on one line. A larger value for the
        // options, as below, means that they have wrapped underneath.
        QTRY_COMPARE(child<QWidget>(h.bar(), "optionPickers")->y(), child<QWidget>(h.bar(), "mainPickers")->y());
        h.window->resize(h.window->minimumSizeHint().width(), 600);
        QTRY_VERIFY(child<QWidget>(h.bar(), "optionPickers")->y() > child<QWidget>(h.bar(), "mainPickers")->y());
        // Wrapping alone is not enough: the options must also end within the bar, or they would be
        // cut off at the right.
        QVERIFY(child<QWidget>(h.bar(), "optionPickers")->geometry().right() <= h.bar().width());
        // Widening the window again has to undo the wrap, so the layout must follow the width in
        // both directions.
        h.window->resize(940, 600);
        QTRY_COMPARE(child<QWidget>(h.bar(), "optionPickers")->y(), child<QWidget>(h.bar(), "mainPickers")->y());
    }

    // The row menu belongs to the row under the pointer: over empty space there is none, even
    // with a current row; the keyboard's menu key opens the current row's.
    void rowMenuFollowsThePointer_data()
    {
        QTest::addColumn<bool>("fromKeyboard");
        QTest::addColumn<bool>("onEmptySpace");
        QTest::addColumn<int>("menuRow"); // -1: no menu
        QTest::newRow("pointer on the second row") << false << false << 1;
        QTest::newRow("pointer on empty space") << false << true << -1;
        // The event's position lies on empty space on purpose. Row 0 can then only come from the
        // current index, which shows that the position is ignored for the menu key.
        QTest::newRow("menu key") << true << true << 0;
    }

    void rowMenuFollowsThePointer()
    {
        QFETCH(bool, fromKeyboard);
        QFETCH(bool, onEmptySpace);
        QFETCH(int, menuRow);
        Harness h(std::nullopt);
        h.model().append(unanalysed(3));
        QTRY_COMPARE(h.window->listModel().rowCount(), 3);
        FileListView &view = h.view();
        // Row 0 is current in all cases, so a pointer event that wrongly fell back to the current
        // row would be noticed.
        view.setCurrentIndex(h.row(0));
        const QRect lastRow = view.visualRect(h.row(2));
        // The test clicks 10 pixels below the last row, so the viewport must reach further down
        // than the rows do.
        QVERIFY(lastRow.bottom() + 20 < view.viewport()->height());
        const QPoint at =
            onEmptySpace ? QPoint(lastRow.center().x(), lastRow.bottom() + 10) : view.visualRect(h.row(1)).center();
        // The signal is watched instead of the menu, because an open menu would wait for input and
        // block the test.
        QSignalSpy requested(&view, &FileListView::rowMenuRequested);
        // The window would open the menu and wait in it.
        QObject::disconnect(&view, &FileListView::rowMenuRequested, h.window.get(), nullptr);
        // The position is given in the viewport's coordinates, the same ones that visualRect()
        // uses, and the event goes to the viewport accordingly.
        QContextMenuEvent event(fromKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, at,
                                view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
        if (menuRow < 0) {
            QCOMPARE(requested.size(), 0);
            return;
        }
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).value<QModelIndex>().row(), menuRow);
    }

    void contextMenuEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<bool>("hasOutput");
        QTest::addColumn<QStringList>("entries");

        const QString separator = str("-");
        // Statuses that offer nothing beyond revealing the source and removing the row share this
        // list. The harness here has no tools; with tools, a ready file also offers to convert, as
        // convertSelectedFromTheRowMenu() shows.
        const QStringList plain{showOriginal, separator, removeFromList};
        QTest::newRow("ready") << int(ConversionStatus::ready) << true << false << plain;
        QTest::newRow("queued") << int(ConversionStatus::waiting) << true << false << plain;
        QTest::newRow("converting") << int(ConversionStatus::converting) << true << false << plain;
        QTest::newRow("done") << int(ConversionStatus::done) << true << true
                              << QStringList{showConverted, showOriginal, separator, removeFromList};
        // The entry for the converted file depends on the output and not on the status, so a done
        // row without one gets the plain list.
        QTest::newRow("done without output") << int(ConversionStatus::done) << true << false << plain;
        QTest::newRow("failed conversion") << int(ConversionStatus::failed) << true << false
                                           << QStringList{showOriginal, details, tryAgain, separator, removeFromList};
        // A file that failed before it was analysed has no media info and so gets no Try Again,
        // while a failed conversion does.
        QTest::newRow("failed analysis") << int(ConversionStatus::failed) << false << false
                                         << QStringList{showOriginal, details, separator, removeFromList};
        QTest::newRow("stopped") << int(ConversionStatus::cancelled) << true << false
                                 << QStringList{showOriginal, tryAgain, separator, removeFromList};
    }

    void contextMenuEntries()
    {
        QFETCH(int, kind);
        QFETCH(bool, analysed);
        QFETCH(bool, hasOutput);
        QFETCH(QStringList, entries);

        Harness h(std::nullopt);
        h.model().append(unanalysed(1));
        ConversionItem &item = h.item(0);
        // An empty MediaInfo is enough here, because the menu asks whether the file was analysed
        // and not what was found.
        if (analysed)
            item.setInfo(MediaInfo{});
        if (hasOutput)
            item.setOutputURL(QUrl::fromLocalFile(str("/out/file0.mp3")));
        // A failure carries a message, so it is built by its own function and not by a cast from
        // the kind.
        item.setStatus(kind == ConversionStatus::failed ? ConversionStatus::failure(str("broken"))
                                                        : ConversionStatus(ConversionStatus::Kind(kind)));
        QCOMPARE(h.menuEntries(0), entries);
        // Painting the row once in each of these states catches a delegate that stumbles over
        // missing info or output.
        h.view().grab();

        h.triggerMenuEntry(0, showOriginal);
        // The fake keeps each request in order, so the last entry belongs to the menu command just
        // triggered.
        QCOMPARE(h.revealer->revealed.last(), item.url());
        if (hasOutput) {
            h.triggerMenuEntry(0, showConverted);
            QCOMPARE(h.revealer->revealed.last(), *item.outputURL());
        }
    }

    void removingSelectedRows()
    {
        Harness h(std::nullopt);
        h.model().append(unanalysed(6));
        QItemSelectionModel &selection = *h.view().selectionModel();
        for (int row : {0, 1, 2})
            selection.select(h.row(row), QItemSelectionModel::Select);
        // The command's enabled state is refreshed after the selection changes, so it is waited
        // for.
        QTRY_VERIFY(h.window->removeAction()->isEnabled());

        // The Delete key acts on the view that has the focus.
        h.view().setFocus();
        QTest::keyClick(&h.view(), Qt::Key_Delete);
        QCOMPARE(h.names(), strings({"file3.wav", "file4.wav", "file5.wav"}));
        // Removing the selected rows must not hand the selection on to the rows that move up, or a
        // second Delete would take files nobody chose.
        QVERIFY(h.window->selection().isEmpty());
        QTRY_VERIFY(!h.window->removeAction()->isEnabled());

        // A row outside the selection goes alone; the selection stays.
        selection.select(h.row(0), QItemSelectionModel::Select);
        selection.select(h.row(1), QItemSelectionModel::Select);
        h.triggerMenuEntry(2, removeFromList);
        // The menu was opened on row 2, outside the selected rows 0 and 1, so only file5.wav goes
        // and the two selected files stay.
        QCOMPARE(h.names(), strings({"file3.wav", "file4.wav"}));
        QCOMPARE(h.window->selection().size(), 2);

        // A row inside the selection takes the whole selection with it.
        h.triggerMenuEntry(0, removeFromList);
        QVERIFY(h.names().isEmpty());
        QVERIFY(h.window->selection().isEmpty());
        QVERIFY(child<FileListArea>(h.window, "listArea")->showsPlaceholder());
    }

    void optionVisibility_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("preset"); // empty: the format's default
        QTest::addColumn<bool>("sampleRate");
        QTest::addColumn<bool>("channels");
        QTest::addColumn<bool>("resolution");
        // Compared only where the sample rate picker is visible, so the 0 in the other rows is a
        // filler.
        QTest::addColumn<int>("sampleRates");
        // A value of -1 means that the number of presets is not checked.
        QTest::addColumn<int>("presets");

        QTest::newRow("opus has no sample rates") << str("opus") << QString() << false << true << false << 0 << -1;
        QTest::newRow("flac") << str("flac") << QString() << true << true << false << 4 << -1;
        // Copying takes the video stream over as it is, so there is no resolution to choose. The
        // same format with a quality preset shows the picker.
        QTest::newRow("mp4 re-encoded") << str("mp4") << str("high") << false << false << true << 0 << -1;
        QTest::newRow("mp4 copied") << str("mp4") << str("copy") << false << false << false << 0 << -1;
        QTest::newRow("mkv copied") << str("mkv") << str("copy") << false << false << false << 0 << -1;
        QTest::newRow("gif") << str("gif") << QString() << false << false << false << 0 << 3;
    }

    void optionVisibility()
    {
        QFETCH(QString, format);
        QFETCH(QString, preset);
        QFETCH(bool, sampleRate);
        QFETCH(bool, channels);
        QFETCH(bool, resolution);
        QFETCH(int, sampleRates);
        QFETCH(int, presets);

        Harness h(std::nullopt);
        // The format comes from its stored name, and an unknown name in the table would leave
        // nothing to dereference. The preset is set afterwards, because it is one of that format's
        // choices.
        h.preferences().setFormat(*OutputFormat::fromRawValue(format));
        if (!preset.isEmpty())
            h.preferences().setPresetID(preset);
        ConversionBar &bar = h.bar();
        QCOMPARE(child<QComboBox>(bar, "sampleRatePicker")->isVisible(), sampleRate);
        QCOMPARE(child<QComboBox>(bar, "channelsPicker")->isVisible(), channels);
        QCOMPARE(child<QComboBox>(bar, "resolutionPicker")->isVisible(), resolution);
        if (sampleRate)
            QCOMPARE(child<QComboBox>(bar, "sampleRatePicker")->count(), sampleRates);
        if (presets >= 0)
            QCOMPARE(child<QComboBox>(bar, "presetPicker")->count(), presets);
        // Whichever preset the preferences settled on, the picker has to show the same one. This
        // also covers rows that leave the preset at the format's default.
        QCOMPARE(child<QComboBox>(bar, "presetPicker")->currentData().toString(), h.preferences().presetID());
    }

    void pickersWriteThePreferences()
    {
        // The preferences are filled before the window exists, so the pickers must take their
        // first values from them.
        Harness h(std::nullopt, [](Preferences &p) {
            p.setFormat(OutputFormat::mp4);
            p.setResolution(VideoResolution::p720);
        });
        ConversionBar &bar = h.bar();
        QCOMPARE(child<QComboBox>(bar, "formatPicker")->accessibleName(), str("Format"));
        QCOMPARE(child<QComboBox>(bar, "sampleRatePicker")->accessibleName(), str("Sample Rate"));
        QCOMPARE(child<QComboBox>(bar, "channelsPicker")->accessibleName(), str("Channels"));
        QCOMPARE(child<QComboBox>(bar, "resolutionPicker")->accessibleName(), str("Resolution"));
        QCOMPARE(child<QComboBox>(bar, "destinationPicker")->accessibleName(), str("Save to"));

        // "No re-encoding" hides the resolution; a quality brings it back with the stored value.
        const int copy = child<QComboBox>(bar, "presetPicker")->findData(str("copy"));
        // Keys reach a combo box only while it has the focus.
        child<QComboBox>(bar, "presetPicker")->setFocus();
        child<QComboBox>(bar, "presetPicker")->setCurrentIndex(copy + 1);
        // Setting the index from code only prepares the starting place. The Up key then makes the
        // choice as a user would, and that is the step which has to reach the preferences.
        QTest::keyClick(child<QComboBox>(bar, "presetPicker"), Qt::Key_Up);
        QCOMPARE(h.preferences().presetID(), str("copy"));
        QVERIFY(child<QComboBox>(bar, "resolutionPicker")->isHidden());
        QTest::keyClick(child<QComboBox>(bar, "presetPicker"), Qt::Key_Down);
        QVERIFY(child<QComboBox>(bar, "resolutionPicker")->isVisible());
        // The resolution survived while its picker was hidden. If hiding had reset it, 720p would
        // be lost after a short visit to "No re-encoding".
        QCOMPARE(child<QComboBox>(bar, "resolutionPicker")->currentData().toString(), rawValue(VideoResolution::p720));

        // The format picker skips its section titles and writes the format.
        const int mp4 = child<QComboBox>(bar, "formatPicker")->findData(str("mp4"));
        child<QComboBox>(bar, "formatPicker")->setFocus();
        QTest::keyClick(child<QComboBox>(bar, "formatPicker"), Qt::Key_Up); // past the "Video" title to AC3
        QCOMPARE(h.preferences().format(), OutputFormat(OutputFormat::ac3));
        // The entry just above MP4 is the section title, which cannot be chosen, so AC3 is two
        // places up and not one.
        QCOMPARE(child<QComboBox>(bar, "formatPicker")->currentIndex(), mp4 - 2);
        // AC3 is an audio format, so the channels appear and the resolution goes, without any
        // further step.
        QVERIFY(child<QComboBox>(bar, "channelsPicker")->isVisible());
        QVERIFY(child<QComboBox>(bar, "resolutionPicker")->isHidden());
    }

    void destinationAsksForAFolderOnlyTheFirstTime()
    {
        Harness h(std::nullopt);
        ConversionBar &bar = h.bar();
        QComboBox &destination = *child<QComboBox>(bar, "destinationPicker");
        // The entry is looked up by its stored value, so the test does not depend on its place in
        // the list.
        const int custom = destination.findData(rawValue(OutputLocation::customFolder));
        destination.setFocus();

        // Cancelled panel: nothing changes.
        QTest::keyClick(&destination, Qt::Key_Down);
        // folderToChoose is still unset, so the harness answers as if the panel had been
        // cancelled. The picker must then jump back to the old entry, or it would show a
        // destination that is not in force.
        QCOMPARE(h.folderPanels, 1);
        QCOMPARE(h.preferences().outputLocation(), OutputLocation::sourceFolder);
        QCOMPARE(destination.currentData().toString(), rawValue(OutputLocation::sourceFolder));
        QVERIFY(child<ElidedLinkButton>(bar, "folderButton")->isHidden());

        const QString folder = m_root.filePath(str("chosen"));
        QDir().mkpath(folder);
        h.folderToChoose = QUrl::fromLocalFile(folder);
        QTest::keyClick(&destination, Qt::Key_Down);
        QCOMPARE(h.folderPanels, 2);
        // The folder and the location are taken over together once the panel returns a folder, and
        // the controls for that folder appear.
        QCOMPARE(h.preferences().outputLocation(), OutputLocation::customFolder);
        QCOMPARE(destination.currentIndex(), custom);
        QVERIFY(child<ElidedLinkButton>(bar, "folderButton")->isVisible());
        QVERIFY(child<QPushButton>(bar, "changeFolderButton")->isVisible());
        QCOMPARE(child<ElidedLinkButton>(bar, "folderButton")->text(), folder);
        // The tooltip gives the whole path, which stays readable there when the link is cut to
        // fit.
        QCOMPARE(child<ElidedLinkButton>(bar, "folderButton")->toolTip(), str("Open %1 in File Manager").arg(folder));

        // Back and forth: the remembered folder, no panel.
        QTest::keyClick(&destination, Qt::Key_Up);
        QCOMPARE(h.preferences().outputLocation(), OutputLocation::sourceFolder);
        QVERIFY(child<ElidedLinkButton>(bar, "folderButton")->isHidden());
        QVERIFY(child<QPushButton>(bar, "changeFolderButton")->isHidden());
        QTest::keyClick(&destination, Qt::Key_Down);
        // The count of panels stays at 2, which proves that the folder was remembered while the
        // source folder was selected.
        QCOMPARE(h.folderPanels, 2);
        QVERIFY(child<ElidedLinkButton>(bar, "folderButton")->isVisible());

        QTest::mouseClick(child<ElidedLinkButton>(bar, "folderButton"), Qt::LeftButton);
        QCOMPARE(h.revealer->openedFolders, QList<QUrl>{*h.preferences().outputFolderURL()});
        QTest::mouseClick(child<QPushButton>(bar, "changeFolderButton"), Qt::LeftButton);
        // Change Folder asks again even though a folder is known, unlike choosing the entry in the
        // picker.
        QCOMPARE(h.folderPanels, 3);
    }

    void drops_data()
    {
        QTest::addColumn<QStringList>("dragged"); // file:NAME, folder:NAME, web:URL
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<Qt::DropAction>("answered");
        QTest::addColumn<QStringList>("added");

        // A Qt drag source offers copy and move and proposes move: it may delete what it was
        // told was moved, so the answer is always copy.
        const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
        // The names are dropped in reverse alphabetical order, so a list that sorted them would
        // fail here.
        QTest::newRow("files keep their order") << strings({"file:b.wav", "file:a.wav"}) << copyOrMove << true
                                                << Qt::CopyAction << strings({"b.wav", "a.wav"});
        QTest::newRow("a folder") << strings({"folder:album"}) << copyOrMove << true << Qt::CopyAction
                                  << strings({"1.wav", "2.wav"});
        QTest::newRow("a folder and a web link") << strings({"web:https://example.org/song.mp3", "folder:album"})
                                                 << copyOrMove << true << Qt::CopyAction << strings({"1.wav", "2.wav"});
        // The drag is accepted because it carries a URL, but a web address is no local file, so
        // the list stays empty.
        QTest::newRow("a web link alone: taken, and let go")
            << strings({"web:https://example.org/song.mp3"}) << copyOrMove << true << Qt::CopyAction << QStringList();
        // The source does not offer copy, so link is the answer. It leaves the original in place
        // too, and the file is still added.
        QTest::newRow("a source that only links") << strings({"file:a.wav"}) << Qt::DropActions(Qt::LinkAction) << true
                                                  << Qt::LinkAction << strings({"a.wav"});
        // Accepting here would mean answering with move, after which the source may delete the
        // user's file. The drag is refused instead.
        QTest::newRow("a source that only moves")
            << strings({"file:a.wav"}) << Qt::DropActions(Qt::MoveAction) << false << Qt::IgnoreAction << QStringList();
        QTest::newRow("text alone") << QStringList() << copyOrMove << false << Qt::IgnoreAction << QStringList();
    }

    void drops()
    {
        QFETCH(QStringList, dragged);
        QFETCH(Qt::DropActions, offered);
        QFETCH(bool, accepted);
        QFETCH(Qt::DropAction, answered);
        QFETCH(QStringList, added);

        const QString folder = m_root.filePath(QStringLiteral("drop%1").arg(++m_counter));
        QDir().mkpath(folder + str("/album"));
        for (const QString &name : strings({"a.wav", "b.wav", "album/1.wav", "album/2.wav"}))
            QFile::copy(m_wav, QDir(folder).filePath(name));

        auto mime = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &entry : dragged) {
            // Taking everything after the first colon keeps the colons inside a web address, so
            // only the leading kind is cut off.
            const QString value = entry.section(QLatin1Char(':'), 1);
            urls << (entry.startsWith(str("web:")) ? QUrl(value) : QUrl::fromLocalFile(QDir(folder).filePath(value)));
        }
        // No URLs stands for a drag of plain text, which the area has to refuse.
        if (urls.isEmpty())
            mime->setText(str("some words"));
        else
            mime->setUrls(urls);

        Harness h(std::nullopt);
        FileListArea &area = *child<FileListArea>(h.window, "listArea");
        const QPoint centre = area.rect().center();
        // Shift makes move the proposed action where the source offers it, as a Qt drag does.
        QDragEnterEvent enter(centre, offered, mime.get(), Qt::LeftButton, Qt::ShiftModifier);
        // The events are built and sent by hand, in the order a real drag brings them: enter,
        // move, drop.
        QApplication::sendEvent(&area, &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QCOMPARE(area.isDropTargeted(), accepted);
        // After a refused enter no move or drop follows, so the remaining steps do not apply to
        // these rows.
        if (!accepted)
            return;
        QCOMPARE(enter.dropAction(), answered);
        area.grab(); // the highlight paints
        QDragMoveEvent move(centre, offered, mime.get(), Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(&area, &move);
        // The answer is given anew for each event, so the move must repeat what the enter said and
        // not fall back to the proposed action.
        QCOMPARE(move.dropAction(), answered);

        QDropEvent drop(centre, offered, mime.get(), Qt::LeftButton, Qt::ShiftModifier);
        // Confirms the premise of the test: the source really proposes move here, so an answer of
        // copy is the area's own decision.
        if (offered.testFlag(Qt::MoveAction))
            QCOMPARE(drop.proposedAction(), Qt::MoveAction);
        QApplication::sendEvent(&area, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), answered);
        QVERIFY(!area.isDropTargeted());
        // The dropped files and folders are searched in the background, so the names are waited
        // for. For the web link alone the expected list is empty.
        QTRY_COMPARE(h.names(), added);
    }

    void dragLeavingDropsTheHighlight()
    {
        Harness h(std::nullopt);
        FileListArea &area = *child<FileListArea>(h.window, "listArea");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(m_wav)});
        QDragEnterEvent enter(area.rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &enter);
        QVERIFY(area.isDropTargeted());
        // A drag can leave without a drop, and then no drop event comes to clear the highlight.
        // Leaving has to do it, and nothing may be added.
        QDragLeaveEvent leave;
        QApplication::sendEvent(&area, &leave);
        QVERIFY(!area.isDropTargeted());
        QVERIFY(h.model().items().isEmpty());
    }

    void updateBanner()
    {
        Harness h(fakeTools(60), [](Preferences &p) { p.setInstallUpdatesAutomatically(false); });
        UpdateBanner &banner = *child<UpdateBanner>(h.window, "updateBanner");
        QVERIFY(banner.isHidden());

        UpdateManifest manifest;
        manifest.version = str("2.1");
        manifest.notes = str("Faster analysis.");
        h.window->showReadyUpdate(manifest);
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.messageLabel()->accessibleName(), str("Pelorin 2.1 is ready to install."));
        QCOMPARE(banner.messageLabel()->toolTip(), str("Faster analysis."));
        // The banner is already showing when the preference changes, so its message must follow at
        // once, without a new call to showReadyUpdate().
        h.preferences().setInstallUpdatesAutomatically(true);
        QCOMPARE(banner.messageLabel()->accessibleName(), str("Pelorin 2.1 is ready and will install when you quit."));

        // The banner's button and the menu's command are one command.
        QAction *restartNow = h.window->restartNowAction();
        QVERIFY(restartNow->isVisible() && restartNow->isEnabled());
        // The button and the menu command both end in this one signal, so a single spy counts them
        // together: 1 after the click, 2 after the trigger.
        QSignalSpy restart(h.window.get(), &MainWindow::installUpdateRequested);
        QTest::mouseClick(banner.restartButton(), Qt::LeftButton);
        QCOMPARE(restart.count(), 1);
        restartNow->trigger();
        QCOMPARE(restart.count(), 2);

        // Not while a batch converts.
        h.model().add(urls(copiesOfTone(1)));
        QTRY_VERIFY(h.allHave(ConversionStatus::ready));
        h.model().start();
        h.window->refreshNow();
        QVERIFY(!restartNow->isEnabled());
        QVERIFY(!banner.restartButton()->isEnabled());
        // Triggering a disabled action does nothing in Qt, so the count stays at 2 and a running
        // batch cannot be cut off by a restart.
        restartNow->trigger();
        QCOMPARE(restart.count(), 2);
        h.model().stop();
        // The button comes back once the batch has really ended, which takes a moment after
        // stop().
        QTRY_VERIFY(banner.restartButton()->isEnabled());

        // Passing no manifest withdraws the update, from the banner and from the menu alike.
        h.window->showReadyUpdate(std::nullopt);
        QVERIFY(banner.isHidden());
        QVERIFY(!restartNow->isVisible() && !restartNow->isEnabled());
    }

    // After a launch that follows a failed install the banner says why, without a button, until
    // an update is ready; the phase changes of the checks in between leave it.
    void updateProblemBanner()
    {
        Harness h(fakeTools(60));
        UpdateBanner &banner = *child<UpdateBanner>(h.window, "updateBanner");
        const QString problem = str("Version 2.1 could not be installed: Could not replace /opt/Pelorin.app: No space "
                                    "left on device");
        h.window->showUpdateProblem(problem);
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.messageLabel()->accessibleName(), problem);
        QVERIFY(banner.restartButton()->isHidden());
        QVERIFY(!h.window->restartNowAction()->isVisible());
        // Here no ready update is reported while a problem is on show. The message must stay, or
        // the reason would vanish before anyone has read it.
        h.window->showReadyUpdate(std::nullopt);
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.messageLabel()->accessibleName(), problem);

        UpdateManifest manifest;
        manifest.version = str("2.2");
        h.window->showReadyUpdate(manifest);
        QVERIFY(banner.restartButton()->isVisible());
        // The harness leaves the preferences as they are, so this wording also shows that
        // automatic installation is on by default.
        QCOMPARE(banner.messageLabel()->accessibleName(), str("Pelorin 2.2 is ready and will install when you quit."));
        h.window->showReadyUpdate(std::nullopt);
        // The ready update has replaced the problem for good: when it is withdrawn the banner
        // hides and the old message does not return.
        QVERIFY(banner.isHidden());
    }

    void checkForUpdatesCommand()
    {
        Harness h(fakeTools(60));
        QAction *check = h.window->checkForUpdatesAction();
        QVERIFY(!check->isEnabled()); // nothing has said this copy can update itself
        QSignalSpy requested(h.window.get(), &MainWindow::checkForUpdatesRequested);
        // The first argument is the reason why this copy cannot update itself, if there is one,
        // and the second says whether a check is running. The command is enabled when there is
        // neither.
        h.window->showUpdateChecking(std::nullopt, false);
        QVERIFY(check->isEnabled());
        QVERIFY(!check->toolTip().contains(str("cannot")));
        check->trigger();
        QCOMPARE(requested.count(), 1);
        // Not twice at once, and not where the copy cannot be replaced: the reason is the tooltip.
        h.window->showUpdateChecking(std::nullopt, true);
        QVERIFY(!check->isEnabled());
        // The reason doubles as the tooltip, so a disabled command still explains itself.
        h.window->showUpdateChecking(str("Cannot write to /opt"), false);
        QVERIFY(!check->isEnabled());
        QCOMPARE(check->toolTip(), str("Cannot write to /opt"));
    }

    void missingToolsBanner()
    {
        Harness h(std::nullopt);
        FFmpegMissingBanner &banner = *child<FFmpegMissingBanner>(h.window, "missingToolsBanner");
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.hint()->text(), str("Install it from a terminal: sudo apt install ffmpeg"));
        QTest::mouseClick(banner.copyButton(), Qt::LeftButton);
        // The clipboard gets the bare command without the sentence around it, ready to be pasted
        // into a terminal.
        QCOMPARE(QApplication::clipboard()->text(), str("sudo apt install ffmpeg"));
        // The button says the command went to the clipboard, then goes back to its name.
        QCOMPARE(banner.copyButton()->text(), str("Copied"));
        // The button returns to its name after a delay, so the wait is bounded at five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(banner.copyButton()->text(), str("Copy Command"), 5000);

        // Without tools nothing can start, whatever the list holds, and a file waiting for its
        // analysis says what it waits for instead of seeming busy.
        h.model().append(unanalysed(1));
        h.window->refreshNow();
        QVERIFY(!child<QPushButton>(h.bar(), "mainButton")->isEnabled());
        QCOMPARE(h.row(0).data(FileListModel::DetailRole).toString(),
                 str("Waiting for ffmpeg: see the notice above the list"));
        // The row must not count as analysing while no tool is there to do it, or it would look
        // busy without end.
        QVERIFY(!h.row(0).data(FileListModel::AnalysingRole).toBool());
        QTest::keyClick(h.window.get(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(!h.model().isConverting());

        // Coming back to the window after installing ffmpeg looks again, unasked.
        h.preferences().setCustomFFmpegPath(fakeTools(0.1));
        // The event is sent directly instead of switching windows. The tools are looked for while
        // it is handled, so the result can be checked on the next line.
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(h.window.get(), &activated);
        QVERIFY(h.model().tools().has_value());
        QVERIFY(banner.isHidden());
        // The new path leads nowhere, so the search that follows finds nothing and the banner has
        // to come back.
        h.preferences().setCustomFFmpegPath(m_root.filePath(str("nothing here")));
        h.model().refreshTools();
        QVERIFY(!h.model().tools().has_value());
        QVERIFY(banner.isVisible());

        // Return presses "Try Again", which finds the tools once they are there.
        h.preferences().setCustomFFmpegPath(fakeTools(0.1));
        // Plain Return, without Ctrl, goes to the banner's button. Ctrl+Return belongs to Convert
        // and was shown above to do nothing without tools.
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QVERIFY(h.model().tools().has_value());
        QVERIFY(banner.isHidden());
        // Once the tools are found the row moves on from its waiting text. What it says next
        // depends on how far the analysis has come, so only the change is checked.
        QVERIFY(h.row(0).data(FileListModel::DetailRole).toString()
                != str("Waiting for ffmpeg: see the notice above the list"));
    }

    // Files in an added folder that are no media are not listed, but the add says so once, with
    // the files and reasons to look at.
    void skippedFilesAreTold()
    {
        Harness h(fakeTools(0.1));
        SkippedFilesBanner &banner = *child<SkippedFilesBanner>(h.window, "skippedFilesBanner");
        QVERIFY(banner.isHidden());
        const QString folder = m_root.filePath(QStringLiteral("mixed%1").arg(++m_counter));
        QDir().mkpath(folder);
        QFile::copy(m_wav, folder + str("/good.wav"));
        QFile broken(folder + str("/broken.mp3"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The extension promises audio but the content does not, so it takes a look into the file
        // to find that it is no media.
        broken.write("not audio at all");
        broken.close();
        QFile playlist(folder + str("/list.m3u"));
        QVERIFY(playlist.open(QIODevice::WriteOnly));
        playlist.write("good.wav\n");
        playlist.close();

        h.model().add({QUrl::fromLocalFile(folder)});
        QTRY_VERIFY(banner.isVisible());
        // Of the three files in the folder only the real tone is listed. The other two are told in
        // the banner instead.
        QCOMPARE(h.names(), strings({"good.wav"}));
        QCOMPARE(banner.messageLabel()->text(),
                 str("1 playlist was skipped: add the files it lists instead. 1 file from the added folders was "
                     "skipped: it is not an audio or video file."));
        const QStringList lines = banner.listText().split(QLatin1Char('\n'));
        // There is one line per skipped file, the path first and then a colon and the reason.
        QCOMPARE(lines.size(), 2);
        QVERIFY(banner.listText().contains(folder + str("/broken.mp3: ")));
        QVERIFY(banner.listText().contains(folder + str("/list.m3u: ")));
        // Show List shows the list itself, without a second click.
        QTest::mouseClick(banner.showListButton(), Qt::LeftButton);
        QDialog *list = nullptr;
        // The loop waits until the dialog is the active modal window and keeps the pointer for the
        // checks below. The extra parentheses mark the assignment inside the condition as
        // intended.
        QTRY_VERIFY((list = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        auto *shown = list->findChild<QPlainTextEdit *>();
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->toPlainText(), banner.listText());
        list->close();

        // Dismissed, it stays away until another add skips something.
        QTest::mouseClick(banner.dismissButton(), Qt::LeftButton);
        QVERIFY(banner.isHidden());
        h.model().add({QUrl::fromLocalFile(m_wav)});
        QTRY_VERIFY(h.model().isAnalysisIdle());
        QTRY_COMPARE(h.model().items().size(), 2);
        // A notice could still be queued when the list has its second item. Running the pending
        // events first makes the check for a hidden banner meaningful.
        QCoreApplication::processEvents();
        QVERIFY(banner.isHidden());
    }

    // An add that brings nothing but files to skip is told too, though no analysis follows.
    void onlySkippedFilesAreTold()
    {
        // With only a playlist given there is no item and so no analysis whose end could trigger
        // the notice. It has to come from the add itself.
        Harness h(fakeTools(0.1));
        SkippedFilesBanner &banner = *child<SkippedFilesBanner>(h.window, "skippedFilesBanner");
        const QString playlist = m_root.filePath(QStringLiteral("only%1.m3u").arg(++m_counter));
        QFile file(playlist);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("good.wav\n");
        file.close();

        h.model().add({QUrl::fromLocalFile(playlist)});
        QTRY_VERIFY(banner.isVisible());
        QVERIFY(banner.listText().startsWith(playlist + str(": ")));
        QVERIFY(h.model().items().isEmpty());
    }

    // The notice says why what it names was skipped, one sentence for each reason, whether it
    // came from a folder or was given itself; the list below it is the same either way.
    void skippedEntriesAreSummedUpByReason_data()
    {
        // The entries are plain words that the test below turns into files, folders or URLs. A new
        // word needs a branch there.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("summary");
        QTest::newRow("files of a folder that are no media")
            << strings({"damaged", "damaged"})
            << str("2 files from the added folders were skipped: they are not audio or video files.");
        QTest::newRow("a pipe named like media in a folder")
            << strings({"pipe"}) << str("1 file from the added folders was skipped: it is not an audio or video file.");
        QTest::newRow("an address of another machine")
            << strings({"address"}) << str("1 address was not added: Pelorin converts files on this computer.");
        // Singular and plural differ in the verb as well as the noun, so both are spelled out in
        // full.
        QTest::newRow("two addresses") << strings({"address", "address"})
                                       << str("2 addresses were not added: Pelorin converts files on this computer.");
        QTest::newRow("a playlist given itself")
            << strings({"playlist"}) << str("1 playlist was skipped: add the files it lists instead.");
        QTest::newRow("playlists given and in a folder")
            << strings({"playlist", "folder playlist"})
            << str("2 playlists were skipped: add the files they list instead.");
        QTest::newRow("a folder deeper than a path can reach")
            << strings({"deep folder"}) << str("1 folder could not be read.");
        QTest::newRow("a file without permission") << strings({"sealed"}) << str("1 file could not be read.");
        QTest::newRow("the destination given as a folder")
            << strings({"destination"}) << str("1 folder was not searched: the converted files go there.");
        QTest::newRow("a damaged cue sheet") << strings({"cue sheet"}) << str("1 cue sheet could not be read.");
        // The sentences follow a fixed order of reasons and not the order of the entries. The
        // damaged file and the pipe share one reason, which makes the count of files 2.
        QTest::newRow("every reason at once")
            << strings({"damaged", "cue sheet", "playlist", "address", "pipe", "deep folder", "destination", "address"})
            << str("2 addresses were not added: Pelorin converts files on this computer. 1 folder could not be read. "
                   "1 folder was not searched: the converted files go there. 1 playlist was skipped: add the files it "
                   "lists instead. 2 files from the added folders were skipped: they are not audio or video files. 1 "
                   "cue sheet could not be read.");
    }
    void skippedEntriesAreSummedUpByReason()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, summary);
        // File permissions do not stop the root user, so the sealed file would be read and the
        // expected notice would not come.
        if (entries.contains(str("sealed")) && ::geteuid() == 0)
            QSKIP("root reads every file");
        const QString root = m_root.filePath(QStringLiteral("reasons%1").arg(++m_counter));
        // A deep chain is beyond what a removal by path reaches.
        const auto removeRoot = qScopeGuard([&root] { QProcess::execute(str("rm"), {str("-rf"), root}); });
        const QString folder = root + str("/Folder");
        // The destination lies beside the added folder and not inside it, so it comes up only when
        // a row gives it directly.
        const QString destination = root + str("/Converted");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(destination));
        QVERIFY(QFile::copy(m_wav, folder + str("/good.wav")));
        // A write counts as done only when all bytes were taken, so a full disk fails the setup
        // and not a later check.
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QList<QUrl> added{QUrl::fromLocalFile(folder)};
        int number = 0;
        for (const QString &entry : std::as_const(entries)) {
            // The running number keeps repeated entries, such as two damaged files, from
            // overwriting each other.
            const QString name = folder + QStringLiteral("/%1").arg(++number);
            if (entry == u"damaged") {
                QVERIFY(write(name + str(".mp3"), "not audio at all"));
            } else if (entry == u"pipe") {
                // A pipe has a media name but no content, and opening one for reading would wait
                // for a writer that does not come. The model must therefore recognise it without
                // reading it.
                QVERIFY(::mkfifo(QFile::encodeName(name + str(".wav")).constData(), 0600) == 0);
            } else if (entry == u"folder playlist") {
                QVERIFY(write(name + str(".m3u"), "good.wav\n"));
            } else if (entry == u"playlist") {
                // This playlist lies outside the added folder and is given by its own URL. The
                // "folder playlist" above is found by the search, and both must end in the same
                // sentence.
                QVERIFY(write(root + QStringLiteral("/%1.m3u").arg(number), "Folder/good.wav\n"));
                added << QUrl::fromLocalFile(root + QStringLiteral("/%1.m3u").arg(number));
            } else if (entry == u"address") {
                added << QUrl(QStringLiteral("sftp://nas/music/%1.flac").arg(number));
            } else if (entry == u"sealed") {
                QVERIFY(QFile::copy(m_wav, name + str(".wav")));
                // With all permissions taken away the file is still found in the folder but cannot
                // be opened.
                QVERIFY(QFile::setPermissions(name + str(".wav"), QFile::Permissions()));
            } else if (entry == u"cue sheet") {
                // The sheet has a title but no track, so nothing can be read from it. It is named
                // after good.wav, which must still be listed as a file of its own.
                QVERIFY(write(folder + str("/good.cue"), "TITLE \"No tracks\"\n"));
            } else if (entry == u"destination") {
                added << QUrl::fromLocalFile(destination);
            } else if (entry == u"deep folder") {
                // Each level by a path relative to the one before, as no whole path can reach it.
                int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
                const QByteArray level(200, 'd');
                // Each level adds 201 bytes, the name and a slash. With a PATH_MAX of 4096 the
                // loop makes 21 levels, 4221 bytes in all, so the innermost folder is past what
                // one path can name.
                for (int depth = 0; at >= 0 && depth * (level.size() + 1) <= PATH_MAX; ++depth) {
                    QVERIFY(::mkdirat(at, level.constData(), 0700) == 0);
                    // The next level is opened before the current one is closed, because it is
                    // reached through the current descriptor. At most two are open at a time,
                    // however deep the chain goes.
                    const int next = ::openat(at, level.constData(), O_RDONLY | O_DIRECTORY);
                    ::close(at);
                    at = next;
                }
                QVERIFY(at >= 0);
                ::close(at);
            }
        }

        // The destination must be in the preferences before anything is added, or the row that
        // gives it as a folder would find it searched. The harness is declared after the cleanup
        // guard, so it is gone before the folders are removed.
        Harness h(fakeTools(0.1), [&destination](Preferences &p) {
            p.setOutputLocation(OutputLocation::customFolder);
            p.setOutputFolderPath(destination);
        });
        SkippedFilesBanner &banner = *child<SkippedFilesBanner>(h.window, "skippedFilesBanner");
        h.model().add(added);
        QTRY_VERIFY(banner.isVisible());
        QCOMPARE(banner.messageLabel()->text(), summary);
        // Each entry keeps its line with its own reason.
        QCOMPARE(banner.listText().split(QLatin1Char('\n')).size(), entries.size());
        QCOMPARE(h.names(), strings({"good.wav"}));
    }

    void unsavedSettingsBanner()
    {
        // A file where the settings folder should be: nothing can be saved there.
        QTemporaryDir root;
        const QString folder = root.filePath(str("config"));
        // A plain file in the folder's place makes it impossible to create anything below it.
        // Unlike withdrawn permissions, this stops the root user as well.
        const auto blockFolder = [&folder] {
            QFile file(folder);
            return file.open(QIODevice::WriteOnly);
        };
        QVERIFY(blockFolder());
        const QString settingsPath = folder + str("/Pelorin/Pelorin.json");
        Harness h(fakeTools(0.1), {}, settingsPath);
        SettingsErrorBanner &banner = *child<SettingsErrorBanner>(h.window, "settingsErrorBanner");
        QVERIFY(banner.isHidden());

        QSignalSpy failed(&h.preferences(), &Preferences::writeFailed);
        h.preferences().setFormat(OutputFormat::flac);
        // Preferences are written some time after they change, so the test waits for the failed
        // write itself before looking at the banner.
        QVERIFY(failed.wait());
        QVERIFY(banner.isVisible());
        const QString message = str("Your settings could not be saved to %1").arg(settingsPath);
        QCOMPARE(banner.message(), message);
        QCOMPARE(banner.messageLabel()->toolTip(), message);
        // The label may show less than the full message, which is why the whole text is compared
        // on the tooltip and here only that something is shown.
        QVERIFY(!banner.messageLabel()->text().isEmpty());
        // The next failing write leaves it as it is.
        h.preferences().setPlaySoundWhenDone(false);
        QVERIFY(failed.wait());
        QVERIFY(banner.isVisible());

        // Dismissed, it stays away while every further write fails the same way.
        QTest::mouseClick(banner.dismissButton(), Qt::LeftButton);
        QVERIFY(banner.isHidden());
        // Each change is followed by a wait, so that two separate writes fail. One change alone
        // would not show that the dismissal lasts.
        h.preferences().setFormat(OutputFormat::wav);
        QVERIFY(failed.wait());
        h.preferences().setFormat(OutputFormat::mp3);
        QVERIFY(failed.wait());
        QVERIFY(banner.isHidden());

        // Once the folder can be made the next write succeeds, and a later failure is told anew.
        QVERIFY(QFile::remove(folder));
        // The recovery has its own signal, sent when a write succeeds after failing ones.
        QSignalSpy recovered(&h.preferences(), &Preferences::writeRecovered);
        h.preferences().setFormat(OutputFormat::opus);
        QVERIFY(recovered.wait());
        QVERIFY(QFileInfo::exists(settingsPath));
        QVERIFY(!h.preferences().writeError());
        QVERIFY(banner.isHidden());
        // The folder now holds the saved settings and has to go with its contents before a plain
        // file can block its place again.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(blockFolder());
        h.preferences().setFormat(OutputFormat::aac);
        QVERIFY(failed.wait());
        // The banner had been dismissed, but a write has succeeded since then. That ends the
        // dismissal, so this failure counts as a new one and is shown.
        QVERIFY(banner.isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
