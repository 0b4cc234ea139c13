/*
 * Shows one of two pages by the row count of the list model and turns dropped local files into
 * calls of AppModel::add. A drop does not switch pages itself: the swap follows from the list
 * model's own row and reset signals. The enter, move and drop handlers pass through acceptAsCopy,
 * and setDropTargeted keeps the frame in step with the drag. The frame lies outside the stacked
 * layout, so its geometry and stacking are kept up by hand.
 */
#include "FileListArea.h"

#include "AppPanels.h"
#include "DropPlaceholder.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "model/AppModel.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QStackedLayout>

namespace {

// The accent-coloured frame drawn over the list while a drag hovers; it lets clicks through.
class DropHighlight : public QWidget
{
public:
    explicit DropHighlight(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the path moves in by half the pen's width: 6 + 1.5 =
        // 7.5 pixels puts the outer edge of the line exactly 6 from the border. The radius shrinks
        // likewise, 10 - 1.5 = 8.5, which leaves the outer edge rounded by 10.
        const double half = FileListArea::highlightWidth / 2.0;
        const QRectF frame =
            QRectF(rect()).adjusted(FileListArea::highlightInset + half, FileListArea::highlightInset + half,
                                    -FileListArea::highlightInset - half, -FileListArea::highlightInset - half);
        painter.setPen(QPen(palette().color(QPalette::Highlight), FileListArea::highlightWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, FileListArea::highlightRadius - half, FileListArea::highlightRadius - half);
    }
};

} // namespace

FileListArea::FileListArea(AppModel &model, AppPanels &panels, FileListModel &listModel, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_listModel(listModel)
    , m_stack(new QStackedLayout(this))
    , m_view(new FileListView(listModel, this))
    , m_placeholder(new DropPlaceholder(this))
    , m_highlight(new DropHighlight(this))
{
    // The list view refuses drops on itself and its viewport, so drags over the rows come up to
    // this widget.
    setAcceptDrops(true);
    // The first widget added becomes the current page, so for an empty list the call below finds
    // the placeholder already in place and returns early.
    m_stack->addWidget(m_placeholder);
    m_stack->addWidget(m_view);
    showListOrPlaceholder();

    connect(&listModel, &QAbstractItemModel::rowsInserted, this, &FileListArea::showListOrPlaceholder);
    connect(&listModel, &QAbstractItemModel::rowsRemoved, this, &FileListArea::showListOrPlaceholder);
    connect(&listModel, &QAbstractItemModel::modelReset, this, &FileListArea::showListOrPlaceholder);
    connect(m_placeholder, &DropPlaceholder::choose, &panels, &AppPanels::presentAddPanel);
}

bool FileListArea::showsPlaceholder() const
{
    return m_stack->currentWidget() == m_placeholder;
}

void FileListArea::showListOrPlaceholder()
{
    QWidget *wanted = m_listModel.rowCount() == 0 ? static_cast<QWidget *>(m_placeholder) : m_view;
    if (m_stack->currentWidget() == wanted)
        return;
    // Focus follows: the keyboard stays on the area's content as it swaps.
    const bool hadFocus = m_stack->currentWidget() && m_stack->currentWidget()->isAncestorOf(focusWidget());
    m_stack->setCurrentWidget(wanted);
    // When the list appears it takes the focus wherever that was, so the arrow keys work on the
    // new rows at once.
    if (hadFocus || wanted == m_view)
        wanted == m_view ? m_view->setFocus() : m_placeholder->setFocus();
    m_highlight->raise();
}

QList<QUrl> FileListArea::fileURLs(const QMimeData *mime)
{
    QList<QUrl> files;
    if (!mime || !mime->hasUrls())
        return files;
    const QList<QUrl> urls = mime->urls();
    for (const QUrl &url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url);
    return files;
}

void FileListArea::setDropTargeted(bool targeted)
{
    if (m_dropTargeted == targeted)
        return;
    m_dropTargeted = targeted;
    m_highlight->setGeometry(rect());
    m_highlight->raise();
    m_highlight->setVisible(targeted);
}

// Files dropped here are read, never taken: the source is told Copy (or Link), whatever it
// proposed, since a source told Move may delete its originals. False when it offers neither.
bool FileListArea::acceptAsCopy(QDropEvent *event)
{
    // Copy wins over Link: Move and Link offered together give Link, Move alone gives false and
    // leaves the event untouched. The action is set before a plain accept(), because
    // acceptProposedAction() would bring the source's proposal back.
    const Qt::DropActions offered = event->possibleActions();
    if (offered.testFlag(Qt::CopyAction))
        event->setDropAction(Qt::CopyAction);
    else if (offered.testFlag(Qt::LinkAction))
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}

void FileListArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag of links is taken; what is not a local file is let go at the drop.
    const QMimeData *mime = event->mimeData();
    // acceptAsCopy stands last because it accepts the event as it tests it; a drag without links
    // must not get that far.
    if (!mime || !mime->hasUrls() || !acceptAsCopy(event)) {
        event->ignore();
        return;
    }
    setDropTargeted(true);
}

void FileListArea::dragMoveEvent(QDragMoveEvent *event)
{
    // Each move is answered anew, so the choice of Copy or Link has to be repeated here. The links
    // were checked when the drag entered.
    if (!acceptAsCopy(event))
        event->ignore();
}

void FileListArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void FileListArea::dropEvent(QDropEvent *event)
{
    // A drop ends the drag without a leave event, so the frame is taken down here, ahead of both
    // ways out.
    setDropTargeted(false);
    if (!acceptAsCopy(event)) {
        event->ignore();
        return;
    }
    const QList<QUrl> files = fileURLs(event->mimeData());
    if (!files.isEmpty())
        m_model.add(files);
}

void FileListArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_highlight->setGeometry(rect());
}
