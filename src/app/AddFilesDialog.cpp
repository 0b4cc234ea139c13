#include "AddFilesDialog.h"

#include "model/AppModel.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

AddFilesDialog::AddFilesDialog(QWidget *parent, const QString &startFolder)
    : QFileDialog(parent, tr("Choose audio and video files or folders to convert"))
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, tr("Add"));
    const QString audio = AppModel::audioNamePatterns().join(QLatin1Char(' '));
    const QString video = AppModel::videoNamePatterns().join(QLatin1Char(' '));
    setNameFilters({tr("Audio and video files (%1)").arg(audio + QLatin1Char(' ') + video),
                    tr("Audio files (%1)").arg(audio), tr("Video files (%1)").arg(video), tr("All files (*)")});
    if (!startFolder.isEmpty())
        setDirectory(startFolder);
    // Names, sizes and dates in columns, the name taking what room there is.
    setViewMode(QFileDialog::Detail);
    if (auto *details = findChild<QTreeView *>(QStringLiteral("treeView"))) {
        details->header()->setStretchLastSection(false);
        details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    resize(860, 540);
    // The dialog renames its button "Open" whenever the name names a folder; here the button
    // always adds what is chosen, folders included, so it keeps saying so.
    if (auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        connect(nameField, &QLineEdit::textChanged, this, &AddFilesDialog::keepAddLabel);
    for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    &AddFilesDialog::keepAddLabel);
    }
}

void AddFilesDialog::keepAddLabel()
{
    if (auto *buttons = findChild<QDialogButtonBox *>()) {
        if (QPushButton *add = buttons->button(QDialogButtonBox::Open))
            add->setText(tr("Add"));
    }
}

void AddFilesDialog::accept()
{
    if (const QString folder = typedFolder(); !folder.isEmpty()) {
        setDirectory(folder);
        if (auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameField->clear();
        return;
    }
    m_chosen = selectedInViews();
    // Names typed into the file name field count too.
    if (m_chosen.isEmpty())
        m_chosen = selectedUrls();
    if (!m_chosen.isEmpty())
        QDialog::accept();
}

QList<QUrl> AddFilesDialog::selectedInViews() const
{
    QList<QUrl> chosen;
    const QList<QAbstractItemView *> views = findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : views) {
        if (!view->isVisible() || view->objectName() == u"sidebar" || !view->selectionModel())
            continue;
        // The list and the detail view share one selection: each file once.
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        for (const QModelIndex &row : rows) {
            const QUrl url = QUrl::fromLocalFile(row.data(QFileSystemModel::FilePathRole).toString());
            if (!chosen.contains(url))
                chosen.append(url);
        }
    }
    return chosen;
}

QString AddFilesDialog::typedFolder() const
{
    const auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameField || !nameField->hasFocus() || nameField->text().trimmed().isEmpty())
        return {};
    // The typing may also have selected the folder in the view; Enter in the field still opens it.
    const QList<QUrl> typed = selectedUrls();
    if (typed.size() != 1 || !typed.first().isLocalFile())
        return {};
    const QFileInfo folder(typed.first().toLocalFile());
    return folder.isDir() ? folder.absoluteFilePath() : QString();
}
