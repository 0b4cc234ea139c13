/*
 * Builds the main window around an AppModel and keeps its title and commands in step with it.
 * Commands and clicks in the list become calls on the model or signals to the window's owner. The
 * model's signals come back either straight to refreshActions or, gathered by m_frame, to
 * refreshWindowState, which sets the title and then calls refreshActions. The window itself keeps
 * the ids of the finished items and the state of the updater, and both help decide which commands
 * are enabled. Construction order matters: the list area comes before the actions, and the actions
 * before the banner and the bar that receive them.
 */
#include "MainWindow.h"

#include "AppIcons.h"
#include "BatchStatusText.h"
#include "BatchSummary.h"
#include "ConversionBar.h"
#include "FFmpegMissingBanner.h"
#include "FailureDetailsDialog.h"
#include "FileListArea.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "FileRowDelegate.h"
#include "ObjectNames.h"
#include "RecoveredOutputsBanner.h"
#include "RowMenu.h"
#include "SettingsErrorBanner.h"
#include "SkippedFilesBanner.h"
#include "UpdateBanner.h"
#include "WindowActions.h"
#include "WindowQuestions.h"
#include "model/AppModel.h"
#include "platform/FileRevealer.h"
#include "platform/Notifier.h"
#include "settings/Preferences.h"

#include <QAction>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A plain QFrame line is drawn in the WindowText colour, so that role is given the softer Mid
// colour, on this widget only.
QWidget *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Mid));
    line->setPalette(palette);
    return line;
}

} // namespace

