#include "Shell.h"

#include "AppPanels.h"
#include "ObjectNames.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/WindowQuestions.h"
#include "platform/FileManagerRevealer.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/InstallCommand.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "preferences/NamePatternPicker.h"
#include "preferences/SettingsView.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QMenuBar>
#include <QMessageBox>
#include <QSessionManager>

#include <utility>

Shell::Shell(Options options, QObject *parent)
    : QObject(parent)
    , m_askToQuit(std::move(options.askToQuit))
    , m_updateSource(options.updateSource)
{
    // The window is made after the model, so the desktop services look it up when they need it.
    if (!options.model.platform)
        options.model.platform = PlatformServices::desktop([this] { QApplication::alert(m_window.get()); });
    // Without a store of its own the application uses the user's settings file.
    if (!options.model.preferences) {
        m_ownStore = SettingsFile::open(SettingsFile::defaultPath());
        m_ownPreferences = std::make_unique<Preferences>(m_ownStore.get());
        options.model.preferences = m_ownPreferences.get();
    }
    if (!options.window.revealer) {
        options.window.revealer =
            std::make_shared<FileManagerRevealer>([](const QUrl &url) { QDesktopServices::openUrl(url); });
        options.window.ffmpegInstallCommand = InstallCommand::ffmpegForThisSystem();
        options.window.notifier = std::make_shared<FreedesktopNotifier>(
            QDBusConnection::sessionBus(), QStringLiteral(PELORIN_BUNDLE_ID), QStringLiteral(PELORIN_BUNDLE_ID));
    }

    m_model = std::make_unique<AppModel>(std::move(options.model));
    if (options.updater && m_updateSource == UpdateSource::application) {
        // An installed update relaunches the app: this copy then ends like any other quit.
        options.updater->requestQuit = [this] { quitNow(); };
        m_updater = std::make_unique<Updater>(&m_model->preferences(), std::move(*options.updater));
    }
    m_window = std::make_unique<MainWindow>(*m_model, std::move(options.window));
    m_window->resize(940, 600);
    // Where the person left the window last time, when the window system still has room for it.
    if (const QByteArray geometry = m_model->preferences().mainWindowGeometry(); !geometry.isEmpty())
        m_window->restoreGeometry(geometry);
    m_window->installEventFilter(this);
    buildMenus();
    nameObjects({{m_fileMenu, "fileMenu"}, {m_editMenu, "editMenu"}, {m_helpMenu, "helpMenu"}});
    connectUpdater();

    // Quitting is decided here: closing the main window asks first, the preferences window never quits.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Shell::quitNow);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
        commitData({[&manager] { return manager.allowsInteraction(); }, [&manager] { manager.release(); },
                    [&manager] { manager.cancel(); }});
    });
}

Shell::~Shell() = default;

SettingsView *Shell::settingsView() const
{
    return m_settings.data();
}

