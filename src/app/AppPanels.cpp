#include "AppPanels.h"

#include "AddFilesDialog.h"
#include "model/AppModel.h"

#include <QFileDialog>

AppPanels::Dialogs AppPanels::desktopDialogs(std::function<QWidget *()> parent)
{
    Dialogs panels;
    panels.chooseFiles = [parent] {
        AddFilesDialog dialog(parent());
        return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QList<QUrl>();
    };
    panels.chooseOutputFolder = [parent](const std::optional<QUrl> &startIn) -> std::optional<QUrl> {
        const QUrl chosen =
            QFileDialog::getExistingDirectoryUrl(parent(), tr("Choose the Output Folder"), startIn.value_or(QUrl()));
        return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
    };
    panels.chooseFFmpeg = [parent]() -> std::optional<QUrl> {
        const QUrl chosen =
            QFileDialog::getExistingDirectoryUrl(parent(), tr("Choose the Folder That Holds ffmpeg and ffprobe"));
        return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
    };
    return panels;
}

AppPanels::AppPanels(AppModel &model, Dialogs dialogs, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_dialogs(std::move(dialogs))
{}

void AppPanels::presentAddPanel()
{
    if (!m_dialogs.chooseFiles)
        return;
    const QList<QUrl> chosen = m_dialogs.chooseFiles();
    if (!chosen.isEmpty())
        m_model.add(chosen);
}

bool AppPanels::chooseOutputFolder()
{
    if (!m_dialogs.chooseOutputFolder)
        return false;
    Preferences &preferences = m_model.preferences();
    const std::optional<QUrl> chosen = m_dialogs.chooseOutputFolder(preferences.outputFolderURL());
    if (!chosen || chosen->isEmpty())
        return false;
    preferences.setOutputFolderPath(chosen->toLocalFile());
    return true;
}

void AppPanels::chooseFFmpegLocation()
{
    if (!m_dialogs.chooseFFmpeg)
        return;
    const std::optional<QUrl> chosen = m_dialogs.chooseFFmpeg();
    if (!chosen || chosen->isEmpty())
        return;
    m_model.preferences().setCustomFFmpegPath(chosen->toLocalFile());
    m_model.refreshTools();
}
