#pragma once

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QUuid>

class FileListView;

// What a screen reader finds in the file list: a list whose items are the rows, each named by
// what it shows (`Qt::AccessibleTextRole`), and inside a converted row its "Show in File
// Manager" button, which a row also offers as an action. The rows are painted, not widgets, so
// the list tells of them itself. Rows are looked up by their file, so a row keeps its object
// while others come and go.
class FileListAccessible : public QAccessibleWidget
{
    Q_DECLARE_TR_FUNCTIONS(FileListAccessible)
public:
    explicit FileListAccessible(FileListView *view);
    ~FileListAccessible() override;

    // Makes the file lists speak through this interface; once per process.
    static void install();

    // The name of the row's button and action.
    static QString revealName();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessible::State state() const override;

private:
    FileListView *view() const;

    mutable QHash<QUuid, QAccessible::Id> m_rows;
};
