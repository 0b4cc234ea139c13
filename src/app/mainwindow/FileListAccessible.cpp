/*
 * Gives assistive tools a tree for a painted list: the list, its rows and, in a converted row, a
 * button. The factory creates the list's interface; child() creates rows on demand and caches
 * their accessibility ids by file id, and each row creates its button the same way. Qt's registry
 * holds the interfaces, but the list deletes its rows and a row deletes its button. Rows and
 * buttons keep persistent indexes, so they follow their file when rows move and turn invalid when
 * it is removed. Actions go back through the view's selection model or the delegate's
 * revealRequested signal.
 */
#include "FileListAccessible.h"

#include "FileListModel.h"
#include "FileListView.h"
#include "FileRowDelegate.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWindow>

#include <mutex>

namespace {

// Null when there is no widget, and also while its top-level widget has no native window yet.
QWindow *windowOf(const QWidget *widget)
{
    const QWidget *top = widget ? widget->window() : nullptr;
    return top ? top->windowHandle() : nullptr;
}

// A painted row's button that shows its converted file in the file manager.
class RevealButtonAccessible
    : public QAccessibleInterface
    , public QAccessibleActionInterface
{
public:
    // The row is held as a plain pointer; that works because the row's destructor deletes this
    // button, so the button doesn't outlive it. The view can go first, hence the QPointer.
    RevealButtonAccessible(QAccessibleInterface *row, FileListView *view, const QPersistentModelIndex &index)
        : m_row(row)
        , m_view(view)
        , m_index(index)
    {}

    bool isValid() const override { return m_view && m_index.isValid(); }
    // There is no QObject behind a painted button, so Qt can know it only by its registered id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return windowOf(m_view); }
    QAccessibleInterface *parent() const override { return m_row; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return FileListAccessible::revealName();
        if (t == QAccessible::Description && isValid())
            return m_index.data(Qt::ToolTipRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const ConversionItem *item = isValid() ? FileListModel::item(m_index) : nullptr;
        if (!item)
            return {};
        // The delegate works out the button's place from the row's rectangle, the item and the
        // font, so the area reported here follows the delegate's own layout. The result is in
        // viewport coordinates, while accessibility rectangles are in screen coordinates.
        const QRect local = m_view->rowDelegate().revealButtonRect(m_view->visualRect(m_index), *item, m_view->font());
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Visibility is judged by the whole row, not by the button's own rectangle.
        state.invisible = !isValid() || !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        // Emits the delegate's signal on its behalf, just as the row's own reveal action does, so
        // both reach the same receivers.
        if (name == pressAction() && isValid())
            Q_EMIT m_view->rowDelegate().revealRequested(m_index);
    }

private:
    QAccessibleInterface *m_row;
    QPointer<FileListView> m_view;
    QPersistentModelIndex m_index;
};

// One row of the list, as it shows.
class FileRowAccessible
    : public QAccessibleInterface
    , public QAccessibleActionInterface
{
public:
    FileRowAccessible(FileListView *view, const QModelIndex &index)
        : m_view(view)
        , m_index(index)
    {}
    ~FileRowAccessible() override
    {
        // The button was registered by child(), and deleting it by id also removes it from Qt's
        // registry.
        if (m_button)
            QAccessible::deleteAccessibleInterface(m_button);
    }

    bool isValid() const override { return m_view && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return windowOf(m_view); }
    QAccessibleInterface *parent() const override
    {
        // Qt keeps one interface per object, so this yields the list's existing interface, and
        // indexOfChild() in the list can compare it with itself.
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index != 0 || !revealable())
            return nullptr;
        // Made on first request and then reused, so a client keeps meeting the same object. If the
        // row stops being revealable the button stays registered, but child(), childCount() and
        // indexOfChild() no longer report it.
        if (!m_button)
            m_button = QAccessible::registerAccessibleInterface(
                new RevealButtonAccessible(const_cast<FileRowAccessible *>(this), m_view.data(), m_index));
        return QAccessible::accessibleInterface(m_button);
    }
    int childCount() const override { return revealable() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_button && child == QAccessible::accessibleInterface(m_button) && revealable() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *button = child(0);
        return button && button->rect().contains(x, y) ? button : nullptr;
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return m_index.data(Qt::AccessibleTextRole).toString();
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = true;
        state.extSelectable = true;
        state.selected = m_view->selectionModel()->isSelected(m_index);
        // The current row counts as focused only while the view itself has the keyboard focus.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        state.invisible = !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        state.offscreen = state.invisible;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names{toggleAction()};
        // The action's name is already translated text, which is why localizedActionName() returns
        // it unchanged. doAction() compares against the same function, so the two must keep using
        // one source.
        if (revealable())
            names << FileListAccessible::revealName();
        return names;
    }
    QString localizedActionName(const QString &name) const override
    {
        return name == FileListAccessible::revealName() ? name : QAccessibleActionInterface::localizedActionName(name);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        // Toggle flips this row alone and leaves the rest of the selection as it is.
        if (name == toggleAction())
            m_view->selectionModel()->select(m_index, QItemSelectionModel::Toggle);
        else if (name == FileListAccessible::revealName() && revealable())
            Q_EMIT m_view->rowDelegate().revealRequested(m_index);
    }

    QModelIndex index() const { return m_index; }

private:
    bool revealable() const
    {
        // A reveal needs a finished conversion with a known output. An index that has gone invalid
        // gives no item and so counts as not revealable, which spares callers a check of their
        // own.
        const ConversionItem *item = isValid() ? FileListModel::item(m_index) : nullptr;
        return item && item->status().is(ConversionStatus::done) && item->outputURL();
    }

    QPointer<FileListView> m_view;
    QPersistentModelIndex m_index;
    // An id of 0 means that no button has been made yet. It is mutable because the const child()
    // fills it in.
    mutable QAccessible::Id m_button = 0;
};

// Qt tries the factories with the object's class name and then those of its base classes, so
// subclasses of FileListView are served too. Null lets Qt go on looking for other objects.
QAccessibleInterface *fileListFactory(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("FileListView"))
        if (auto *view = qobject_cast<FileListView *>(object))
            return new FileListAccessible(view);
    return nullptr;
}

} // namespace

