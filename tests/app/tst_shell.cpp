/*
 * Drives a whole application shell through its visible behaviour: menus, preferences, update
 * notices, files handed over by other launches, command line parsing, and the guards on quitting
 * and logging out during a batch. Most tests build a local Harness, which wires a Shell to a
 * temporary preferences file, fake desktop services and fake conversion tools, then act through
 * menu actions, key presses or fake signals and read the result from the model, the widgets and
 * the part files on disk. The quit question goes to a callback in the Harness, which records the
 * message box in a QuitAlert and supplies the answer. InstalledCopy adds an app folder and a local
 * update server where an updater is needed.
 */
#include "ElidedLabel.h"
#include "core/Ed25519.h"
#include "core/StrictBase64.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/SkippedFilesBanner.h"
#include "mainwindow/UpdateBanner.h"
#include "media/ScanProblem.h"
#include "platform/fakes/FakeFileRevealer.h"
#include "platform/fakes/FakeRunningBundle.h"
#include "platform/fakes/FakeSingleInstance.h"
#include "preferences/NamePatternPicker.h"
#include "preferences/SettingsView.h"
#include "shell/Shell.h"
#include "shell/Startup.h"
#include "update/FailedInstall.h"
#include "update/SystemUpdateClock.h"

#include "FakeTools.h"
#include "ManualClock.h"
#include "MediaFixtures.h"
#include "ModelFixture.h"
#include "TestHelpers.h"
#include "UpdateServer.h"
#include "WidgetLookup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// What the quit question contained, copied out as plain values so that a test can compare them
// after the shell has finished with the message box.
struct QuitAlert
{
    // A count rather than a flag, so a question put twice for one quit fails the comparison with
    // 1.
    int shown = 0;
    QString text;
    QString informativeText;
    QStringList buttons;
    // Stays empty when the box has no default button, which then fails the comparison with
    // "Cancel" in quitGuard.
    QString defaultButton;
};

// The shell over a private preferences file, fake desktop services and tools whose ffmpeg
// converts for a minute, with one file listed and analysed.
struct Harness
{
    // The order of these members matters. The media folder is built from home's path, and members
    // are destroyed in reverse, so the shell goes first while the preferences, the fakes and the
    // alert that its options point to still exist, and the temporary folder goes last.
    QTemporaryDir home;
    MediaFixtures media{home.path()};
    // Preferences holds the raw pointer of this store, so the store is declared before it and
    // outlives it.
    std::unique_ptr<QSettings> store;
    std::unique_ptr<Preferences> preferences;
    FakePlatformServices fakes;
    QuitAlert alert;
    // The reply askToQuit gives when no whileAsking is set, and its fallback when the box does not
    // finish in time. It is read at the moment of asking, so a test may set it after building the
    // Harness.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Counts requests for the file chooser. It is how a test sees that the Add command ran, since
    // the chooser returns nothing and the list stays empty.
    int addPanels = 0;
    // Called while the quit question is up, before it is answered.
    std::function<void(QMessageBox &)> whileAsking;
    // Declared last and built at the end of the constructor, because its options capture this
    // Harness and point into the members above.
    std::unique_ptr<Shell> shell;

    // `stored` sets what an earlier launch left in the preferences.
    explicit Harness(std::optional<UpdaterEnvironment> updater = std::nullopt,
                     UpdateSource updateSource = UpdateSource::application,
                     const std::function<void(Preferences &)> &stored = {})
    {
        // The file lives in this Harness's own temporary folder, so nothing carries over from one
        // Harness to the next unless a test passes it through `stored`.
        store = SettingsFile::open(home.filePath(str("Pelorin.json")));
        preferences = std::make_unique<Preferences>(store.get(), 4);
        // The minute the fake ffmpeg takes outlasts the 30 second wait for a part file and the 10
        // second waits after it, so a batch does not end by itself while a test is looking at it.
        preferences->setCustomFFmpegPath(makeFakeTools(home.filePath(str("tools")), 60));
        // Runs before the shell exists, so the shell finds these values at construction, as it
        // would find those of an earlier launch.
        if (stored)
            stored(*preferences);
        Shell::Options options;
        options.model.preferences = preferences.get();
        options.model.platform = fakes.services();
        options.model.journalDirectory = home.filePath(str("journal"));
        // An empty list is what a cancelled panel would give: the command is counted but no file
        // is added.
        options.window.dialogs.chooseFiles = [this] {
            ++addPanels;
            return QList<QUrl>();
        };
        options.window.revealer = std::make_shared<FakeFileRevealer>();
        // Takes the place of a person at the message box. The box is recorded first and answered
        // afterwards, so the alert is complete even while whileAsking runs.
        options.askToQuit = [this](QMessageBox &box) {
            ++alert.shown;
            alert.text = box.text();
            alert.informativeText = box.informativeText();
            for (QAbstractButton *button : box.buttons())
                alert.buttons << button->text();
            // A message box may have no default button, in which case the pointer is null.
            if (box.defaultButton())
                alert.defaultButton = box.defaultButton()->text();
            if (whileAsking) {
                // The spy has to exist before the callback runs: whileAsking may end the box
                // directly, and a spy made later would miss that signal.
                QSignalSpy finished(&box, &QDialog::finished);
                whileAsking(box);
                // QSignalSpy::wait waits for a new emission, so it is skipped when the box has
                // finished already. If the box stays open for 10 seconds `answer` is returned
                // instead, so the test fails on its own checks rather than hanging.
                if (finished.isEmpty() && !finished.wait(10000))
                    return answer;
                // The finished signal carries the dialog's result code. Passing it on gives the
                // shell what the box really ended with, not the prepared `answer`.
                return QMessageBox::StandardButton(finished.first().first().toInt());
            }
            return answer;
        };
        // With the default nullopt the shell has no updater, which is the state the menu table in
        // windowAndMenus_data expects.
        options.updater = std::move(updater);
        options.updateSource = updateSource;
        // The options are moved into the shell, so everything they hold must be set above this
        // line.
        shell = std::make_unique<Shell>(std::move(options));
    }

