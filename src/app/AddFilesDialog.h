#pragma once

#include <QFileDialog>
#include <QList>
#include <QUrl>

// The Add panel: a file dialog in which files and folders can be chosen together. "Add" takes
// whatever is selected in the view, folders included, instead of entering a selected folder; a
// folder typed into the name field and confirmed with Enter is opened, as in any file dialog,
// so that typing a path never adds a whole library by accident. It shows audio and video files
// (or only one kind, or all files), in a detail view whose name column takes the room.
class AddFilesDialog : public QFileDialog
{
    Q_OBJECT
public:
    // Opens in `startFolder` when it is given.
    explicit AddFilesDialog(QWidget *parent = nullptr, const QString &startFolder = {});

    QList<QUrl> chosen() const { return m_chosen; }

    void accept() override;

private:
    void keepAddLabel();
    QList<QUrl> selectedInViews() const;
    // The folder the name field names when Enter was pressed in it, or an empty text.
    QString typedFolder() const;

    QList<QUrl> m_chosen;
};
