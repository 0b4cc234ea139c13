/*
 * Drives the real settings window over a real model and, where a test needs one, a real updater,
 * and checks what the window shows and what it stores. Harness builds the three in that order and
 * UpdateSite supplies the updater's world: a sealed app bundle, a local server with its folder,
 * and a child process to wait for. Tests move one side, by clicking a control or by setting a
 * preference, publishing a build or ending a process, then read the other. Update tests have to
 * publish or set a server answer before they start a check, since the check reads whatever is
 * served at that time. Widgets are found by object name, so a renamed widget breaks its test.
 */
#include "core/BundleSeal.h"
#include "core/Ed25519.h"
#include "core/PropertyList.h"
#include "core/StrictBase64.h"
#include "media/Formatting.h"
#include "platform/ExecutableRunningBundle.h"
#include "platform/fakes/FakeWakeNotifier.h"
#include "preferences/NamePatternPicker.h"
#include "preferences/SettingsView.h"
#include "update/SystemUpdateClock.h"
#include "update/Updater.h"

#include "FakeTools.h"
#include "MediaFixtures.h"
#include "ModelFixture.h"
#include "TestHelpers.h"
#include "UpdatePublication.h"
#include "UpdateServer.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace std::chrono_literals;
using Kind = UpdatePhase::Kind;

namespace {

// A real updater over a sealed Pelorin 10.0 (build 10) in a private app folder, asking a local
// update server that publishes nothing until told to publish Pelorin 11.0 (build 11).
struct UpdateSite
{
    // Declared first so that it is destroyed last: the server, the child process and the updater
    // all work with files below this folder.
    QTemporaryDir dir;
    // One key pair serves everything: it seals the installed app, and publish() seals and signs
    // the new build with it. The public half goes into the installed app's property list, so
    // published builds match what the running copy expects.
    QByteArray privateKey = Ed25519::newPrivateKey().value();
    std::unique_ptr<UpdateServer> server;
    // Stands in for this process: a relaunch waits for it to end.
    QProcess waited;
    // Counts the updater's requests to quit instead of quitting, which would end the test run. The
    // callback holds a pointer to this object, so an UpdateSite must stay where it was made;
    // Harness keeps it behind a unique_ptr.
    int quitRequests = 0;
    std::unique_ptr<Updater> updater;

    // QVERIFY returns from the function it stands in, so a failed step here leaves the constructor
    // early with `updater` still null. That is why tests check Harness::updater() before they use
    // it.
    UpdateSite(Preferences &preferences, bool withKey)
    {
        // Build 10 is the mark the tests measure from: publish() offers 11 by default, which is
        // newer, and publish(9) offers one that is older.
        QMap<QString, QString> info{{str("CFBundleIdentifier"), UpdateSignature::bundleID()},
                                    {str("CFBundleShortVersionString"), str("10.0")},
                                    {str("CFBundleVersion"), str("10")}};
        // Without this entry the app is still complete and sealed, but has no public key to verify
        // an update with; that gives the "copy without a key" row its status.
        if (withKey)
            info.insert(str("PelorinUpdateKey"),
                        QString::fromLatin1(StrictBase64::encode(Ed25519::publicKey(privateKey).value())));
        // The order counts: the folder to serve exists before the server starts, and the app is
        // complete before it is sealed, because a later change to its contents would no longer
        // agree with the seal.
        QVERIFY(QDir().mkpath(www()));
        QVERIFY(UpdatePublication::makeApp(running(), info, "build-10"));
        QVERIFY(BundleSeal::seal(running(), privateKey));
        server = std::make_unique<UpdateServer>(www());
        QVERIFY(server->isRunning());
        // With no arguments, cat reads its standard input until that is closed. It therefore lives
        // exactly as long as the test wants, and closeWriteChannel() ends it without a signal.
        waited.start(str("/bin/cat"), {});
        QVERIFY(waited.waitForStarted());

        // The two limits of 1500 ms let a stalled manifest or download fail within seconds, well
        // inside the 30-second waits of the tests. The address and the process id are read here,
        // so the server and the child process must already be running.
        UpdaterEnvironment environment{
            .bundle = std::make_shared<ExecutableRunningBundle>(running() + str("/Contents/MacOS/Pelorin")),
            .wake = std::make_shared<FakeWakeNotifier>(),
            .clock = std::make_shared<SystemUpdateClock>(),
            .stagingRoot = dir.filePath(str("data/Pelorin/Update")),
            .defaultServer = server->address(),
            .processId = waited.processId(),
            .requestQuit = [this] { ++quitRequests; },
            .manifestDeadline = 1500ms,
            .downloadSpeedWindow = 1500ms,
        };
        updater = std::make_unique<Updater>(&preferences, std::move(environment));
    }

    // The updater goes first, while the server and the counter its callback uses still exist.
    // Closing the input then lets cat end by itself; destroying a QProcess that still runs would
    // kill it and print a warning. After a test that already ended cat, both calls have nothing
    // left to do.
    ~UpdateSite()
    {
        updater.reset();
        waited.closeWriteChannel();
        waited.waitForFinished(5000);
    }