    AppModel &model() const { return shell->model(); }

    // Opens the file through the shell and waits up to 30 seconds. The list must be non-empty as
    // well as the analysis idle, since idleness alone would not show that the file was ever
    // listed. Returns false on timeout, for the caller to check with QVERIFY.
    bool addAndAnalyse(const QString &path)
    {
        shell->open({QUrl::fromLocalFile(path)});
        return QTest::qWaitFor([this] { return !model().items().isEmpty() && model().isAnalysisIdle(); }, 30000);
    }

    // The window shows one analysed file; `converting`: its conversion has written a part file.
    bool showWithOneFile(bool converting)
    {
        // Shown before anything is added, so that a test can later tell a window that was closed
        // from one that was never opened.
        shell->window().show();
        if (!addAndAnalyse(media.toneWav()))
            return false;
        if (!converting)
            return true;
        // Waits for the part file and not merely for the batch to start. Without a file on disk at
        // this point, a later check that no part files remain would pass even if nothing had been
        // deleted.
        model().start();
        return QTest::qWaitFor([this] { return partFiles().size() == 1; }, 30000);
    }

    // Searches the folder that holds the source media. QDir::Hidden is needed because QDir
    // otherwise leaves hidden files out of the listing, and a part file that went unseen would
    // look like one that was deleted.
    QStringList partFiles() const
    {
        return QDir(media.directory()).entryList({str("*.pelorin-part-*")}, QDir::Files | QDir::Hidden);
    }
};

// A copy installed in an app folder that could update itself from a local server that
// publishes nothing.
struct InstalledCopy
{
    // Initialised in the order written: the temporary folder, the app path inside it, the folders
    // on disk, then the server that is given the www folder. Moving `server` above `folders` would
    // hand it a folder that does not exist yet.
    QTemporaryDir site;
    QString app = site.filePath(str("apps/Pelorin.app"));
    // A member initialiser cannot use QVERIFY, so the result is kept here for the tests to check
    // before they rely on the folders.
    bool folders = QDir().mkpath(app) && QDir().mkpath(site.filePath(str("www")));
    UpdateServer server{site.filePath(str("www"))};

    // Describes a copy at version 3.1, build 31, whose folder and server are those above. A new
    // key pair is made on every call and only the public half is kept, so two calls describe the
    // same app folder with different keys.
    UpdaterEnvironment environment() const
    {
        const QByteArray key = Ed25519::publicKey(Ed25519::newPrivateKey().value()).value();
        const QHash<QString, QString> info{{str("CFBundleShortVersionString"), str("3.1")},
                                           {str("CFBundleVersion"), str("31")},
                                           {str("PelorinUpdateKey"), QString::fromLatin1(StrictBase64::encode(key))}};
        return {
            .bundle = std::make_shared<FakeRunningBundle>(app, info),
            .clock = std::make_shared<SystemUpdateClock>(),
            .stagingRoot = site.filePath(str("Update")),
            .defaultServer = server.address(),
        };
    }
};

// Finds an action by its exact title, ignoring what follows a tab, where Qt menus may carry
// shortcut text: "Quit\tCtrl+Q" is compared as "Quit", and a text without a tab is compared whole.
// Returns nullptr when nothing matches, so callers that trigger the result at once depend on the
// title being present.
QAction *actionTitled(const QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == title)
            return action;
    }
    return nullptr;
}

} // namespace