FileListAccessible::FileListAccessible(FileListView *view)
    : QAccessibleWidget(view, QAccessible::List)
{}

FileListAccessible::~FileListAccessible()
{
    // Deleting a row's interface runs its destructor, which takes its button along.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

void FileListAccessible::install()
{
    // A second installation would be redundant, so the flag lets callers call this freely, from
    // more than one thread if need be.
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(fileListFactory); });
}

QString FileListAccessible::revealName()
{
    return tr("Show in File Manager");
}

FileListView *FileListAccessible::view() const
{
    // The cast holds because the constructor accepts nothing but a FileListView.
    return static_cast<FileListView *>(widget());
}

int FileListAccessible::childCount() const
{
    return view()->model()->rowCount();
}

// Goes from row number to file id, from there to the cached accessibility id, and from that to the
// interface. Keying by file rather than by number means that a file moving from row 5 to row 4 is
// still the same object to a screen reader. A number outside the list gives null.
QAccessibleInterface *FileListAccessible::child(int index) const
{
    const QModelIndex row = view()->model()->index(index, 0);
    if (!row.isValid())
        return nullptr;
    const QUuid id = row.data(FileListModel::IdRole).toUuid();
    if (const auto found = m_rows.constFind(id); found != m_rows.cend()) {
        QAccessibleInterface *cached = QAccessible::accessibleInterface(*found);
        // An entry can be stale: its interface may be gone from Qt's registry, or its index may
        // have died when the row was removed and the same file id was listed again later. Such an
        // entry is dropped and a new one made below.
        if (cached && cached->isValid())
            return cached;
        QAccessible::deleteAccessibleInterface(*found);
        m_rows.erase(found);
    }
    // Rows of files that left the list go once they outnumber the rows listed.
    if (m_rows.size() > 2 * childCount() + 64) {
        // With 10 rows listed, the sweep starts once more than 84 entries are cached. Only entries
        // whose interface is gone or invalid are removed, so objects already handed out for listed
        // rows survive.
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            QAccessibleInterface *kept = QAccessible::accessibleInterface(*it);
            if (kept && kept->isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(*it);
            it = m_rows.erase(it);
        }
    }
    const QAccessible::Id made = QAccessible::registerAccessibleInterface(new FileRowAccessible(view(), row));
    m_rows.insert(id, made);
    return QAccessible::accessibleInterface(made);
}

// The cast turns away interfaces that aren't rows, and the parent check turns away rows of another
// list; both give -1, as does a row whose file has left.
int FileListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *row = dynamic_cast<const FileRowAccessible *>(child);
    return row && row->isValid() && row->parent() == this ? row->index().row() : -1;
}

QAccessibleInterface *FileListAccessible::childAt(int x, int y) const
{
    // Screen coordinates are mapped to the viewport, not the view, because indexAt() expects
    // viewport coordinates. A hit on a button still returns the row, whose own childAt() then
    // finds the button.
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(local);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *FileListAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    // Without keyboard focus in the view there is no focused child, even if a current row is set;
    // this matches the focused flag in a row's state.
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

QAccessible::State FileListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Adds to the widget's own state that several rows can be selected, by toggling or by
    // extending, in line with what each row reports.
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}