    QString running() const { return dir.filePath(str("apps/Pelorin.app")); }
    QString www() const { return dir.filePath(str("www")); }
    // The relaunched app writes its name here.
    QString marker() const { return dir.filePath(str("relaunched")); }

    // Version and build come from one number: 11 gives version "11.0", 9 gives "9.0". The
    // download's file name also carries the build, as in Pelorin-11.zip, so a test that stalls the
    // download must name the same build.
    bool publish(qint64 build = 11) const
    {
        UpdatePublication::Publication published;
        published.build = build;
        published.version = str("%1.0").arg(build);
        published.sealKey = privateKey;
        published.manifestKey = privateKey;
        return UpdatePublication::publish(published, dir.filePath(str("work")), www());
    }

    // `file` is answered with `body` ("stall": half of it, then nothing) or `status` from now on.
    void answer(const char *file, const QJsonObject &behaviour) const
    {
        server->setRoutes({{QString::fromLatin1(file), behaviour}});
    }

    // Starts a check and waits for it to end.
    bool checked() const
    {
        // wait() counts only signals that arrive while it is waiting, so this relies on the check
        // ending from the event loop and not inside check(). A check that fails also counts as
        // ended; false means that 30 seconds passed without the signal.
        QSignalSpy ended(updater.get(), &Updater::lastCheckChanged);
        updater->check();
        return ended.wait(30000);
    }

    // Reads the property list on disk, so it tells which build is in place now, not which one the
    // updater started with. A list that cannot be read gives an empty string, which fails a
    // comparison with a build number.
    QString runningBuild() const
    {
        return PropertyList::readTextValues(running() + str("/Contents/Info.plist"))
            .value_or(QHash<QString, QString>())
            .value(str("CFBundleVersion"));
    }
};

// `none` gives the window a null updater. The other two both build an UpdateSite and differ only
// in whether the installed app carries a public key.
enum class Updates { none, installedCopy, copyWithoutKey };

// The window over a real model whose tools are looked for only in `toolsFolder` (none when
// empty), and which finds no graphics chip; with a real updater unless `updates` is none.
struct Harness
{
    // Members are destroyed from the last to the first, and the order here depends on it: the view
    // goes before the updater and model it shows, the updater before the preferences it points to,
    // and this folder, which the model was given by path, goes last.
    QTemporaryDir noRenderNodes;
    std::unique_ptr<ModelFixture> fixture;
    std::unique_ptr<UpdateSite> site;
    std::unique_ptr<SettingsView> view;

    explicit Harness(const QString &customFolder = {}, Updates updates = Updates::none)
    {
        // The custom folder is captured by value, while the second callback reaches
        // `noRenderNodes` through `this`; that member is already built, being declared before the
        // fixture.
        fixture = std::make_unique<ModelFixture>(
            [customFolder](Preferences &preferences) { preferences.setCustomFFmpegPath(customFolder); },
            [this](AppModel::Options &options) {
                options.toolSearchFolders = QStringList();
                options.renderNodeDirectory = noRenderNodes.path();
            });
        // Comes after the fixture, whose preferences the updater keeps a pointer to, and before
        // the view, which takes the updater in its constructor.
        if (updates != Updates::none)
            site = std::make_unique<UpdateSite>(*fixture->preferences, updates == Updates::installedCopy);
        view = std::make_unique<SettingsView>(*fixture->model, updater());
        view->show();
    }

    Preferences &preferences() const { return *fixture->preferences; }
    AppModel &model() const { return *fixture->model; }
    // Null in two cases: no updater was asked for, or the site's constructor stopped at a failed
    // step.
    Updater *updater() const { return site ? site->updater.get() : nullptr; }
};

// Looks at direct children only, so a group box nested inside a section would not be taken for a
// section of its own.
QStringList sectionTitles(const QWidget &view)
{
    QStringList titles;
    for (const QGroupBox *box : view.findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
        titles << box->title();
    return titles;
}

// Searches at every depth and includes hidden boxes. The order follows the object tree, not the
// position on screen, so building the rows in another order changes the list that is expected.
QStringList toggleTitles(const QWidget &view)
{
    QStringList titles;
    for (const QCheckBox *box : view.findChildren<QCheckBox *>())
        titles << box->text();
    return titles;
}

// Asks whether the widget would be visible if its window were, so the answer does not depend on
// the window being on screen yet. A widget inside a hidden parent counts as not shown.
bool isShown(const QWidget *widget)
{
    return widget->isVisibleTo(widget->window());
}

// The first wrapped text the window cuts off; none while the window is as tall as its content.
QString cutOffText(const QWidget &view)
{
    // A wrapped label needs more height the narrower it is, so its height is compared with what
    // its text needs at the present width: 40 pixels where 60 are needed is cut off. Hidden labels
    // are passed over, as the layout gives them no room. Layouts settle in the event loop, so
    // callers retry until the result is empty.
    for (const QLabel *label : view.findChildren<QLabel *>()) {
        if (label->wordWrap() && isShown(label) && label->height() < label->heightForWidth(label->width()))
            return label->text();
    }
    return {};
}

// How a row of the phase table brings the updater where it wants it.
enum class Step {
    nothing,
    checkStalled,
    checkNothingPublished,
    checkServerError,
    checkOlderPublished,
    downloadStalled,
    // One check goes on to download by itself, so this step and `install` both start with a single
    // check that ends in the ready phase; `install` then carries on from there.
    download,
    install
};

} // namespace

// Lets the test tables hold these enums in a QVariant, which addColumn and QFETCH work with. The
// macro has to stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Updates)
Q_DECLARE_METATYPE(Step)

class TestSettingsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectionsRowsAndTexts()
    {
        Harness h;
        SettingsView &view = *h.view;
        QCOMPARE(view.width(), 500);
        QVERIFY(!view.isModal());
        QCOMPARE(sectionTitles(view), strings({"Conversion", "Loudness", "Output names", "Updates", "ffmpeg"}));
        QCOMPARE(
            toggleTitles(view),
            strings({"Hardware acceleration (VA-API)", "Keep subfolders", "Keep the source's dates",
                     "Skip files already converted", "Copy covers, lyrics and cue sheets", "Write ReplayGain values",
                     "Album values for each folder", "Play a sound when finished", "Keep each album's relative levels",
                     "Replace characters other systems cannot store", "Install updates automatically"}));
        QCOMPARE(child<QSpinBox>(view, "concurrencyStepper")->minimum(), 1);
        QCOMPARE(child<QSpinBox>(view, "concurrencyStepper")->maximum(), 16);
        // With no updater the version comes from the build's own constant. With one it comes from
        // the installed bundle, which the update tests see as "Version 10.0 (build 10)".
        QCOMPARE(child<QLabel>(view, "versionLabel")->text(),
                 str("Version %1 (build 1)").arg(QString::fromLatin1(PELORIN_VERSION)));
        QCOMPARE(child<QPushButton>(view, "chooseButton")->text(), str("Choose…"));
        QCOMPARE(child<QPushButton>(view, "searchAgainButton")->text(), str("Search Again"));
        QTRY_COMPARE(cutOffText(view), QString());
    }

