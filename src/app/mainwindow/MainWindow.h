#pragma once

#include "AppPanels.h"
#include "FrameCoalescer.h"
#include "WindowActions.h"
#include "core/UpdateManifest.h"

#include <QMainWindow>
#include <QSet>
#include <QUuid>

#include <memory>
#include <optional>

class AppModel;
class BatchSummary;
class ConversionBar;
class FFmpegMissingBanner;
class FileListArea;
class FileListModel;
class FileListView;
class FileRevealer;
class Notifier;
class ConversionItem;
class QDialog;
class QMenu;
class QToolBar;
class RecoveredOutputsBanner;
class SettingsErrorBanner;
class SkippedFilesBanner;
class UpdateBanner;

// The main window: the toolbar, the banners (missing tools, unsaved settings, skipped files,
// files finished after an interruption), the file list (or the placeholder) with its drop
// target and context menu, and the conversion bar. It holds no
// state beyond the list's selection; everything else is read from the model, and every action
// calls the model.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    struct Services
    {
        std::shared_ptr<FileRevealer> revealer;
        // The distribution's command that installs ffmpeg, shown by the missing-tools banner.
        std::optional<QString> ffmpegInstallCommand;
        // The open panels; without a files dialog, the desktop's dialogs over this window.
        AppPanels::Dialogs dialogs;
        // Tells of a batch's end while the window is not active; absent: no notifications.
        std::shared_ptr<Notifier> notifier;
    };

    MainWindow(AppModel &model, Services services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // "Converting: 3 of 12" during a batch, else "7 files", "1 file" or nothing for an empty list.
    static QString subtitle(const AppModel &model);

    FileListModel &listModel() const { return *m_listModel; }
    AppPanels &panels() const { return *m_panels; }
    // The window's commands, shared by the menus, the toolbar, the conversion bar's buttons and
    // the keyboard; whether each can run is decided in one place (`refreshActions`).
    QAction *addFilesAction() const { return m_actions.add; }
    QAction *removeAction() const { return m_actions.remove; }
    QAction *convertAction() const { return m_actions.convert; }
    QAction *convertSelectedAction() const { return m_actions.convertSelected; }
    QAction *pauseAction() const { return m_actions.pause; }
    QAction *stopAction() const { return m_actions.stop; }
    QAction *clearConvertedAction() const { return m_actions.clearConverted; }
    QAction *clearListAction() const { return m_actions.clearList; }
    QAction *selectAllAction() const { return m_actions.selectAll; }
    QAction *showFailedAction() const { return m_actions.showFailed; }
    QAction *preferencesAction() const { return m_actions.preferences; }
    QAction *checkForUpdatesAction() const { return m_actions.checkForUpdates; }
    QAction *restartNowAction() const { return m_actions.restartNow; }

    // The identifiers of the selected rows.
    QSet<QUuid> selection() const;
    // The context menu of the row at `index`, as it would pop up.
    std::unique_ptr<QMenu> contextMenu(const QModelIndex &index);
    // Selects every failed row and shows the first.
    void selectFailed();
    // The window that shows the details of a failed row; null when it has none.
    QDialog *showFailureDetails(const QUuid &id);
    // Brings the window to the front (a click on a notification).
    void bringToFront();
    // Sends the changes gathered for this frame now: list rows, title, toolbar and bar.
    void refreshNow();
    // The update banner shows while a downloaded update is ready to install (the updater's
    // `ready` phase, with its manifest) and hides for every other phase.
    void showReadyUpdate(const std::optional<UpdateManifest> &manifest);
    // The banner says why the last update could not be installed, until an update is ready.
    void showUpdateProblem(const QString &problem);
    // Whether "Check for Updates…" can run: not while a check runs, nor while `cannotCheck`
    // gives the reason this copy cannot update itself (shown as the command's tooltip).
    void showUpdateChecking(const std::optional<QString> &cannotCheck, bool checking);

Q_SIGNALS:
    // The "Check for Updates…" command.
    void checkForUpdatesRequested();
    // The "Restart Now" command, in the Help menu and the update banner.
    void installUpdateRequested();
    // The Preferences command.
    void preferencesRequested();

private:
    FileListView *listView() const;
    void buildActions();
    void buildToolBar();
    void refreshWindowState();
    void refreshActions();
    // Convert and Convert Selected, over the files the chosen format can be made from.
    void convert(const QSet<QUuid> &chosen);
    void tellBatchEnded();
    // The rows the row menu acts on: the selection when the row is in it, else the row.
    QSet<QUuid> rowsFor(const QUuid &id) const;
    void removeSelection();
    void removeFromContextMenu(const QUuid &id);
    void showContextMenu(const QModelIndex &index, const QPoint &globalPosition);
    void noteStatus(qsizetype row);

    AppModel &m_model;
    Services m_services;
    AppPanels *m_panels;
    std::unique_ptr<FileListModel> m_listModel;
    FrameCoalescer m_frame;
    QSet<QUuid> m_doneItems;

    QToolBar *m_toolBar = nullptr;
    WindowActions m_actions;
    std::optional<QString> m_cannotCheck;
    bool m_checkingForUpdates = false;
    bool m_updateReady = false;
    QString m_updateProblem;
    FFmpegMissingBanner *m_missingTools = nullptr;
    QWidget *m_missingToolsDivider = nullptr;
    SettingsErrorBanner *m_settingsError = nullptr;
    SkippedFilesBanner *m_skipped = nullptr;
    RecoveredOutputsBanner *m_recovered = nullptr;
    FileListArea *m_listArea = nullptr;
    UpdateBanner *m_updateBanner = nullptr;
    QWidget *m_updateBannerDivider = nullptr;
    ConversionBar *m_bar = nullptr;
    BatchSummary *m_summary = nullptr;
};