void Shell::buildMenus()
{
    // The menus hold the window's own commands; only quitting, the preferences window, updates
    // and About are the shell's.
    QMenuBar *bar = m_window->menuBar();
    MainWindow &window = *m_window;

    m_fileMenu = bar->addMenu(tr("&File"));
    m_fileMenu->addAction(window.addFilesAction());
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(window.convertAction());
    m_fileMenu->addAction(window.convertSelectedAction());
    m_fileMenu->addAction(window.pauseAction());
    m_fileMenu->addAction(window.stopAction());
    m_fileMenu->addSeparator();
    QAction *quit = m_fileMenu->addAction(tr("Quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::ApplicationShortcut);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &Shell::requestQuit);

    m_editMenu = bar->addMenu(tr("&Edit"));
    m_editMenu->addAction(window.removeAction());
    m_editMenu->addAction(window.clearConvertedAction());
    m_editMenu->addAction(window.clearListAction());
    m_editMenu->addSeparator();
    m_editMenu->addAction(window.selectAllAction());
    m_editMenu->addAction(window.showFailedAction());
    m_editMenu->addSeparator();
    m_editMenu->addAction(window.preferencesAction());
    connect(&window, &MainWindow::preferencesRequested, this, &Shell::showSettings);

    m_helpMenu = bar->addMenu(tr("&Help"));
    if (m_updateSource == UpdateSource::application) {
        m_checkForUpdates = window.checkForUpdatesAction();
        m_helpMenu->addAction(m_checkForUpdates);
        m_helpMenu->addAction(window.restartNowAction());
        m_helpMenu->addSeparator();
    }
    QAction *about = m_helpMenu->addAction(tr("About Pelorin"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &Shell::showAbout);
}

void Shell::connectUpdater()
{
    if (!m_updater)
        return;
    // Whether the app folder can be replaced may change while Pelorin runs (a read-only
    // mount, a moved bundle): asked again at each phase and each time the menu opens.
    const auto showPhase = [this] {
        const UpdatePhase &phase = m_updater->phase();
        m_window->showReadyUpdate(phase.kind() == UpdatePhase::Kind::ready ? phase.manifest() : std::nullopt);
        m_window->showUpdateChecking(m_updater->cannotUpdate(), phase.kind() == UpdatePhase::Kind::checking);
    };
    connect(m_updater.get(), &Updater::phaseChanged, this, showPhase);
    showPhase();
    // Said once, at the launch after an install that failed.
    if (const std::optional<QString> failure = m_updater->takeInstallFailure())
        m_window->showUpdateProblem(*failure);
    connect(m_helpMenu, &QMenu::aboutToShow, this, showPhase);
    connect(m_window.get(), &MainWindow::installUpdateRequested, m_updater.get(), &Updater::installAndRestart);
    connect(m_window.get(), &MainWindow::checkForUpdatesRequested, m_updater.get(), &Updater::check);
}

void Shell::open(const QList<QUrl> &files)
{
    if (!files.isEmpty())
        m_model->add(files);
}

void Shell::activate()
{
    m_window->show();
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->raise();
    // On Wayland a window comes forward only with the token the desktop gave the launch that
    // asked for it; Qt's Wayland plugin takes it from XDG_ACTIVATION_TOKEN while activating.
    // Elsewhere the variable is not read, and it is never left for the programs we start.
    const QString token = std::exchange(m_activationToken, QString());
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
    m_window->activateWindow();
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

void Shell::showSettings()
{
    if (!m_settings) {
        m_settings = new SettingsView(*m_model, m_updater.get(), m_window.get(), &m_window->panels(), m_updateSource);
        m_settings->setAttribute(Qt::WA_DeleteOnClose);
        // The example name is made from the first selected file of the list, else its first file.
        m_settings->namePatternPicker()->setExampleSource([this]() -> AppModel::Item {
            const QSet<QUuid> selected = m_window->selection();
            for (const AppModel::Item &item : m_model->items())
                if (selected.isEmpty() || selected.contains(item->id()))
                    return item;
            return {};
        });
    }
    m_settings->show();
    m_settings->raise();
    m_settings->activateWindow();
}

void Shell::showAbout()
{
    QMessageBox::about(m_window.get(), tr("About Pelorin"),
                       tr("<p><b>Pelorin</b> %1</p><p>Converts audio and video files in batches with ffmpeg.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}

void Shell::serve(SingleInstance &instance)
{
    connect(&instance, &SingleInstance::activationTokenReceived, this,
            [this](const QString &token) { m_activationToken = token; });
    connect(&instance, &SingleInstance::activationRequested, this, &Shell::activate);
    connect(&instance, &SingleInstance::openRequested, this, [this](const QList<QUrl> &files) {
        open(files);
        activate();
    });
    // The list skips them as it does at launch, and the skipped-files notice names them.
    connect(&instance, &SingleInstance::addressesGiven, this, &Shell::open);
}

void Shell::quitOnTerminationSignals()
{
    if (m_signals)
        return;
    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::terminationRequested, this, &Shell::quitNow);
}

bool Shell::requestQuit()
{
    if (m_quitting)
        return true;
    if (m_model->isConverting() && !askToQuit())
        return m_quitting; // a signal may have ended the process while the alert was up
    quitNow();
    return true;
}

void Shell::commitData(const SessionRequest &request)
{
    // Nothing to save: every choice is written as it is made. Without a batch the session's end
    // quits the application through the usual door.
    if (m_quitting || !m_model->isConverting() || !request.allowsInteraction())
        return;
    const bool quit = askToQuit();
    request.release();
    if (quit)
        quitNow();
    else
        request.cancel();
}

void Shell::quitNow()
{
    if (m_quitting)
        return;
    m_quitting = true;
    m_model->preferences().setMainWindowGeometry(m_window->saveGeometry());
    m_model->cancelAllForTermination();
    // A staged update goes in place now when the person allows it; the next launch runs it.
    if (m_updater)
        m_updater->installAtQuit();
    if (m_settings)
        m_settings->close();
    Q_EMIT quitting();
    QCoreApplication::quit();
}

bool Shell::askToQuit()
{
    return WindowQuestions::confirmQuit(m_window.get(), *m_model, m_askToQuit);
}

bool Shell::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the main window is the quit command; the window only closes when quitting goes ahead.
    if (watched == m_window.get() && event->type() == QEvent::Close && !m_quitting && !requestQuit()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