    // Opening the window shows the stored values and writes none of them back: only a change
    // the person makes reaches the settings file.
    void openingWritesNothing()
    {
        // Made without Harness, whose setup sets a preference itself. The keys are listed only
        // after the fixture is complete, so whatever its setup stored belongs to the starting
        // state.
        ModelFixture fixture;
        const QStringList before = fixture.store->allKeys();
        {
            // The block destroys the window before the keys are compared, so that a write made
            // while closing would show as well as one made while opening.
            SettingsView view(*fixture.model, nullptr);
            view.show();
            QCoreApplication::processEvents();
        }
        QCOMPARE(fixture.store->allKeys(), before);

        // The counterpart: one click has to add a key. Without this, the comparison above would
        // also pass if the store never received anything.
        SettingsView view(*fixture.model, nullptr);
        view.show();
        view.findChild<QCheckBox *>()->click();
        QVERIFY(fixture.store->allKeys().size() > before.size());
    }

    void closesFromTheKeyboard_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void closesFromTheKeyboard()
    {
        QFETCH(QKeySequence, keys);
        Harness h;
        h.view->activateWindow();
        // Keyboard shortcuts act only in the active window, so the keys must not be sent before
        // the window system has made it active.
        QVERIFY(QTest::qWaitForWindowActive(h.view.get()));
        QTest::keySequence(h.view.get(), keys);
        QTRY_VERIFY(!h.view->isVisible());
    }

    void updateStatusAndButtons_data()
    {
        QTest::addColumn<Updates>("updates");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("button"); // the one shown
        // Belongs to the button named in the column before it. A row names one button only, and
        // the test also requires that the other is hidden.
        QTest::addColumn<bool>("enabled");
        const QString checkNow = str("Check Now");
        QTest::newRow("no updater") << Updates::none << Step::nothing << str("This build cannot update itself")
                                    << checkNow << false;
        QTest::newRow("copy without a key") << Updates::copyWithoutKey << Step::nothing
                                            << str("This copy has no key to verify updates") << checkNow << false;
        QTest::newRow("idle") << Updates::installedCopy << Step::nothing << str("Not checked yet") << checkNow << true;
        QTest::newRow("checking") << Updates::installedCopy << Step::checkStalled << str("Checking…") << checkNow
                                  << false;
        QTest::newRow("up to date") << Updates::installedCopy << Step::checkNothingPublished
                                    << str("You have the latest version") << checkNow << true;
        QTest::newRow("failed") << Updates::installedCopy << Step::checkServerError
                                << str("The update server returned an error") << checkNow << true;
        // Said where the person looks for it, but not a failure worth a banner.
        QTest::newRow("older version offered")
            << Updates::installedCopy << Step::checkOlderPublished
            << str("The update server offers an older version (9.0) than one already verified: not installing it")
            << checkNow << true;
        // A check is running: pressing the button starts nothing more.
        QTest::newRow("downloading") << Updates::installedCopy << Step::downloadStalled
                                     << str("Downloading version 11.0…") << checkNow << true;
        QTest::newRow("ready") << Updates::installedCopy << Step::download << str("Version 11.0 is ready")
                               << str("Restart Now") << true;
        QTest::newRow("installing") << Updates::installedCopy << Step::install << str("Installing version 11.0…")
                                    << checkNow << true;
    }

