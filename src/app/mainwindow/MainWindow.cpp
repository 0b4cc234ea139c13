#include "MainWindow.h"

#include "AppIcons.h"
#include "ConversionBar.h"
#include "FFmpegMissingBanner.h"
#include "FileListArea.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "FileRowDelegate.h"
#include "SettingsErrorBanner.h"
#include "UpdateBanner.h"
#include "model/AppModel.h"
#include "platform/FileRevealer.h"

#include <QAction>
#include <QFrame>
#include <QItemSelectionModel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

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

MainWindow::MainWindow(AppModel &model, Services services, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_services(std::move(services))
    , m_panels(new AppPanels(model,
                             m_services.dialogs.chooseFiles ? std::move(m_services.dialogs)
                                                            : AppPanels::desktopDialogs([this] { return this; }),
                             this))
    , m_listModel(std::make_unique<FileListModel>(model))
{
    setWindowTitle(QStringLiteral("Pelorin"));
    auto *central = new QWidget(this);
    central->setMinimumSize(860, 460);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_missingTools = new FFmpegMissingBanner(model, *m_panels, m_services.ffmpegInstallCommand, central);
    m_missingToolsDivider = divider(central);
    layout->addWidget(m_missingTools);
    layout->addWidget(m_missingToolsDivider);
    m_settingsError = new SettingsErrorBanner(model.preferences(), central);
    layout->addWidget(m_settingsError);

    m_listArea = new FileListArea(model, *m_panels, *m_listModel, central);
    layout->addWidget(m_listArea, 1);
    layout->addWidget(divider(central));

    m_updateBanner = new UpdateBanner(model, central);
    m_updateBannerDivider = divider(central);
    layout->addWidget(m_updateBanner);
    layout->addWidget(m_updateBannerDivider);
    showReadyUpdate(std::nullopt);
    connect(m_updateBanner, &UpdateBanner::restartRequested, this, &MainWindow::installUpdateRequested);

    m_bar = new ConversionBar(model, *m_panels, m_services.revealer, central);
    layout->addWidget(m_bar);
    setCentralWidget(central);

    buildToolBar();

    FileListView *view = m_listArea->view();
    connect(view, &FileListView::rowMenuRequested, this, &MainWindow::showContextMenu);
    connect(&view->rowDelegate(), &FileRowDelegate::revealRequested, this, [this](const QModelIndex &index) {
        const ConversionItem *item = FileListModel::item(index);
        if (item && item->outputURL() && m_services.revealer)
            m_services.revealer->reveal(*item->outputURL());
    });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, &m_frame, &FrameCoalescer::request);

    const auto showTools = [this] {
        const bool missing = !m_model.tools().has_value();
        m_missingTools->setVisible(missing);
        m_missingToolsDivider->setVisible(missing);
    };
    connect(&model, &AppModel::toolsChanged, this, showTools);
    showTools();

    connect(&model, &AppModel::isConvertingChanged, &m_frame, &FrameCoalescer::request);
    connect(&model, &AppModel::batchChanged, &m_frame, &FrameCoalescer::request);
    connect(&model, &AppModel::itemsInserted, &m_frame, &FrameCoalescer::request);
    connect(&model, &AppModel::itemsAboutToBeRemoved, this, [this](qsizetype first, qsizetype last) {
        if (m_doneItems.isEmpty())
            return;
        for (qsizetype row = first; row <= last; ++row)
            m_doneItems.remove(m_model.items().at(row)->id());
    });
    connect(&model, &AppModel::itemsRemoved, &m_frame, &FrameCoalescer::request);
    connect(&model, &AppModel::itemsReset, this, [this] {
        m_doneItems.clear();
        for (qsizetype row = 0; row < m_model.items().size(); ++row)
            noteStatus(row);
        m_frame.request();
    });
    connect(&model, &AppModel::itemChanged, this, [this](qsizetype row, ConversionItem::Fields fields) {
        if (fields.testFlag(ConversionItem::Field::status))
            noteStatus(row);
    });
    connect(&m_frame, &FrameCoalescer::due, this, &MainWindow::refreshWindowState);
    for (qsizetype row = 0; row < model.items().size(); ++row)
        noteStatus(row);
    refreshWindowState();
}

MainWindow::~MainWindow()
{
    // The views go before the list model they show.
    delete takeCentralWidget();
}

