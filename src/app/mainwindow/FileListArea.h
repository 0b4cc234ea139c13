#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class AppModel;
class AppPanels;
class DropPlaceholder;
class FileListModel;
class FileListView;
class QMimeData;
class QStackedLayout;

// The middle of the window: the file list, or the placeholder while the list is empty, and the
// drop target for files and folders over both, highlighted while a drag hovers.
class FileListArea : public QWidget
{
    Q_OBJECT
public:
    static constexpr int highlightInset = 6;
    static constexpr int highlightWidth = 3;
    static constexpr int highlightRadius = 10;

    FileListArea(AppModel &model, AppPanels &panels, FileListModel &listModel, QWidget *parent = nullptr);

    FileListView *view() const { return m_view; }
    DropPlaceholder *placeholder() const { return m_placeholder; }
    bool isDropTargeted() const { return m_dropTargeted; }
    bool showsPlaceholder() const;

    // The local file URLs a drag carries, in the order it gives them; anything else is left out.
    static QList<QUrl> fileURLs(const QMimeData *mime);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static bool acceptAsCopy(QDropEvent *event);

    void setDropTargeted(bool targeted);
    void showListOrPlaceholder();

    AppModel &m_model;
    FileListModel &m_listModel;
    QStackedLayout *m_stack;
    FileListView *m_view;
    DropPlaceholder *m_placeholder;
    QWidget *m_highlight;
    bool m_dropTargeted = false;
};