    // The view is made before the updater moves, so every row also shows that it follows the
    // phase live, whoever started the check.
    void updateStatusAndButtons()
    {
        QFETCH(Updates, updates);
        QFETCH(Step, step);
        QFETCH(QString, status);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        Harness h({}, updates);
        SettingsView &view = *h.view;
        Updater *updater = h.updater();
        // For rows with an updater this also catches a failed setup: the pointer is then null, and
        // the test stops here before using it.
        QCOMPARE(bool(updater), updates != Updates::none);
        if (updater)
            QCOMPARE(child<QLabel>(view, "versionLabel")->text(), str("Version 10.0 (build 10)"));
        // The spy exists only from the moment this is called, so it suits a check that is still
        // stalled. Had the signal already come, the wait would run its full 30 seconds and fail.
        const auto checkEnded = [updater] {
            QSignalSpy ended(updater, &Updater::lastCheckChanged);
            return ended.wait(30000);
        };

        switch (step) {
        case Step::nothing: break;
        case Step::checkStalled:
            // The stall sends half of the body, so there must be one: of these two bytes one
            // arrives, and the check stays open until its deadline.
            QVERIFY(UpdatePublication::writeFile(h.site->www() + str("/latest.json"), "{}"));
            h.site->answer("latest.json", {{str("body"), str("stall")}});
            updater->check();
            break;
        case Step::checkServerError:
            h.site->answer("latest.json", {{str("status"), 500}});
            QVERIFY(h.site->checked());
            break;
        // The served folder is still empty, so there is no manifest to fetch; the updater takes
        // that as being up to date, not as a failure.
        case Step::checkNothingPublished: QVERIFY(h.site->checked()); break;
        case Step::checkOlderPublished:
            QVERIFY(h.site->publish(9));
            QVERIFY(h.site->checked());
            break;
        case Step::downloadStalled:
            QVERIFY(h.site->publish());
            // Only the archive stalls. The manifest is answered normally, so the check gets past
            // it and stops in the download.
            h.site->answer("Pelorin-11.zip", {{str("body"), str("stall")}});
            updater->check();
            // check() returns while the manifest is still being fetched, so the phase has to be
            // waited for; reading the label at once would find the text for checking.
            QTRY_COMPARE_WITH_TIMEOUT(updater->phase().kind(), Kind::downloading, 30000);
            break;
        case Step::download:
        case Step::install:
            QVERIFY(h.site->publish());
            QVERIFY(h.site->checked());
            QCOMPARE(updater->phase().kind(), Kind::ready);
            if (step == Step::install) {
                // Reaches the installing phase by the route taken at quit, with the preference
                // turned on first. The route through the button has its own test,
                // restartNowInstallsAndRelaunches().
                h.preferences().setInstallUpdatesAutomatically(true);
                updater->installAtQuit();
                QCOMPARE(updater->phase().kind(), Kind::installing);
            }
            break;
        }

        QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(), status);
        // A copy that cannot update itself offers no automatic installation; the status says why,
        // once, and the switch's own caption is not there to contradict it.
        const bool canUpdate = updates == Updates::installedCopy;
        QCOMPARE(child<QCheckBox>(view, "installAutomaticallyToggle")->isEnabled(), canUpdate);
        QCOMPARE(isShown(child<QLabel>(view, "installAutomaticallyCaption")), canUpdate);
        const QList<QLabel *> labels = view.findChildren<QLabel *>();
        // Counts over all visible labels of the window, so a caption repeating the status
        // elsewhere makes 2 and fails, and a status that is hidden makes 0.
        QCOMPARE(std::count_if(labels.cbegin(), labels.cend(),
                               [&](const QLabel *label) { return isShown(label) && label->text() == status; }),
                 1);
        // Collecting the texts of both buttons tests two things in one comparison: with both shown
        // the list has two entries, with neither it is empty, and both differ from the single
        // expected text.
        QStringList shown;
        for (const QPushButton *updateButton :
             {child<QPushButton>(view, "checkNowButton"), child<QPushButton>(view, "restartNowButton")}) {
            if (isShown(updateButton))
                shown << updateButton->text();
        }
        QCOMPARE(shown, QStringList{button});
        const QPushButton *shownButton = isShown(child<QPushButton>(view, "checkNowButton"))
            ? child<QPushButton>(view, "checkNowButton")
            : child<QPushButton>(view, "restartNowButton");
        QCOMPARE(shownButton->isEnabled(), enabled);
        QTRY_COMPARE(cutOffText(view), QString());
        if (step == Step::downloadStalled) {
            // Taken just before the click. The same list and the same phase afterwards show that
            // the click neither asked the server again nor sent the running download back to
            // checking.
            const QStringList requested = h.site->server->requestedPaths();
            QTest::mouseClick(child<QPushButton>(view, "checkNowButton"), Qt::LeftButton);
            QCOMPARE(updater->phase().kind(), Kind::downloading);
            QCOMPARE(h.site->server->requestedPaths(), requested);
        }