FileListView *MainWindow::listView() const
{
    return m_listArea->view();
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(tr("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_add = m_toolBar->addAction(AppIcons::add(), tr("Add"));
    m_add->setShortcut(QKeySequence::Open);
    const QString openKeys = QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText);
    m_add->setToolTip(tr("Add files or folders (%1)").arg(openKeys));
    m_remove = m_toolBar->addAction(AppIcons::remove(), tr("Remove"));
    m_remove->setToolTip(tr("Remove the selected files from the list"));
    m_clearConverted = m_toolBar->addAction(AppIcons::clearConverted(), tr("Clear Converted"));
    m_clearConverted->setToolTip(tr("Remove the converted files from the list"));
    m_clearList = m_toolBar->addAction(AppIcons::clearList(), tr("Clear List"));
    m_clearList->setToolTip(tr("Clear the list"));

    connect(m_add, &QAction::triggered, m_panels, &AppPanels::presentAddPanel);
    connect(m_remove, &QAction::triggered, this, &MainWindow::removeSelection);
    connect(m_clearConverted, &QAction::triggered, &m_model, &AppModel::removeCompleted);
    connect(m_clearList, &QAction::triggered, this, [this] {
        m_model.removeAll();
        listView()->clearSelection();
    });

    // The Delete key acts on the list while it has the keyboard.
    m_delete = new QAction(tr("Remove from List"), listView());
    m_delete->setShortcut(QKeySequence::Delete);
    m_delete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    listView()->addAction(m_delete);
    connect(m_delete, &QAction::triggered, this, &MainWindow::removeSelection);
}

QString MainWindow::subtitle(const AppModel &model)
{
    if (model.isConverting())
        return tr("Converting: %1 of %2").arg(model.batchFinishedCount()).arg(model.batch().size());
    const qsizetype count = model.items().size();
    if (count == 0)
        return {};
    QString files = tr("%n files", nullptr, int(count));
    // What the last batch did beside its conversions.
    if (model.companionsCopied() > 0)
        files += tr(" · %n companion file(s) copied", nullptr, model.companionsCopied());
    if (!model.batchNotes().isEmpty())
        files += tr(" · %n note(s)", nullptr, int(model.batchNotes().size()));
    return files;
}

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
    const QString sub = subtitle(m_model);
    setWindowTitle(sub.isEmpty() ? QStringLiteral("Pelorin") : sub + QStringLiteral(" \u2014 Pelorin"));
    const bool hasSelection = listView()->selectionModel()->hasSelection();
    m_remove->setEnabled(hasSelection);
    m_delete->setEnabled(hasSelection);
    m_clearConverted->setEnabled(!m_doneItems.isEmpty());
    m_clearList->setEnabled(!m_model.items().isEmpty());
}

void MainWindow::refreshNow()
{
    m_listModel->flushChanges();
    m_frame.flush();
    refreshWindowState();
    m_bar->refreshBatchNow();
}

void MainWindow::showReadyUpdate(const std::optional<UpdateManifest> &manifest)
{
    if (manifest)
        m_updateBanner->setManifest(*manifest);
    m_updateBanner->setVisible(manifest.has_value());
    m_updateBannerDivider->setVisible(manifest.has_value());
}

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
    const QSet<QUuid> ids = selection();
    listView()->clearSelection();
    m_model.remove(ids);
}

void MainWindow::removeFromContextMenu(const QUuid &id)
{
    const QSet<QUuid> selected = selection();
    // A row inside the selection stands for the whole selection; a row outside it for itself.
    if (selected.contains(id)) {
        listView()->clearSelection();
        m_model.remove(selected);
    } else {
        m_model.remove({id});
    }
}

std::unique_ptr<QMenu> MainWindow::contextMenu(const QModelIndex &index)
{
    const ConversionItem *item = FileListModel::item(index);
    if (!item)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    const QUuid id = item->id();
    const QUrl source = item->url();
    if (item->outputURL() && item->status().is(ConversionStatus::done)) {
        const QUrl output = *item->outputURL();
        menu->addAction(tr("Show Converted File in File Manager"), this, [this, output] {
            if (m_services.revealer)
                m_services.revealer->reveal(output);
        });
    }
    menu->addAction(tr("Show Original in File Manager"), this, [this, source] {
        if (m_services.revealer)
            m_services.revealer->reveal(source);
    });
    const ConversionStatus::Kind status = item->status().kind();
    if (item->info() && (status == ConversionStatus::failed || status == ConversionStatus::cancelled)) {
        menu->addAction(tr("Try Again"), this, [this, id] {
            if (const AppModel::Item listed = m_model.item(id))
                m_model.retry(listed);
        });
    }
    menu->addSeparator();
    menu->addAction(tr("Remove from List"), this, [this, id] { removeFromContextMenu(id); });
    return menu;
}

void MainWindow::showContextMenu(const QModelIndex &index, const QPoint &globalPosition)
{
    std::unique_ptr<QMenu> menu = contextMenu(index);
    if (menu)
        menu->exec(globalPosition);
}
