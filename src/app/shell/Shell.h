#pragma once

#include "UpdateSource.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/WindowQuestions.h"
#include "model/AppModel.h"
#include "update/Updater.h"

#include <QObject>
#include <QPointer>
#include <QSettings>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class SettingsView;
class SingleInstance;
class TerminationSignals;

// The owner of everything in the process: the one model, the main window with its menus and
// the preferences window. Guards quitting during a batch and takes every other request to end
// (signals, the session ending) down the same path without asking.
class Shell : public QObject
{
    Q_OBJECT
public:
    // Shows the "Conversion in progress" alert and returns the button pressed; tests answer it.
    using QuitQuestion = WindowQuestions::Answer;

    struct Options
    {
        // The model's preferences absent: the user's own settings file.
        AppModel::Options model;
        MainWindow::Services window;
        QuitQuestion askToQuit; // empty: the alert runs modally
        // Absent: this process keeps itself as it is (tests, and builds run from the build tree
        // still get one; see Startup).
        std::optional<UpdaterEnvironment> updater;
        // packageManager: no updater is made whatever `updater` holds, the Help menu has no
        // "Check for Updates…" and the preferences window says where updates come from.
        UpdateSource updateSource = UpdateSource::application;
    };

    explicit Shell(Options options, QObject *parent = nullptr);
    ~Shell() override;

    AppModel &model() const { return *m_model; }
    MainWindow &window() const { return *m_window; }
    // Null when the shell was made without an updater.
    Updater *updater() const { return m_updater.get(); }
    // The preferences window once it has been opened, else null.
    SettingsView *settingsView() const;
    bool isQuitting() const { return m_quitting; }

    // Null when the package manager updates this copy.
    QAction *checkForUpdatesAction() const { return m_checkForUpdates; }

    // Adds files handed to the application (the command line, another launch) like a drop.
    void open(const QList<QUrl> &files);
    // Brings the main window to the front.
    void activate();
    void showSettings();
    void showAbout();
    // Follows another launch's requests.
    void serve(SingleInstance &instance);
    // Ends the process on SIGTERM, SIGINT and SIGHUP, without asking.
    void quitOnTerminationSignals();

    // The quit command and closing the main window: asks first during a batch. True when the
    // application is quitting.
    bool requestQuit();
    // What the session manager's commit-data request offers; a seam, so tests stand in for it.
    struct SessionRequest
    {
        std::function<bool()> allowsInteraction; // asking the person is allowed now
        std::function<void()> release; // the asking is over
        std::function<void()> cancel; // the session's end is called off
    };
    // The session is about to end, or wants the data saved: a batch is not given up without
    // asking. Where asking is allowed the quit question decides, and Cancel calls the logout
    // off; elsewhere the batch goes on, and the process ends like any other when the session
    // really ends.
    void commitData(const SessionRequest &request);

    // Every other end: conversions are cancelled and their part files deleted, then the
    // event loop ends.
    void quitNow();

Q_SIGNALS:
    // The event loop has been told to end.
    void quitting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void connectUpdater();
    bool askToQuit();

    QuitQuestion m_askToQuit;
    std::unique_ptr<QSettings> m_ownStore;
    std::unique_ptr<Preferences> m_ownPreferences;
    UpdateSource m_updateSource;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<MainWindow> m_window;
    QPointer<SettingsView> m_settings;
    std::unique_ptr<TerminationSignals> m_signals;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_checkForUpdates = nullptr;
    // The token of the launch whose request is being served, for the next activate().
    QString m_activationToken;
    bool m_quitting = false;
};
