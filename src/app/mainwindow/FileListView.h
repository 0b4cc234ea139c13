#pragma once

#include <QListView>
#include <QTimer>

class FileRowDelegate;
class FileListModel;

// The file list: uniform rows painted by FileRowDelegate, multiple selection, and the spinner of
// rows still being analysed kept turning (only rows on screen are repainted for it).
class FileListView : public QListView
{
    Q_OBJECT
public:
    explicit FileListView(FileListModel &model, QWidget *parent = nullptr);

    FileRowDelegate &rowDelegate() const { return *m_delegate; }

Q_SIGNALS:
    // The row menu is wanted for `index`, at `globalPosition`.
    void rowMenuRequested(const QModelIndex &index, const QPoint &globalPosition);
    // The details of the failed row at `index` are wanted: a click on its warning sign, a
    // double-click, Enter or Space.
    void failureDetailsRequested(const QModelIndex &index);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool askForFailureDetails(const QModelIndex &index);
    void turnSpinners();
    void wakeSpinners();

    FileListModel &m_model;
    FileRowDelegate *m_delegate;
    QTimer m_spinnerTimer;
    int m_spinnerStep = 0;
};