// Qt Test runs every private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once for each row. Shells are built inside the tests, so
// rows do not share state.
class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The enabled column describes a fresh window with no files, no selection, no batch and no
    // updater. An empty key sequence means that the action must have no shortcut, and it also
    // skips the search for clashes.
    void windowAndMenus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Add Files") << str("&File") << str("Add Files…") << QKeySequence(str("Ctrl+O")) << true;
        QTest::newRow("Quit") << str("&File") << str("Quit") << QKeySequence(str("Ctrl+Q")) << true;
        QTest::newRow("Convert with nothing to convert")
            << str("&File") << str("Convert") << QKeySequence(str("Ctrl+Return")) << false;
        QTest::newRow("Pause without a batch") << str("&File") << str("Pause") << QKeySequence(str("Ctrl+P")) << false;
        QTest::newRow("Stop without a batch") << str("&File") << str("Stop") << QKeySequence(str("Ctrl+.")) << false;
        QTest::newRow("Remove without a selection")
            << str("&Edit") << str("Remove from List") << QKeySequence(str("Del")) << false;
        QTest::newRow("Clear Converted") << str("&Edit") << str("Clear Converted") << QKeySequence(str("Ctrl+K"))
                                         << false;
        QTest::newRow("Clear List") << str("&Edit") << str("Clear List") << QKeySequence(str("Ctrl+Shift+Del"))
                                    << false;
        QTest::newRow("Show Failed without failures")
            << str("&Edit") << str("Show Failed") << QKeySequence(str("Ctrl+Shift+F")) << false;
        QTest::newRow("Select All") << str("&Edit") << str("Select All") << QKeySequence(str("Ctrl+A")) << true;
        QTest::newRow("Preferences") << str("&Edit") << str("Preferences…") << QKeySequence(str("Ctrl+,")) << true;
        QTest::newRow("Check for Updates in a build without an updater")
            << str("&Help") << str("Check for Updates…") << QKeySequence() << false;
        QTest::newRow("Restart Now without a ready update")
            << str("&Help") << str("Restart Now") << QKeySequence() << false;
        QTest::newRow("About") << str("&Help") << str("About Pelorin") << QKeySequence() << true;
    }

    void windowAndMenus()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        Harness h;
        MainWindow &window = h.shell->window();
        // The size of a window whose preferences hold no earlier geometry;
        // theWindowKeepsItsSizeAndPlace starts from the same one.
        QCOMPARE(window.size(), QSize(940, 600));
        QVERIFY(window.windowTitle().endsWith(str("Pelorin")));
        QStringList menus;
        for (QAction *action : window.menuBar()->actions())
            menus << action->text();
        QCOMPARE(menus, strings({"&File", "&Edit", "&Help"}));
        // A menu name other than File or Edit falls through to the Help menu, so a mistyped row
        // ends as a missing action in the check below.
        const QMenu *owner = menu == str("&File") ? child<QMenu>(h.shell->window(), "fileMenu")
            : menu == str("&Edit")                ? child<QMenu>(h.shell->window(), "editMenu")
                                                  : child<QMenu>(h.shell->window(), "helpMenu");
        const QAction *action = actionTitled(owner, title);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
        // No other action of the window answers the same keys.
        if (!shortcut.isEmpty()) {
            // Qt treats a shortcut shared by two enabled actions as ambiguous and triggers
            // neither. Disabled actions are passed over because they do not compete for the keys,
            // and shortcuts() is searched so that alternative keys count as well.
            for (const QAction *other : window.findChildren<QAction *>()) {
                if (other != action && other->isEnabled())
                    QVERIFY2(!other->shortcuts().contains(shortcut), qPrintable(other->text()));
            }
        }
    }

    // Quit and Add answer their keys while the preferences window has the focus too.
    void theApplicationsKeysWorkFromThePreferences_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("command");
        QTest::newRow("Ctrl+Q quits") << QKeySequence(Qt::CTRL | Qt::Key_Q) << str("quit");
        QTest::newRow("Ctrl+O adds") << QKeySequence(Qt::CTRL | Qt::Key_O) << str("add");
    }
    void theApplicationsKeysWorkFromThePreferences()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, command);
        Harness h;
        h.shell->window().show();
        h.shell->showSettings();
        SettingsView *view = h.shell->settingsView();
        // Shortcuts are matched against the active window, so the preferences must really be
        // active before the keys are sent. Otherwise the main window could answer and the test
        // would prove nothing.
        QVERIFY(QTest::qWaitForWindowActive(view));
        QCOMPARE(QApplication::activeWindow(), view);
        QTest::keySequence(view, keys);
        // Both outcomes are polled, as the command may take effect after the key press returns. No
        // batch is running, so quitting needs no answer.
        if (command == str("quit"))
            QTRY_VERIFY(h.shell->isQuitting());
        else
            QTRY_COMPARE(h.addPanels, 1);
    }

    // The example of the output names is made from the window's first selected file, else from
    // its first file, and follows the selection when the preferences come to the front again.
    void theNameExampleFollowsTheWindowsSelection()
    {
        Harness h;
        const QString first = h.media.toneWav(str("first.wav"), 0.2);
        const QString second = h.media.toneWav(str("second.wav"), 0.2);
        h.shell->open({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        // Both files must be listed before the selection is changed, since row 1 of the list has
        // to exist by then.
        QVERIFY(QTest::qWaitFor([&] { return h.model().items().size() == 2 && h.model().isAnalysisIdle(); }, 30000));
        h.shell->window().show();
        h.shell->showSettings();
        SettingsView *view = h.shell->settingsView();
        auto *example = child<QLabel>(view, "nameExampleLabel");
        // Nothing is selected yet, so the example comes from the first file, with the extension
        // that the untouched preferences give it.
        QCOMPARE(example->text(), str("Example: first.mp3"));

        auto *list = child<QAbstractItemView>(h.shell->window(), "listView");
        // Row 1 is second.wav. ClearAndSelect makes it the sole selected row, so it is also the
        // first selected file.
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        // Asked for directly, so the test does not depend on the window system bringing the
        // preferences to the front again.
        view->namePatternPicker()->refreshExample();
        QCOMPARE(example->text(), str("Example: second.mp3"));
    }

    void preferencesOpenOnceAndStayNonModal()
    {
        Harness h;
        QVERIFY(!h.shell->settingsView());
        actionTitled(child<QMenu>(h.shell->window(), "editMenu"), str("Preferences…"))->trigger();
        // A QPointer turns null if its object is deleted. Closing the first window and building
        // another would therefore fail the last comparison, even if the new one landed at the same
        // address.
        QPointer<SettingsView> first = h.shell->settingsView();
        QVERIFY(first && first->isVisible() && !first->isModal());
        actionTitled(child<QMenu>(h.shell->window(), "editMenu"), str("Preferences…"))->trigger();
        QCOMPARE(h.shell->settingsView(), first.data());
    }

    // The preferences window shows the shell's own updater: a check from the Help menu shows there.
    void preferencesFollowTheShellsUpdater()
    {
        // Cleared so that a value set where the tests are run cannot influence the updater, which
        // is meant to use the local server of InstalledCopy.
        qunsetenv("PELORIN_SERVER");
        InstalledCopy copy;
        QVERIFY(copy.server.isRunning());
        QVERIFY(copy.folders);
        Harness h(copy.environment());
        actionTitled(child<QMenu>(h.shell->window(), "editMenu"), str("Preferences…"))->trigger();
        const SettingsView *view = h.shell->settingsView();
        QVERIFY(view);
        QCOMPARE(child<QLabel>(view, "versionLabel")->text(), str("Version 3.1 (build 31)"));
        QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(), str("Not checked yet"));

        QAction *check = actionTitled(child<QMenu>(h.shell->window(), "helpMenu"), str("Check for Updates…"));
        QVERIFY(check->isEnabled());
        // Created before the check is triggered, so the end of the check cannot be missed however
        // fast the server replies.
        QSignalSpy ended(h.shell->updater(), &Updater::lastCheckChanged);
        check->trigger();
        // Compared straight after the trigger, before the test waits on anything: the preferences
        // have to show the check as running at once, not when the reply comes.
        QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(), str("Checking…"));
        QVERIFY(!child<QPushButton>(view, "checkNowButton")->isEnabled());
        QVERIFY(ended.wait(30000));
        // The server publishes nothing, so a completed check has no newer version to offer.
        QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(), str("You have the latest version"));
        QVERIFY(child<QPushButton>(view, "checkNowButton")->isEnabled());

        // The app's folder gone, the menu stops offering a check the next time it opens.
        QVERIFY(QDir(copy.site.filePath(str("apps"))).removeRecursively());
        // Emitting the signal by hand runs what the menu does on opening without a popup, which
        // could hold up the test. The action is reevaluated at that moment, so the earlier pointer
        // shows the new state.
        Q_EMIT child<QMenu>(h.shell->window(), "helpMenu")->aboutToShow();
        QVERIFY(!check->isEnabled());
        QVERIFY(check->toolTip().startsWith(str("Cannot write to")));
    }

    // The launch after an install that failed says so in the banner, and only that launch.
    void failedInstallIsSaidOnceInTheBanner()
    {
        qunsetenv("PELORIN_SERVER");
        InstalledCopy copy;
        QVERIFY(copy.folders && copy.server.isRunning());
        // The banner is expected to show the version text and the reason. The build number and the
        // state of the app folder do not appear in the message.
        const FailedInstall failed{32, str("3.2"), str("Could not replace /opt/Pelorin.app: No space left on device"),
                                   str("the app folder as it was"), false};
        QString afterwards;
        {
            // The block ends the first launch before the second begins. Each Harness has a
            // preferences file of its own, so what the first one leaves behind is carried across
            // in `afterwards`.
            Harness h(copy.environment(), UpdateSource::application,
                      [&](Preferences &p) { p.setFailedInstall(failed.toText()); });
            const UpdateBanner &banner = *child<UpdateBanner>(&h.shell->window(), "updateBanner");
            QVERIFY(!banner.isHidden());
            QCOMPARE(banner.messageLabel()->accessibleName(),
                     str("Version 3.2 could not be installed: Could not replace /opt/Pelorin.app: No space left on "
                         "device"));
            // Read after the banner has appeared and while the Harness is alive. If the failure
            // were still stored, it would be passed on below and the second banner would show too.
            afterwards = h.preferences->failedInstall();
        }
        Harness next(copy.environment(), UpdateSource::application,
                     [&](Preferences &p) { p.setFailedInstall(afterwards); });
        QVERIFY(child<UpdateBanner>(&next.shell->window(), "updateBanner")->isHidden());
    }

    // A copy the system's package manager updates has no updater even where one could work: no
    // "Check for Updates…", nothing asked of the server, and the preferences say where updates come from.
    void packageManagerOwnsUpdates()
    {
        qunsetenv("PELORIN_SERVER");
        InstalledCopy copy;
        QVERIFY(copy.folders && copy.server.isRunning());
        // The environment of a copy that could update itself, on a clock of the test's own.
        UpdaterEnvironment environment = copy.environment();
        // The test keeps its own pointer to the clock, so that it can count the timers set on it
        // at the end.
        const auto clock = std::make_shared<ManualClock>();
        environment.clock = clock;
        Harness h(std::move(environment), UpdateSource::packageManager);
        QVERIFY(!h.shell->updater());
        QVERIFY(!h.shell->checkForUpdatesAction());
        // The whole menu is compared, so a leftover separator would also fail: it is an action
        // with an empty text and would add an entry.
        QStringList help;
        for (const QAction *action : child<QMenu>(h.shell->window(), "helpMenu")->actions())
            help << action->text();
        QCOMPARE(help, strings({"About Pelorin"}));

        actionTitled(child<QMenu>(h.shell->window(), "editMenu"), str("Preferences…"))->trigger();
        SettingsView *view = h.shell->settingsView();
        QVERIFY(view);
        // A child widget is not visible until its window is shown. Without this wait, the checks
        // that buttons are not visible could pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(),
                 str("Updates come from your system's package manager."));
        QVERIFY(child<QLabel>(view, "updateStatusLabel")->isVisible());
        // The version comes from the build itself, with build 1, and not from the 3.1 (build 31)
        // that the unused environment describes.
        QCOMPARE(child<QLabel>(view, "versionLabel")->text(),
                 str("Version %1 (build 1)").arg(QString::fromLatin1(PELORIN_VERSION)));
        // Looked up with findChild because the toggle must not exist at all, whereas the two
        // buttons below exist but are hidden.
        QVERIFY(!view->findChild<QCheckBox *>(str("installAutomaticallyToggle")));
        QVERIFY(!child<QPushButton>(view, "checkNowButton")->isVisible());
        QVERIFY(!child<QPushButton>(view, "restartNowButton")->isVisible());
        // Adding or removing a toggle anywhere in the preferences changes this number, so it has
        // to be updated along with them.
        QCOMPARE(view->findChildren<QCheckBox *>().size(), 10); // the Conversion, Loudness and Output names toggles
        // Nothing waits on the clock to ask the server later, and nothing asked it yet.
        QCOMPARE(clock->timerCount(), 0);
        QCOMPARE(copy.server.requestedPaths(), QStringList());
    }

    void deleteFollowsTheSelection()
    {
        Harness h;
        QVERIFY(h.addAndAnalyse(h.media.toneWav()));
        QAction *remove = actionTitled(child<QMenu>(h.shell->window(), "editMenu"), str("Remove from List"));
        QVERIFY(!remove->isEnabled());
        actionTitled(child<QMenu>(h.shell->window(), "editMenu"), str("Select All"))->trigger();
        // Polled because the action may follow the selection with a delay. The same is done after
        // the removal, when the selection is gone with the file.
        QVERIFY(QTest::qWaitFor([&] { return remove->isEnabled(); }, 5000));
        remove->trigger();
        QVERIFY(h.model().items().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return !remove->isEnabled(); }, 5000));
    }

    // The fake's signal plays the part of a second process passing its files on, so no other
    // process is started.
    void anotherLaunchOpensFiles()
    {
        Harness h;
        FakeSingleInstance instance;
        h.shell->serve(instance);
        const QString first = h.media.toneWav(str("first song.wav"));
        // The # and the non-ASCII letters check that the name travels as a path. Parsed as a URL
        // string, everything after the # would become a fragment and the file would not be found.
        const QString second = h.media.toneWav(str("#2 ünïcode.wav"));
        Q_EMIT instance.openRequested({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        QVERIFY(QTest::qWaitFor([&] { return h.model().items().size() == 2; }, 30000));
        QCOMPARE(h.model().items().at(0)->url(), QUrl::fromLocalFile(first));
        QCOMPARE(h.model().items().at(1)->url(), QUrl::fromLocalFile(second));
    }

    // Addresses another launch was given are named in the window's skipped-files notice, as a
    // launch of its own names them; nothing is listed.
    void anotherLaunchNamesItsAddresses()
    {
        Harness h;
        FakeSingleInstance instance;
        h.shell->serve(instance);
        h.shell->window().show();
        SkippedFilesBanner &banner = *child<SkippedFilesBanner>(h.shell->window(), "skippedFilesBanner");
        const QUrl remote(str("sftp://nas/music/a.flac"));
        Q_EMIT instance.addressesGiven({remote});
        // Polled because the notice may appear after the signal returns. Once it is visible, its
        // text can be compared at once.
        QTRY_VERIFY(banner.isVisible());
        QCOMPARE(banner.listText(), str("sftp://nas/music/a.flac: ") + errorDescription(ScanProblem::notLocalFile));
        QVERIFY(h.model().items().isEmpty());
    }

    void commandLineArguments()
    {
        const QStringList arguments{str("song one.wav"), str("/abs/#3 été.flac"), str("file:///x/y%20z.mp4"),
                                    str("sftp://nas/music/a.flac")};
        // One argument of each kind: a relative path is joined to the given folder, an absolute
        // path keeps its # as part of the name, and a file URL is decoded, so y%20z.mp4 becomes "y
        // z.mp4". The order of the arguments is kept.
        const QList<QUrl> files = filesFromArguments(arguments, str("/home/ann/Music"));
        // The remote address is kept, for the scanner to report rather than to be lost here.
        QCOMPARE(files,
                 (QList<QUrl>{QUrl::fromLocalFile(str("/home/ann/Music/song one.wav")),
                              QUrl::fromLocalFile(str("/abs/#3 été.flac")), QUrl::fromLocalFile(str("/x/y z.mp4")),
                              QUrl(str("sftp://nas/music/a.flac"))}));
        // A copy already running takes only the local files: the address is all a later launch
        // has to name as not passed on.
        QCOMPARE(argumentsNotPassedOn(arguments, str("/home/ann/Music")), strings({"sftp://nas/music/a.flac"}));
    }

    // Help and version differ in what they leave: "a.wav --help" keeps a.wav among the paths,
    // while "--version a.wav" leaves none. After "--" everything is a path, even "--help", and the
    // "--" itself is dropped.
    void desktopCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<DesktopCommandLine::Action>("action");
        QTest::addColumn<QStringList>("paths");
        using Action = DesktopCommandLine::Action;
        QTest::newRow("files") << strings({"a.wav", "Music"}) << Action::open << strings({"a.wav", "Music"});
        QTest::newRow("nothing") << QStringList() << Action::open << QStringList();
        QTest::newRow("--help among files") << strings({"a.wav", "--help"}) << Action::help << strings({"a.wav"});
        QTest::newRow("-h") << strings({"-h"}) << Action::help << QStringList();
        QTest::newRow("--version") << strings({"--version", "a.wav"}) << Action::version << QStringList();
        QTest::newRow("-v") << strings({"-v"}) << Action::version << QStringList();
        QTest::newRow("a file named --help after --")
            << strings({"--", "--help", "-v"}) << Action::open << strings({"--help", "-v"});
    }

    void desktopCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(DesktopCommandLine::Action, action);
        QFETCH(QStringList, paths);
        const DesktopCommandLine parsed = parseDesktopCommandLine(arguments);
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.paths, paths);
    }

    // PELORIN_INSTANCE_ID names the copy only when D-Bus could carry it as a name.
    void singleInstanceIdComesFromTheVariable_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("id");
        const QString bundleId = str(PELORIN_BUNDLE_ID);
        QTest::newRow("unset") << QString() << bundleId;
        QTest::newRow("an id of its own") << str("org.pelorin.Test.run-1_a") << str("org.pelorin.Test.run-1_a");
        QTest::newRow("one element") << str("pelorin") << bundleId;
        QTest::newRow("element starting with a digit") << str("org.pelorin.1run") << bundleId;
        QTest::newRow("empty element") << str("org..pelorin") << bundleId;
        QTest::newRow("slash") << str("org.pelorin/x") << bundleId;
        QTest::newRow("non-ASCII letter") << str("org.pelorin.été") << bundleId;
        // D-Bus allows names of up to 255 characters. The four of "org." and 252 more make 256,
        // one too many, so the bundle id is used; with 251 more the name is exactly 255 and is
        // kept.
        QTest::newRow("longer than D-Bus allows") << str("org.") + QString(252, u'a') << bundleId;
        QTest::newRow("as long as D-Bus allows")
            << str("org.") + QString(251, u'a') << str("org.") + QString(251, u'a');
    }

    void singleInstanceIdComesFromTheVariable()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, id);
        // An unset variable falls back in silence, while a refused value must be reported.
        // ignoreMessage does more than hide the warning: Qt Test fails the row if the message
        // never arrives.
        if (!chosen.isEmpty() && id != chosen) // a value that is not taken is said
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(str("^PELORIN_INSTANCE_ID is not a valid")));
        QCOMPARE(singleInstanceId(chosen), id);
    }

    // The rows without a batch prepare Cancel as the answer and still expect to quit, which shows
    // that no question was put. The others pair both ways of leaving with both answers, and repeat
    // the menu route for a paused batch.
    void quitGuard_data()
    {
        QTest::addColumn<bool>("converting");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("closeWindow");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("no batch: Quit quits at once") << false << false << false << QMessageBox::Cancel << true;
        QTest::newRow("no batch: closing the window quits at once")
            << false << false << true << QMessageBox::Cancel << true;
        QTest::newRow("batch, Cancel: the batch goes on") << true << false << false << QMessageBox::Cancel << false;
        QTest::newRow("batch, closing the window, Cancel") << true << false << true << QMessageBox::Cancel << false;
        QTest::newRow("batch, Quit: jobs stopped, part files gone")
            << true << false << false << QMessageBox::Ok << true;
        QTest::newRow("batch, closing the window, Quit") << true << false << true << QMessageBox::Ok << true;
        QTest::newRow("paused batch, Cancel: still paused") << true << true << false << QMessageBox::Cancel << false;
        QTest::newRow("paused batch, Quit: jobs stopped, part files gone")
            << true << true << false << QMessageBox::Ok << true;
    }

    void quitGuard()
    {
        QFETCH(bool, converting);
        QFETCH(bool, paused);
        QFETCH(bool, closeWindow);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, quits);
        Harness h;
        h.answer = answer;
        QVERIFY(h.showWithOneFile(converting));
        // Paused after the part file exists, so even a paused batch has a running job and an
        // incomplete file to lose.
        if (paused)
            h.model().pause();
        QSignalSpy quitting(h.shell.get(), &Shell::quitting);

        if (closeWindow)
            h.shell->window().close();
        else
            actionTitled(child<QMenu>(h.shell->window(), "fileMenu"), str("Quit"))->trigger();

        // Read directly after the close or the trigger, so the question has to be put and answered
        // before either of them returns.
        QCOMPARE(h.alert.shown, converting ? 1 : 0);
        if (converting) {
            QCOMPARE(h.alert.text, str("Conversion in progress"));
            QCOMPARE(h.alert.informativeText,
                     str("If you quit now, running conversions will stop and incomplete files will be deleted."));
            QCOMPARE(h.alert.buttons.size(), 2);
            QVERIFY(h.alert.buttons.contains(str("Quit")) && h.alert.buttons.contains(str("Cancel")));
            // Enter answers Cancel: the batch is never stopped by a reflex.
            QCOMPARE(h.alert.defaultButton, str("Cancel"));
        }
        QCOMPARE(h.shell->isQuitting(), quits);
        QCOMPARE(quitting.size(), quits ? 1 : 0);
        // Just one case hides the window: closing it with the quit going ahead. A refused close
        // leaves it open, and so does Quit from the menu, which reports the quit but does not
        // close the window here.
        QCOMPARE(h.shell->window().isVisible(), !(closeWindow && quits));
        if (quits) {
            // The batch must be over and its part files gone as soon as the quit is reported. The
            // jobs alone are given up to 10 seconds to finish.
            QVERIFY(!h.model().isConverting());
            QVERIFY(h.partFiles().isEmpty());
            QVERIFY(QTest::qWaitFor([&] { return h.model().runningJobs() == 0; }, 10000));
        } else {
            // A refused quit must change nothing: the same job runs, its part file is still there,
            // and a paused batch is neither resumed nor ended by the question.
            QVERIFY(h.model().isConverting());
            QCOMPARE(h.model().isPaused(), paused);
            QCOMPARE(h.model().runningJobs(), 1);
            QCOMPARE(h.partFiles().size(), 1);
        }
    }

    // The batch ends while the question is up: nothing is left to lose, so the question goes
    // away by itself and the quit goes ahead.
    void theQuitQuestionEndsWithTheBatch()
    {
        // `answer` stays at Cancel here. If the box did not close by itself when the batch stops,
        // the Harness would return Cancel after 10 seconds and the shell would not be quitting.
        Harness h;
        QVERIFY(h.showWithOneFile(true));
        bool visibleWhileAsked = false;
        h.whileAsking = [&](QMessageBox &) {
            // Holds whether the batch was still running when the question came up, which shows
            // that the question was needed at that moment.
            visibleWhileAsked = h.model().isConverting();
            h.model().stop();
        };
        actionTitled(child<QMenu>(h.shell->window(), "fileMenu"), str("Quit"))->trigger();
        QCOMPARE(h.alert.shown, 1);
        QVERIFY(visibleWhileAsked);
        QVERIFY(h.shell->isQuitting());
        QVERIFY(h.partFiles().isEmpty());
    }

    // The window opens where it was left, at the size it had.
    void theWindowKeepsItsSizeAndPlace()
    {
        QRect left;
        // Lives outside the loop, unlike the shell and its preferences, so the second launch reads
        // the file that the first one wrote. The Harness is not used here because it makes a new
        // folder each time.
        QTemporaryDir home;
        const QString file = home.filePath(str("Pelorin.json"));
        for (int launch = 0; launch < 2; ++launch) {
            auto store = SettingsFile::open(file);
            // Declared before the shell so that it is destroyed after it. Everything from the
            // first launch is gone before the second opens the file.
            Preferences preferences(store.get(), 4);
            Shell::Options options;
            options.model.preferences = &preferences;
            FakePlatformServices fakes;
            options.model.platform = fakes.services();
            options.model.journalDirectory = home.filePath(str("journal"));
            options.window.revealer = std::make_shared<FakeFileRevealer>();
            Shell shell(std::move(options));
            shell.window().show();
            QVERIFY(QTest::qWaitForWindowExposed(&shell.window()));
            if (launch == 0) {
                QCOMPARE(shell.window().size(), QSize(940, 600));
                shell.window().setGeometry(QRect(QPoint(130, 90), QSize(1010, 640)));
                // Polled because a window system may apply the new size later. The geometry is
                // then read back instead of taken from the request, so the second launch is held
                // to what the window really had.
                QTRY_COMPARE(shell.window().size(), QSize(1010, 640));
                left = shell.window().geometry();
                // With no batch running, closing the window quits at once, so no askToQuit has to
                // be supplied.
                shell.window().close();
                QVERIFY(shell.isQuitting());
            } else {
                QCOMPARE(shell.window().size(), left.size());
                QCOMPARE(shell.window().geometry().topLeft(), left.topLeft());
            }
        }
    }

    // The session manager asks for the application's data at logout, and may ask without ending
    // the session. A batch is never stopped without a word: the person is asked when the session
    // allows it (Cancel cancels the logout), and otherwise the batch goes on.
    void logoutDuringABatch_data()
    {
        // In the last row Quit is the prepared answer, yet nothing stops, which shows that the
        // answer is not consulted when asking is not allowed. The row without a batch does not
        // quit either, since the session may go on after the request.
        QTest::addColumn<bool>("converting");
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("logoutCancelled");
        QTest::newRow("no batch: nothing to ask, nothing stopped")
            << false << true << QMessageBox::Cancel << false << false << false;
        QTest::newRow("batch, asked, Quit: stopped, part files gone")
            << true << true << QMessageBox::Ok << true << true << false;
        QTest::newRow("batch, asked, Cancel: the logout is cancelled")
            << true << true << QMessageBox::Cancel << true << false << true;
        QTest::newRow("batch, no asking allowed: the batch goes on")
            << true << false << QMessageBox::Ok << false << false << false;
    }

    void logoutDuringABatch()
    {
        QFETCH(bool, converting);
        QFETCH(bool, interaction);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, asked);
        QFETCH(bool, quits);
        QFETCH(bool, logoutCancelled);
        Harness h;
        h.answer = answer;
        QVERIFY(h.showWithOneFile(converting));
        bool cancelled = false;
        bool released = false;
        // The three callbacks stand for the session manager: whether the person may be asked, that
        // the asking is over, and that the logout is to be cancelled.
        h.shell->commitData({[&] { return interaction; }, [&] { released = true; }, [&] { cancelled = true; }});

        QCOMPARE(h.alert.shown, asked ? 1 : 0);
        // The permission to ask has to be given back whenever it was used, after Cancel as well as
        // after Quit, and must not be given back when nobody was asked.
        QCOMPARE(released, asked);
        QCOMPARE(cancelled, logoutCancelled);
        QCOMPARE(h.shell->isQuitting(), quits);
        if (quits) {
            QVERIFY(h.partFiles().isEmpty());
        } else if (converting) {
            QVERIFY(h.model().isConverting());
            QCOMPARE(h.model().runningJobs(), 1);
            QCOMPARE(h.partFiles().size(), 1);
        }
    }
};

// QTEST_MAIN supplies the main function with the application object that the widgets need. The
// include below brings in the meta-object code of TestShell, which is necessary because a class
// with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
