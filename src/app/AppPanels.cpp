#include "AppPanels.h"

#include "AddFilesDialog.h"

#include <QFileDialog>

AppModel::Panels desktopPanels(std::function<QWidget *()> parent)
{
    AppModel::Panels panels;
    panels.chooseFiles = [parent] {
        AddFilesDialog dialog(parent());
        return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QList<QUrl>();
    };
    panels.chooseOutputFolder = [parent](const std::optional<QUrl> &startIn) -> std::optional<QUrl> {
        const QUrl chosen = QFileDialog::getExistingDirectoryUrl(parent(), QObject::tr("Choose the Output Folder"),
                                                                 startIn.value_or(QUrl()));
        return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
    };
    panels.chooseFFmpeg = [parent]() -> std::optional<QUrl> {
        const QUrl chosen = QFileDialog::getExistingDirectoryUrl(
            parent(), QObject::tr("Choose the Folder That Holds ffmpeg and ffprobe"));
        return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
    };
    return panels;
}