        // A stalled check ends in a failure with a longer reason, which still fits.
        if (step == Step::checkStalled || step == Step::downloadStalled) {
            // The stalled rows have been checked in their running state above, which has to happen
            // before the 1500 ms limit ends them; only then is the failure waited for.
            QVERIFY(checkEnded());
            QCOMPARE(updater->phase().kind(), Kind::failed);
            QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(), updater->phase().message());
            QVERIFY(child<QPushButton>(view, "checkNowButton")->isEnabled());
            QTRY_COMPARE(cutOffText(view), QString());
        }
    }

    void checkNowChecks()
    {
        Harness h({}, Updates::installedCopy);
        QVERIFY(h.updater());
        SettingsView &view = *h.view;
        QSignalSpy ended(h.updater(), &Updater::lastCheckChanged);
        QTest::mouseClick(child<QPushButton>(view, "checkNowButton"), Qt::LeftButton);
        // The click is handled before mouseClick returns, but the server's answer needs the event
        // loop. The checking phase and the disabled button can therefore be seen reliably here.
        QCOMPARE(h.updater()->phase(), UpdatePhase::checking());
        QVERIFY(!child<QPushButton>(view, "checkNowButton")->isEnabled());
        QVERIFY(ended.wait(30000));
        // A single entry shows two things: the window did not check by itself when it opened, and
        // a missing manifest leads to no further request.
        QCOMPARE(h.site->server->requestedPaths(), strings({"/latest.json"}));
        QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(), str("You have the latest version"));
        QVERIFY(child<QPushButton>(view, "checkNowButton")->isEnabled());
    }

    // "Restart Now" puts the staged build in place, asks the app to quit, and the new build
    // starts once this process (here a stand-in) has ended.
    void restartNowInstallsAndRelaunches()
    {
        Harness h({}, Updates::installedCopy);
        QVERIFY(h.updater());
        UpdateSite &site = *h.site;
        SettingsView &view = *h.view;
        // Child processes inherit the environment, so the variable must be set before the relaunch
        // is prepared. It carries the path of the file in which the started app leaves its name.
        qputenv("PELORIN_TEST_MARKER", QFile::encodeName(site.marker()));
        QVERIFY(site.publish());
        QVERIFY(site.checked());
        QVERIFY(isShown(child<QPushButton>(view, "restartNowButton")));

        QTest::mouseClick(child<QPushButton>(view, "restartNowButton"), Qt::LeftButton);
        QCOMPARE(h.updater()->phase().kind(), Kind::installing);
        QCOMPARE(site.quitRequests, 1);
        // The bundle on disk is already the new one although the process being waited for still
        // runs. Only the start of the new build is held back, which the absent marker confirms
        // below.
        QCOMPARE(site.runningBuild(), str("11"));
        QCOMPARE(child<QLabel>(view, "updateStatusLabel")->text(), str("Installing version 11.0…"));
        QVERIFY(!isShown(child<QPushButton>(view, "restartNowButton")));
        QVERIFY(!QFileInfo::exists(site.marker()));

        site.waited.closeWriteChannel();
        // Waiting also collects the ended child. Until that is done its process id still exists,
        // and whoever watches that id would not see it go.
        QVERIFY(site.waited.waitForFinished(5000));
        // Waits for content and not just for the file, since a shell or program can create it a
        // moment before writing. The old build would have written "build-10".
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(site.marker()).size() > 0, 10000);
        QFile relaunched(site.marker());
        QVERIFY(relaunched.open(QIODevice::ReadOnly));
        QCOMPARE(relaunched.readAll(), QByteArray("build-11\n"));
    }

    // Restarting would stop the batch: the button waits for it to end.
    void restartNowWaitsForTheBatch()
    {
        QTemporaryDir home;
        MediaFixtures media(home.path());
        const QString tone = media.toneWav();
        QVERIFY(!tone.isEmpty());
        Harness h(makeFakeTools(home.filePath(str("tools")), 60), Updates::installedCopy);
        QVERIFY(h.updater());
        SettingsView &view = *h.view;
        QVERIFY(h.site->publish());
        QVERIFY(h.site->checked());
        // Shows that the button is usable before the batch starts, so that finding it disabled
        // later can only come from the conversion.
        QVERIFY(isShown(child<QPushButton>(view, "restartNowButton"))
                && child<QPushButton>(view, "restartNowButton")->isEnabled());

        h.model().add({QUrl::fromLocalFile(tone)});
        // Both conditions are needed: before the file has been added the list is empty and the
        // analysis may already count as idle, and start() would then have nothing to convert.
        QTRY_VERIFY_WITH_TIMEOUT(!h.model().items().isEmpty() && h.model().isAnalysisIdle(), 30000);
        h.model().start();
        QVERIFY(h.model().isConverting());
        QVERIFY(isShown(child<QPushButton>(view, "restartNowButton")));
        QVERIFY(!child<QPushButton>(view, "restartNowButton")->isEnabled());
        h.model().stop();
        // stop() may return before the batch has wound down, so the button is given time to come
        // back. No press took place, hence no request to quit.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(view, "restartNowButton")->isEnabled(), 10000);
        QCOMPARE(h.site->quitRequests, 0);
    }

    void hardwareCaption_data()
    {
        QTest::addColumn<QStringList>("encoders");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no working encoder")
            << QStringList() << str("No working VA-API encoder was found: video is encoded in software.");
        QTest::newRow("H.264 and HEVC") << strings({"h264_vaapi", "hevc_vaapi"})
                                        << str("H.264 and HEVC are encoded by the graphics chip: much faster, "
                                               "with slightly larger files at the same quality.");
    }

    void hardwareCaption()
    {
        QFETCH(QStringList, encoders);
        QFETCH(QString, caption);
        const HardwareEncoders set{QSet<QString>(encoders.cbegin(), encoders.cend()),
                                   encoders.isEmpty() ? QString() : str("/dev/dri/renderD128")};
        // The caption is a function of the encoder set alone, so the case with a graphics chip can
        // be tested on a machine without one. Only the empty set is also compared with a real
        // window, because Harness can produce that state anywhere.
        QCOMPARE(SettingsView::hardwareCaption(set), caption);
        if (encoders.isEmpty()) {
            Harness h; // finds no render node, so no encoder
            QCOMPARE(child<QLabel>(h.view, "hardwareCaptionLabel")->text(), caption);
        }
    }

    void controlsWriteThePreferencesAndFollowThem()
    {
        // A copy that can update itself, so that every switch is there to use.
        Harness h({}, Updates::installedCopy);
        SettingsView &view = *h.view;
        Preferences &preferences = h.preferences();

        child<QSpinBox>(view, "concurrencyStepper")->setValue(7);
        QCOMPARE(preferences.maxConcurrentJobs(), 7);
        // The spin box holds values to its range of 1 to 16 before they reach the preferences: 0
        // is stored as 1 and 40 as 16.
        child<QSpinBox>(view, "concurrencyStepper")->setValue(0);
        QCOMPARE(preferences.maxConcurrentJobs(), 1);
        child<QSpinBox>(view, "concurrencyStepper")->setValue(40);
        QCOMPARE(preferences.maxConcurrentJobs(), 16);
        preferences.setMaxConcurrentJobs(3);
        QCOMPARE(child<QSpinBox>(view, "concurrencyStepper")->value(), 3);

        // The order matters for one pair: the companions box must come before the subfolders box.
        // Subfolders are kept at the start, and clicking that box turns them off, which disables
        // the companions box; click() does nothing on a disabled button, so its preference would
        // not change.
        const QList<std::pair<QCheckBox *, bool (Preferences::*)() const>> toggles{
            {child<QCheckBox>(view, "hardwareToggle"), &Preferences::hardwareAcceleration},
            {child<QCheckBox>(view, "keepDatesToggle"), &Preferences::keepSourceDates},
            {child<QCheckBox>(view, "skipExistingToggle"), &Preferences::skipAlreadyConverted},
            {child<QCheckBox>(view, "companionsToggle"), &Preferences::copyCompanionFiles},
            {child<QCheckBox>(view, "keepSubfoldersToggle"), &Preferences::preserveFolderStructure},
            {child<QCheckBox>(view, "soundToggle"), &Preferences::playSoundWhenDone},
            {child<QCheckBox>(view, "installAutomaticallyToggle"), &Preferences::installUpdatesAutomatically},
        };
        // Each box is clicked once and left that way, so every preference here ends opposite to
        // its starting value. The later check that subfolders are not kept builds on this.
        for (const auto &[toggle, read] : toggles) {
            const bool before = (preferences.*read)();
            QCOMPARE(toggle->isChecked(), before);
            toggle->click();
            QVERIFY2((preferences.*read)() == !before, qPrintable(toggle->text()));
        }
        // ReplayGain is a mode: the toggle turns track values on and off.
        auto *replayGain = child<QCheckBox>(view, "replayGainToggle");
        QCOMPARE(preferences.replayGain(), ReplayGainMode::off);
        QVERIFY(!replayGain->isChecked());
        replayGain->click();
        QCOMPARE(preferences.replayGain(), ReplayGainMode::track);
        preferences.setReplayGain(ReplayGainMode::off);
        QVERIFY(!replayGain->isChecked());
        // Album values come on top of track values: their toggle waits for the first.
        auto *albumGain = child<QCheckBox>(view, "albumGainToggle");
        // The two boxes share one three-valued setting. The clicks below take it from off to
        // track, then to album, and the first box then leads from album straight to off, not back
        // to track.
        QVERIFY(!albumGain->isEnabled());
        replayGain->click();
        QVERIFY(albumGain->isEnabled());
        albumGain->click();
        QCOMPARE(preferences.replayGain(), ReplayGainMode::album);
        replayGain->click();
        QCOMPARE(preferences.replayGain(), ReplayGainMode::off);
        QVERIFY(!albumGain->isEnabled());
        preferences.setReplayGain(ReplayGainMode::album);
        QVERIFY(albumGain->isChecked() && albumGain->isEnabled());
        preferences.setReplayGain(ReplayGainMode::off);
        QVERIFY(!albumGain->isChecked());
        preferences.setPlaySoundWhenDone(true);
        QVERIFY(child<QCheckBox>(view, "soundToggle")->isChecked());
        // Companion files go only into mirrored folders: without kept subfolders the row is off.
        QVERIFY(!preferences.preserveFolderStructure());
        // Subfolders are off because the loop above clicked that box once; setting the preference
        // directly then enables this row again without a click.
        QVERIFY(!child<QCheckBox>(view, "companionsToggle")->isEnabled());
        preferences.setPreserveFolderStructure(true);
        QVERIFY(child<QCheckBox>(view, "companionsToggle")->isEnabled());

        // The cue sheet encoding: Automatic first, each offered encoding once, by its label.
        auto *encoding = child<QComboBox>(view, "cueEncodingPicker");
        // "Automatic" is itself one of the offered encodings, so the two counts are equal with
        // nothing added.
        QCOMPARE(encoding->count(), CueSheetEncoding::offered().size());
        QCOMPARE(encoding->currentText(), str("Automatic"));
        const int cyrillic = encoding->findText(str("Cyrillic (Windows-1251)"));
        // findText gives -1 for a missing text and 0 is "Automatic", so only a larger index is a
        // real encoding.
        QVERIFY(cyrillic > 0);
        // The signal is sent by hand because Qt emits activated() only for a choice made by the
        // user. The current index is not moved first, so the stored encoding comes from the
        // signal's argument.
        encoding->activated(cyrillic);
        QCOMPARE(preferences.cueSheetEncoding(), str("windows-1251"));
        preferences.setCueSheetEncoding(str("Shift_JIS"));
        QCOMPARE(encoding->currentText(), str("Japanese (Shift-JIS)"));
        preferences.setCueSheetEncoding(str("automatic"));
        QCOMPARE(encoding->currentIndex(), 0);
    }

    // "Normalize loudness" offers the targets, stores the one chosen and follows the preferences;
    // album mode goes with a target, and the note says what a lossless or video format means.
    void normalizationPicker()
    {
        Harness h;
        SettingsView &view = *h.view;
        Preferences &preferences = h.preferences();
        auto *picker = child<QComboBox>(view, "normalizationPicker");
        auto *albums = child<QCheckBox>(view, "normalizeAlbumsToggle");
        auto *note = child<QLabel>(view, "normalizationNote");
        QCOMPARE(picker->accessibleName(), str("Normalize loudness"));
        QStringList offered;
        for (int index = 0; index < picker->count(); ++index)
            offered << picker->itemText(index);
        QCOMPARE(offered,
                 strings({"Off", "−14 LUFS (streaming)", "−16 LUFS (podcasts)", "−18 LUFS (ReplayGain)",
                          "−23 LUFS (broadcast)"}));
        QCOMPARE(picker->currentIndex(), 0);
        QVERIFY(!albums->isEnabled());
        QVERIFY(note->isHidden());

        // Setting the index does not emit activated(), so the signal follows by hand, as it would
        // after a real choice. Index 2 is the third entry, −16 LUFS, which is stored as the
        // podcast target.
        picker->setCurrentIndex(2);
        Q_EMIT picker->activated(2);
        QCOMPARE(preferences.normalization(), LoudnessTarget::podcast);
        QVERIFY(albums->isEnabled());
        albums->click();
        QVERIFY(preferences.normalizeAlbums());

        // The note needs both a target and a format it concerns: it shows for FLAC, goes for MP3
        // and returns with another text for MP4. At the end the format is still MP4, yet turning
        // the target off hides it.
        preferences.setFormat(OutputFormat::flac);
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), str("Normalized FLAC files will not be bit-identical to their sources."));
        preferences.setFormat(OutputFormat::mp3);
        QVERIFY(note->isHidden());
        preferences.setFormat(OutputFormat::mp4);
        QVERIFY(note->text().contains(str("converted without normalizing")));

        preferences.setNormalization(LoudnessTarget::broadcast);
        QCOMPARE(picker->currentText(), str("−23 LUFS (broadcast)"));
        preferences.setNormalization(LoudnessTarget::off);
        QCOMPARE(picker->currentIndex(), 0);
        QVERIFY(note->isHidden());
    }

    // The output names section: a preset or a custom pattern is stored once it is one, with an
    // example made from the real tags of the file the shell names; the switch for characters
    // other systems cannot store follows the destination until it is used.
    void namePatternPickerShowsTheExampleOfARealFile()
    {
        Harness h;
        SettingsView &view = *h.view;
        Preferences &preferences = h.preferences();
        auto *presets = child<QComboBox>(view, "namePresetPicker");
        auto *pattern = child<QLineEdit>(view, "namePatternField");
        auto *example = child<QLabel>(view, "nameExampleLabel");
        auto *replace = child<QCheckBox>(view, "replaceUnsafeToggle");
        QCOMPARE(pattern->text(), str("{filename}"));
        QCOMPARE(presets->currentText(), str("File name"));
        QCOMPARE(example->text(), str("Add a file to see an example of its name."));

        // The file is never created: the example needs only its name and the tags set below. These
        // cover the separate cases: a letter outside ASCII, characters only some systems refuse, a
        // slash, and a track number with a total.
        const QString source = h.fixture->home.filePath(str("Some Song.flac"));
        auto item = std::make_shared<ConversionItem>(QUrl::fromLocalFile(source), std::nullopt);
        MediaInfo info;
        info.tags.artist = str("Ärtist");
        info.tags.album = str("Live: Paris?");
        info.tags.title = str("a/b");
        info.tags.track = str("7/12");
        item->setInfo(info);
        // The callback holds a shared pointer, so the item lives as long as the picker may ask for
        // it. Setting the source refreshes the example at once.
        view.namePatternPicker()->setExampleSource([item] { return item; });
        QCOMPARE(example->text(), str("Example: Some Song.mp3"));

        presets->setCurrentIndex(presets->findText(str("Artist/Album/01 Title")));
        Q_EMIT presets->activated(presets->currentIndex());
        QCOMPARE(preferences.namePattern(), str("{albumartist}/{album}/{track:02} {title}"));
        // With no album artist in the tags, the artist stands in. "7/12" gives track 7, padded to
        // "07", and the slash in "a/b" becomes "_" because it would otherwise start a new folder;
        // the colon and question mark stay for now.
        QCOMPARE(example->text(), str("Example: Ärtist/Live: Paris?/07 a_b.mp3"));
        // A custom destination replaces what other systems cannot store, until told otherwise.
        preferences.setOutputFolderPath(h.fixture->home.path());
        preferences.setOutputLocation(OutputLocation::customFolder);
        // The switch turned itself on with the new destination, and "Live: Paris?" became "Live_
        // Paris_". The click below stores `keep` as an explicit choice, and the colon and question
        // mark return.
        QVERIFY(replace->isChecked());
        QCOMPARE(example->text(), str("Example: Ärtist/Live_ Paris_/07 a_b.mp3"));
        replace->click();
        QCOMPARE(preferences.unsafeCharacters(), UnsafeCharacters::keep);
        QCOMPARE(example->text(), str("Example: Ärtist/Live: Paris?/07 a_b.mp3"));

        // Typing: what is no pattern yet is said and not stored; each pattern on the way is.
        pattern->setFocus();
        pattern->selectAll();
        // The keys arrive one by one, and each state that is a valid pattern is stored. The last
        // of these is "{artist} - "; from the next brace on the field is open, so that value stays
        // stored while the example shows the error.
        QTest::keyClicks(pattern, str("{artist} - {titl"));
        QCOMPARE(presets->currentText(), str("Custom"));
        QCOMPARE(example->text(), str("A field of the name pattern is not closed with }"));
        QCOMPARE(preferences.namePattern(), str("{artist} - "));
        QTest::keyClicks(pattern, str("e}"));
        QCOMPARE(preferences.namePattern(), str("{artist} - {title}"));
        // The text typed by hand now equals a preset, so the picker leaves "Custom" and shows that
        // preset's name.
        QCOMPARE(presets->currentText(), str("Artist - Title"));
        QCOMPARE(example->text(), str("Example: Ärtist - a_b.mp3"));
        preferences.setFormat(OutputFormat::flac);
        QCOMPARE(example->text(), str("Example: Ärtist - a_b.flac"));
        QTRY_COMPARE(cutOffText(view), QString());
    }

    void toolsNotFound()
    {
        Harness h;
        SettingsView &view = *h.view;
        QCOMPARE(child<QLabel>(view, "locationLabel")->text(), str("Not found"));
        QCOMPARE(child<QLabel>(view, "locationLabel")->palette().color(QPalette::WindowText),
                 SettingsView::missingColor());
        QVERIFY(child<QLabel>(view, "locationLabel")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(child<QLabel>(view, "ffmpegVersionLabel")->text(), str("—"));
        // Automatic detection is already in use when no folder was chosen, so there is nothing to
        // go back to and the button stays hidden.
        QVERIFY(!isShown(child<QPushButton>(view, "automaticDetectionButton")));
    }

    void chosenFolderThenAutomaticDetection()
    {
        QTemporaryDir home;
        const QString tools = makeFakeTools(home.filePath(str("my tools")), 0.1);
        Harness h(tools);
        SettingsView &view = *h.view;
        QCOMPARE(child<QLabel>(view, "locationLabel")->text(), Formatting::abbreviatedPath(QUrl::fromLocalFile(tools)));
        QVERIFY(child<QLabel>(view, "locationLabel")->palette().color(QPalette::WindowText)
                != SettingsView::missingColor());
        QVERIFY(isShown(child<QPushButton>(view, "automaticDetectionButton")));
        // The location is known at once, but the version arrives later, so the dash stands there
        // until then. Once it is gone the model has a version, which makes the dereference below
        // valid.
        QVERIFY(QTest::qWaitFor([&] { return child<QLabel>(view, "ffmpegVersionLabel")->text() != str("—"); }, 20000));
        QCOMPARE(child<QLabel>(view, "ffmpegVersionLabel")->text(), *h.fixture->model->ffmpegVersion());

        // Clears the chosen folder and starts a new search. Harness leaves no other folders to
        // look in, so the search must end in "Not found", and the version of the earlier tools has
        // to give way to the dash.
        child<QPushButton>(view, "automaticDetectionButton")->click();
        QCOMPARE(h.preferences().customFFmpegPath(), QString());
        QVERIFY(!isShown(child<QPushButton>(view, "automaticDetectionButton")));
        QVERIFY(
            QTest::qWaitFor([&] { return child<QLabel>(view, "locationLabel")->text() == str("Not found"); }, 20000));
        QVERIFY(QTest::qWaitFor([&] { return child<QLabel>(view, "ffmpegVersionLabel")->text() == str("—"); }, 20000));
    }
};

QTEST_MAIN(TestSettingsView)
#include "tst_settingsview.moc"
