#include "FileListView.h"

#include "FileListAccessible.h"
#include "FileListModel.h"
#include "FileRowDelegate.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

namespace {
constexpr int spinnerSteps = 12;
constexpr int spinnerInterval = 80;

// The list speaks through FileListAccessible. With a screen reader listening, the list's
// interface is asked for while the list is being built (setModel tells of a new model), and an
// interface once made stays the object's: the factory is in place before the list exists.
QWidget *withAccessibleList(QWidget *parent)
{
    FileListAccessible::install();
    return parent;
}
} // namespace

FileListView::FileListView(FileListModel &model, QWidget *parent)
    : QListView(withAccessibleList(parent))
    , m_model(model)
    , m_delegate(new FileRowDelegate(this))
{
    setModel(&model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setAccessibleName(tr("Files"));

    m_spinnerTimer.setInterval(spinnerInterval);
    connect(&m_spinnerTimer, &QTimer::timeout, this, &FileListView::turnSpinners);
}

void FileListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The pointer's row, and none over empty space; from the keyboard's menu key, the current row.
    QModelIndex index;
    QPoint at;
    if (event->reason() == QContextMenuEvent::Mouse) {
        index = indexAt(event->pos());
        at = event->pos();
    } else {
        index = currentIndex();
        at = visualRect(index).center();
    }
    event->accept();
    if (index.isValid())
        Q_EMIT rowMenuRequested(index, viewport()->mapToGlobal(at));
}

bool FileListView::askForFailureDetails(const QModelIndex &index)
{
    const ConversionItem *item = FileListModel::item(index);
    if (!item || !item->status().is(ConversionStatus::failed))
        return false;
    Q_EMIT failureDetailsRequested(index);
    return true;
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && askForFailureDetails(indexAt(event->position().toPoint()))) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void FileListView::keyPressEvent(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (opens && event->modifiers() == Qt::NoModifier && askForFailureDetails(currentIndex())) {
        event->accept();
        return;
    }
    // Tabbing in makes the first row current without selecting it; the first arrow press then
    // selects that row instead of skipping it.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && event->modifiers() == Qt::NoModifier && !selectionModel()->hasSelection() && m_model.rowCount() > 0) {
        const QModelIndex current = currentIndex().isValid() ? currentIndex() : m_model.index(0);
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
        scrollTo(current);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void FileListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (roles.isEmpty() || roles.contains(FileListModel::StatusRole))
        wakeSpinners();
    // The list repaints its whole viewport for any change; one changed row needs only its own
    // rectangle (the rows have no editors). Assistive technologies still hear of every change.
    if (topLeft == bottomRight && topLeft.isValid() && !QAccessible::isActive()) {
        update(topLeft);
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}

void FileListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    wakeSpinners();
}

void FileListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    wakeSpinners();
}

void FileListView::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    // The reveal button is a button: the pointer says so.
    const QModelIndex index = indexAt(event->position().toPoint());
    const ConversionItem *item = FileListModel::item(index);
    const bool overButton =
        item && m_delegate->revealButtonRect(visualRect(index), *item, font()).contains(event->position().toPoint());
    viewport()->setCursor(overButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FileListView::paintEvent(QPaintEvent *event)
{
    // The list paints every row that meets the bounding box of the dirty region. Progress
    // reports dirty a few rows apart from each other; painting each piece on its own keeps
    // the rows between them untouched.
    const QRegion &dirty = event->region();
    if (dirty.rectCount() <= 1 || dirty.rectCount() > 64) {
        QListView::paintEvent(event);
        return;
    }
    for (const QRect &piece : dirty) {
        QPaintEvent pieceEvent(piece);
        QListView::paintEvent(&pieceEvent);
    }
}

void FileListView::wakeSpinners()
{
    if (!m_spinnerTimer.isActive())
        m_spinnerTimer.start();
}

void FileListView::turnSpinners()
{
    // Only the rows on screen are looked at; the timer stops when none of them is analysing.
    const QModelIndex first = indexAt(QPoint(0, 0));
    if (!first.isValid()) {
        m_spinnerTimer.stop();
        return;
    }
    m_spinnerStep = (m_spinnerStep + 1) % spinnerSteps;
    m_delegate->setSpinnerPhase(double(m_spinnerStep) / spinnerSteps);
    bool anySpinning = false;
    const int viewportHeight = viewport()->height();
    for (int row = first.row(); row < m_model.rowCount(); ++row) {
        const QRect rect = visualRect(m_model.index(row));
        if (rect.top() >= viewportHeight)
            break;
        const ConversionItem *item = m_model.itemAt(row);
        if (item && item->status().is(ConversionStatus::probing) && !m_model.toolsMissing()) {
            anySpinning = true;
            viewport()->update(m_delegate->badgeRect(rect, *item, font()));
        }
    }
    if (!anySpinning)
        m_spinnerTimer.stop();
}