// m_services is declared before m_panels, so it is already filled when its dialogs are tested and
// moved out here; m_services.dialogs must not be used afterwards. The lambdas read m_panels when
// they are called, which has to be after the initialiser has set it.
MainWindow::MainWindow(AppModel &model, Services services, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_services(std::move(services))
    , m_panels(new AppPanels(
          model,
          m_services.dialogs.chooseFiles
              ? std::move(m_services.dialogs)
              : AppPanels::desktopDialogs([this] { return this; }, [this] { return m_panels->addStartFolder(); }),
          this))
    , m_listModel(std::make_unique<FileListModel>(model))
{
    setWindowTitle(QStringLiteral("Pelorin"));
    auto *central = new QWidget(this);
    // Half of a 1366-pixel screen holds the window; the conversion bar wraps to fit.
    central->setMinimumSize(600, 460);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_missingTools = new FFmpegMissingBanner(model, *m_panels, m_services.ffmpegInstallCommand, central);
    m_missingToolsDivider = divider(central);
    layout->addWidget(m_missingTools);
    layout->addWidget(m_missingToolsDivider);
    m_settingsError = new SettingsErrorBanner(model.preferences(), central);
    layout->addWidget(m_settingsError);
    m_skipped = new SkippedFilesBanner(model, central);
    layout->addWidget(m_skipped);
    m_recovered = new RecoveredOutputsBanner(model.recoveredOutputs(), central);
    layout->addWidget(m_recovered);

    m_listArea = new FileListArea(model, *m_panels, *m_listModel, central);
    layout->addWidget(m_listArea, 1);
    layout->addWidget(divider(central));

    // Needs m_listArea, because Select All is connected to the list view, and must precede the
    // update banner and the conversion bar, which take actions from m_actions.
    buildActions();
    m_updateBanner = new UpdateBanner(model, m_actions.restartNow, central);
    m_updateBannerDivider = divider(central);
    layout->addWidget(m_updateBanner);
    layout->addWidget(m_updateBannerDivider);
    // Starts with the banner and its divider hidden. The call goes on to refreshActions, which
    // needs the list view and the actions but not m_summary or m_bar, both still null here.
    showReadyUpdate(std::nullopt);

    m_summary = new BatchSummary(model, this);
    connect(m_summary, &BatchSummary::changed, &m_frame, &FrameCoalescer::request);
    m_bar = new ConversionBar(model, *m_panels, m_services.revealer, *m_summary,
                              {m_actions.convert, m_actions.stop, m_actions.pause, m_actions.showFailed}, central);
    layout->addWidget(m_bar);
    setCentralWidget(central);

    buildToolBar();
    nameObjects({{listView(), "listView"},
                 {m_listArea, "listArea"},
                 {m_bar, "conversionBar"},
                 {m_missingTools, "missingToolsBanner"},
                 {m_settingsError, "settingsErrorBanner"},
                 {m_skipped, "skippedFilesBanner"},
                 {m_recovered, "recoveredOutputsBanner"},
                 {m_updateBanner, "updateBanner"}});

    FileListView *view = m_listArea->view();
    connect(view, &FileListView::rowMenuRequested, this, &MainWindow::showContextMenu);
    // A row can ask for this before it has an output, and the revealer service is optional, so
    // both are checked.
    connect(&view->rowDelegate(), &FileRowDelegate::revealRequested, this, [this](const QModelIndex &index) {
        const ConversionItem *item = FileListModel::item(index);
        if (item && item->outputURL() && m_services.revealer)
            m_services.revealer->reveal(*item->outputURL());
    });
    // This is tied to the selection model the view has now. Giving the view another model later
    // would replace the selection model, and selection changes would no longer reach the commands.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, &m_frame, &FrameCoalescer::request);
    const auto showDetails = [this](const QModelIndex &index) {
        if (const ConversionItem *item = FileListModel::item(index))
            showFailureDetails(item->id());
    };
    connect(view, &FileListView::failureDetailsRequested, this, showDetails);
    connect(&view->rowDelegate(), &FileRowDelegate::failureBadgeClicked, this, showDetails);

    const auto showTools = [this] {
        const bool missing = !m_model.tools().has_value();
        m_missingTools->setVisible(missing);
        m_missingToolsDivider->setVisible(missing);
    };
    // The signal tells only of later changes, so showTools also runs once by hand for the state at
    // startup.
    connect(&model, &AppModel::toolsChanged, this, showTools);
    showTools();

    // The batch's own state changes the commands at once; the rest waits for the frame.
    for (const auto signal : {&AppModel::isConvertingChanged, &AppModel::isStoppingChanged, &AppModel::isPausedChanged,
                              &AppModel::toolsChanged}) {
        // Each of these signals is connected twice: the commands are updated directly, and the
        // frame request brings the title up to date.
        connect(&model, signal, this, &MainWindow::refreshActions);
        connect(&model, signal, &m_frame, &FrameCoalescer::request);
    }
    // What Convert can start depends on the format (files it cannot be made from are skipped).
    connect(&model.preferences(), &Preferences::formatChanged, this, &MainWindow::refreshActions);
    connect(&model, &AppModel::batchEnded, this, &MainWindow::tellBatchEnded);
    if (m_services.notifier) {
        connect(m_services.notifier.get(), &Notifier::activated, this, &MainWindow::bringToFront);
        connect(m_services.notifier.get(), &Notifier::actionInvoked, this, [this] {
            bringToFront();
            selectFailed();
        });
    }
    connect(&model, &AppModel::batchChanged, &m_frame, &FrameCoalescer::request);
    connect(&model, &AppModel::itemsInserted, &m_frame, &FrameCoalescer::request);
    // The ids must be read before the removal, while the rows still exist in the model. Both ends
    // are included: first 2 and last 4 drop rows 2, 3 and 4. The refresh is left to itemsRemoved,
    // when the model has its new contents.
    connect(&model, &AppModel::itemsAboutToBeRemoved, this, [this](qsizetype first, qsizetype last) {
        if (m_doneItems.isEmpty())
            return;
        for (qsizetype row = first; row <= last; ++row)
            m_doneItems.remove(m_model.items().at(row)->id());
    });
    connect(&model, &AppModel::itemsRemoved, &m_frame, &FrameCoalescer::request);
    // After a reset no earlier id can be relied on, so the set is rebuilt from all rows. The
    // request at the end is needed for an empty list, where noteStatus never runs.
    connect(&model, &AppModel::itemsReset, this, [this] {
        m_doneItems.clear();
        for (qsizetype row = 0; row < m_model.items().size(); ++row)
            noteStatus(row);
        m_frame.request();
    });
    // Only a change of status can alter m_doneItems; changes to other fields alone request no
    // frame here.
    connect(&model, &AppModel::itemChanged, this, [this](qsizetype row, ConversionItem::Fields fields) {
        if (fields.testFlag(ConversionItem::Field::status))
            noteStatus(row);
    });
    connect(&m_frame, &FrameCoalescer::due, this, &MainWindow::refreshWindowState);
    // Items already in the model at construction sent no signal to this window, so they are
    // counted here. The direct refresh then sets the title and commands without waiting for a
    // frame.
    for (qsizetype row = 0; row < model.items().size(); ++row)
        noteStatus(row);
    refreshWindowState();
}

// Members are destroyed before the base class deletes the child widgets, so without this the list
// model would go while the view still pointed at it. takeCentralWidget hands over ownership, which
// makes the delete ours.
MainWindow::~MainWindow()
{
    // The views go before the list model they show.
    delete takeCentralWidget();
}

FileListView *MainWindow::listView() const
{
    return m_listArea->view();
}

// Connects each command to its handler. Those that need the selection read it when triggered, not
// here, and the preferences and update commands are only passed on as signals for the window's
// owner.
void MainWindow::buildActions()
{
    m_actions = WindowActions::make(this);
    // Until the shell says otherwise, nothing here can update itself.
    m_cannotCheck = tr("This build cannot update itself.");

    connect(m_actions.add, &QAction::triggered, m_panels, &AppPanels::presentAddPanel);
    connect(m_actions.remove, &QAction::triggered, this, &MainWindow::removeSelection);
    // Files the chosen format cannot be made from are skipped: they stay listed, flagged.
    connect(m_actions.convert, &QAction::triggered, this, [this] { convert(FileListModel::convertible(m_model)); });
    // The set must outlive the call, since convertible takes its address; without that argument,
    // as for Convert, no selection limits the files.
    connect(m_actions.convertSelected, &QAction::triggered, this, [this] {
        const QSet<QUuid> selected = selection();
        convert(FileListModel::convertible(m_model, &selected));
    });
    // One action serves both ways, and the model's state at the time of the click decides;
    // refreshActions gives it the matching text and icon.
    connect(m_actions.pause, &QAction::triggered, this, [this] {
        if (m_model.isPaused())
            m_model.resume();
        else
            m_model.pause();
    });
    connect(m_actions.stop, &QAction::triggered, &m_model, &AppModel::stop);
    connect(m_actions.clearConverted, &QAction::triggered, &m_model, &AppModel::removeCompleted);
    connect(m_actions.clearList, &QAction::triggered, this, [this] {
        if (!WindowQuestions::confirmClearList(this, m_model))
            return;
        m_model.removeAll();
        listView()->clearSelection();
    });
    connect(m_actions.selectAll, &QAction::triggered, listView(), &QAbstractItemView::selectAll);
    connect(m_actions.showFailed, &QAction::triggered, this, &MainWindow::selectFailed);
    connect(m_actions.preferences, &QAction::triggered, this, &MainWindow::preferencesRequested);
    connect(m_actions.checkForUpdates, &QAction::triggered, this, &MainWindow::checkForUpdatesRequested);
    connect(m_actions.restartNow, &QAction::triggered, this, [this] {
        // A key or a stale menu must not restart in the middle of a batch.
        if (m_updateReady && !m_model.isConverting())
            Q_EMIT installUpdateRequested();
    });
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    // With the toggle disabled and no context menu on the window, the user has no standard way to
    // hide the toolbar, whose visibility Qt would otherwise offer in a right-click menu.
    m_toolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    // The actions go in first because the toolbar creates their buttons as they are added, and the
    // focus loop below reaches only buttons that exist.
    for (QAction *action : {m_actions.add, m_actions.remove, m_actions.clearConverted, m_actions.clearList})
        m_toolBar->addAction(action);
    // The button that holds what a narrow window's toolbar cannot show has no text of its own.
    if (auto *more = m_toolBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More Commands"));
    // The toolbar's buttons are in the Tab chain, like any other button.
    for (QWidget *button : m_toolBar->findChildren<QToolButton *>())
        button->setFocusPolicy(Qt::TabFocus);
}

// Works out every state afresh from the model, the selection and the updater fields, so it may be
// called at any time once the list view and the actions exist.
void MainWindow::refreshActions()
{
    const bool converting = m_model.isConverting();
    const bool hasSelection = listView()->selectionModel()->hasSelection();
    m_actions.remove->setEnabled(hasSelection);
    // While the stopped conversions end, nothing can start (canStart says no).
    m_actions.convert->setEnabled(m_model.canStart(FileListModel::convertible(m_model)));
    const QSet<QUuid> selected = selection();
    // With nothing selected the command is off whatever canStart would say of an empty set.
    m_actions.convertSelected->setEnabled(hasSelection
                                          && m_model.canStart(FileListModel::convertible(m_model, &selected)));
    m_actions.pause->setEnabled(converting);
    m_actions.pause->setText(m_model.isPaused() ? tr("Resume") : tr("Pause"));
    m_actions.pause->setIcon(m_model.isPaused() ? AppIcons::start() : AppIcons::pause());
    m_actions.stop->setEnabled(converting);
    // Reads the set kept by noteStatus, so no pass over the items is needed to know whether one is
    // done.
    m_actions.clearConverted->setEnabled(!m_doneItems.isEmpty());
    m_actions.clearList->setEnabled(!m_model.items().isEmpty());
    m_actions.showFailed->setEnabled(m_model.count(ConversionStatus::failed) > 0);
    // m_cannotCheck holds a reason when checking is impossible and is empty when it is possible,
    // hence the negation. The same reason becomes the tooltip.
    m_actions.checkForUpdates->setEnabled(!m_cannotCheck && !m_checkingForUpdates);
    m_actions.checkForUpdates->setToolTip(m_cannotCheck.value_or(QString()));
    m_actions.restartNow->setVisible(m_updateReady);
    // Restarting ends the running conversions.
    m_actions.restartNow->setEnabled(m_updateReady && !converting);
}

// When offerToConvertAgain returns true, nothing is started here. Otherwise canStart is asked at
// this moment, as the state that enabled the command may have changed since.
void MainWindow::convert(const QSet<QUuid> &chosen)
{
    if (!WindowQuestions::offerToConvertAgain(this, m_model, chosen) && m_model.canStart(chosen))
        m_model.start(chosen);
}

QString MainWindow::subtitle(const AppModel &model)
{
    // Stopping counts as part of the batch, so the title keeps the batch's text until the stopped
    // conversions have ended.
    if (model.isStopping() || model.isConverting())
        return BatchStatusText::forTitle(model);
    const qsizetype count = model.items().size();
    if (count == 0)
        return {};
    // The parts are joined in order: 7 items, 2 copied companions and no notes give "7 files · 2
    // companion file(s) copied" in the source wording. An empty list has returned by now, even if
    // there are notes.
    QString files = tr("%n files", nullptr, int(count));
    // What the last batch did beside its conversions.
    if (model.companionsCopied() > 0)
        files += tr(" · %n companion file(s) copied", nullptr, model.companionsCopied());
    if (!model.batchNotes().isEmpty())
        files += tr(" · %n note(s)", nullptr, int(model.batchNotes().size()));
    return files;
}

// Keeps m_doneItems equal to the ids of the items that are done, adding or removing one as its
// status changes. The frame is requested even when the set stays the same, because a row that
// turns failed, for example, affects Show Failed.
void MainWindow::noteStatus(qsizetype row)
{
    const ConversionItem &item = *m_model.items().at(row);
    const bool wasDone = m_doneItems.contains(item.id());
    const bool isDone = item.status().is(ConversionStatus::done);
    if (isDone && !wasDone)
        m_doneItems.insert(item.id());
    else if (!isDone && wasDone)
        m_doneItems.remove(item.id());
    m_frame.request();
}

void MainWindow::refreshWindowState()
{
    // After a batch, the title says what it did until something changes.
    const QString sub = m_summary->isShown() && !m_model.isConverting() && !m_model.isStopping() ? m_summary->text()
                                                                                                 : subtitle(m_model);
    // The name stands alone when there is nothing to say; otherwise it follows the text, as in "7
    // files — Pelorin".
    setWindowTitle(sub.isEmpty() ? QStringLiteral("Pelorin") : sub + QStringLiteral(" \u2014 Pelorin"));
    refreshActions();
}

// The list rows go first, then the waiting frame. The direct refresh after it makes sure that
// title and commands are recomputed even if no frame was pending.
void MainWindow::refreshNow()
{
    m_listModel->flushChanges();
    m_frame.flush();
    refreshWindowState();
    m_bar->refreshBatchNow();
}

// A manifest clears the last problem and makes Restart Now available. Without one, the banner
// stays visible only if m_updateProblem has text, so a phase with nothing ready does not wipe out
// an earlier failure message.
void MainWindow::showReadyUpdate(const std::optional<UpdateManifest> &manifest)
{
    if (manifest) {
        m_updateProblem.clear();
        m_updateBanner->setProblem(QString());
        m_updateBanner->setManifest(*manifest);
    }
    const bool shown = manifest.has_value() || !m_updateProblem.isEmpty();
    m_updateBanner->setVisible(shown);
    m_updateBannerDivider->setVisible(shown);
    m_updateReady = manifest.has_value();
    refreshActions();
}

void MainWindow::showUpdateProblem(const QString &problem)
{
    // The problem is stored first because showReadyUpdate reads it to decide whether the banner
    // shows. Passing no manifest also withdraws Restart Now.
    m_updateProblem = problem;
    m_updateBanner->setProblem(problem);
    showReadyUpdate(std::nullopt);
}

void MainWindow::showUpdateChecking(const std::optional<QString> &cannotCheck, bool checking)
{
    m_cannotCheck = cannotCheck;
    m_checkingForUpdates = checking;
    refreshActions();
}

// Returns ids rather than rows, so the result still names the same items after rows are inserted
// or removed.
QSet<QUuid> MainWindow::selection() const
{
    QSet<QUuid> ids;
    const QModelIndexList rows = listView()->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : rows)
        ids.insert(index.data(FileListModel::IdRole).toUuid());
    return ids;
}

void MainWindow::removeSelection()
{
    // The ids are copied before the question and before the selection is cleared; reading them
    // after clearSelection would give an empty set.
    const QSet<QUuid> ids = selection();
    if (!WindowQuestions::confirmRemove(this, m_model, ids))
        return;
    listView()->clearSelection();
    m_model.remove(ids);
}

// With A and B selected, the menu on A acts on both, and the menu on C acts on C alone.
QSet<QUuid> MainWindow::rowsFor(const QUuid &id) const
{
    const QSet<QUuid> selected = selection();
    // A row inside the selection stands for the whole selection; a row outside it for itself.
    return selected.contains(id) ? selected : QSet<QUuid>{id};
}

void MainWindow::removeFromContextMenu(const QUuid &id)
{
    const QSet<QUuid> rows = rowsFor(id);
    if (!WindowQuestions::confirmRemove(this, m_model, rows))
        return;
    // The selection is cleared only if the clicked row belongs to it. With A and B selected,
    // removing C from its menu leaves A and B selected.
    if (selection().contains(id))
        listView()->clearSelection();
    m_model.remove(rows);
}

// The caller owns the menu; an index without an item gives null. Removal gets only the row's id
// and works out the affected rows again when it is chosen.
std::unique_ptr<QMenu> MainWindow::contextMenu(const QModelIndex &index)
{
    const ConversionItem *item = FileListModel::item(index);
    if (!item)
        return nullptr;
    const auto reveal = [this](const QUrl &file) {
        if (m_services.revealer)
            m_services.revealer->reveal(file);
    };
    return RowMenu::make(m_model, *item, rowsFor(item->id()),
                         {reveal, [this](const QUuid &id) { showFailureDetails(id); },
                          [this](const QUuid &id) { removeFromContextMenu(id); }},
                         this);
}

void MainWindow::showContextMenu(const QModelIndex &index, const QPoint &globalPosition)
{
    // exec returns once the menu has closed, so the menu lives through the user's choice and is
    // deleted at the end of this method.
    std::unique_ptr<QMenu> menu = contextMenu(index);
    if (menu)
        menu->exec(globalPosition);
}

void MainWindow::selectFailed()
{
    QItemSelection failed;
    const QList<AppModel::Item> &items = m_model.items();
    // The same row number is used in the list model and in the model's items, so the two must be
    // in the same order.
    for (int row = 0; row < m_listModel->rowCount(); ++row) {
        if (!items.at(row)->status().is(ConversionStatus::failed))
            continue;
        const QModelIndex index = m_listModel->index(row);
        failed.select(index, index);
    }
    if (failed.isEmpty())
        return;
    QItemSelectionModel *selection = listView()->selectionModel();
    // Everything is selected in one call, replacing the old selection; if no row failed, the
    // method has returned and the old selection stays. NoUpdate then moves the current row without
    // disturbing it: with rows 2 and 5 failed, both stay selected and row 2 becomes current.
    selection->select(failed, QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(failed.first().topLeft(), QItemSelectionModel::NoUpdate);
    listView()->scrollTo(failed.first().topLeft());
    listView()->setFocus(Qt::ShortcutFocusReason);
}

QDialog *MainWindow::showFailureDetails(const QUuid &id)
{
    const AppModel::Item item = m_model.item(id);
    // The row may have been removed or started again since the details were asked for, so its
    // status is checked now.
    if (!item || !item->status().is(ConversionStatus::failed))
        return nullptr;
    auto *dialog = new FailureDetailsDialog(item->url().fileName(), FailureDetailsDialog::report(*item), this);
    // The dialog does not block the window and deletes itself when closed, so the returned pointer
    // must not be kept beyond that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

void MainWindow::bringToFront()
{
    show();
    // Only the minimised flag is cleared, so a window that was maximised before comes back
    // maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void MainWindow::tellBatchEnded()
{
    // Someone at the window sees the end; a notification is for the person who went elsewhere.
    if (m_services.notifier && !isActiveWindow())
        m_summary->notify(*m_services.notifier);
}
