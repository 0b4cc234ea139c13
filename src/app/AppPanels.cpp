/*
 * Connects the file and folder dialogs to the model: each request runs a dialog function, checks
 * the answer, then writes it to the preferences or hands it to the model. The dialogs are held as
 * a set of replaceable functions, and desktopDialogs() builds the set that opens real windows. An
 * empty function is tolerated: its request then does nothing. A cancelled dialog leaves the
 * preferences as they were.
 */
#include "AppPanels.h"

#include "AddFilesDialog.h"
#include "model/AppModel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

// Both arguments are captured by value, so the returned functions stay usable after this call
// ends. The parent is asked for at each opening, not once here, so a dialog gets the window that
// is current at that moment.
AppPanels::Dialogs AppPanels::desktopDialogs(std::function<QWidget *()> parent, std::function<QString()> addStartFolder)
{
    Dialogs panels;
    panels.chooseFiles = [parent, addStartFolder] {
        AddFilesDialog dialog(parent(), addStartFolder ? addStartFolder() : QString());
        return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QList<QUrl>();
    };
    panels.chooseOutputFolder = [parent](const std::optional<QUrl> &startIn) -> std::optional<QUrl> {
        QFileDialog dialog(parent(), tr("Folder for the converted files"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, tr("Choose"));
        if (startIn)
            dialog.setDirectoryUrl(*startIn);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
            return std::nullopt;
        return dialog.selectedUrls().first();
    };
    // The executable itself, or its folder typed into the name field: both are taken.
    panels.chooseFFmpeg = [parent]() -> std::optional<QUrl> {
        QFileDialog dialog(parent(), tr("Select the ffmpeg executable or the folder containing ffmpeg and ffprobe"));
        // AnyFile does not require that the name exists, so the answer is unchecked here;
        // chooseFFmpegLocation() tests it before storing it.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setLabelText(QFileDialog::Accept, tr("Choose"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
            return std::nullopt;
        return dialog.selectedUrls().first();
    };
    panels.warn = [parent](const QString &title, const QString &text) { QMessageBox::warning(parent(), title, text); };
    return panels;
}

AppPanels::AppPanels(AppModel &model, Dialogs dialogs, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_dialogs(std::move(dialogs))
{}

// The path is cleaned before its parent is taken, because a trailing slash would make a folder
// count as its own parent: "/music/album/" becomes "/music/album", and "/music" is remembered.
// Only the first choice sets the folder.
void AppPanels::presentAddPanel()
{
    if (!m_dialogs.chooseFiles)
        return;
    const QList<QUrl> chosen = m_dialogs.chooseFiles();
    if (chosen.isEmpty())
        return;
    // A chosen folder's parent is the folder that was shown, like a chosen file's.
    if (chosen.first().isLocalFile())
        m_model.preferences().setLastAddFolder(QFileInfo(QDir::cleanPath(chosen.first().toLocalFile())).absolutePath());
    m_model.add(chosen);
}

// The remembered folder may have been deleted or unmounted since, so it is tested at each call;
// the music folder comes next, then home.
QString AppPanels::addStartFolder() const
{
    const QString last = m_model.preferences().lastAddFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return music;
    return QDir::homePath();
}

// Returns true only when a folder was stored, so a caller can tell a choice from a cancelled
// dialog.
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
    // The executable stands for the folder that holds it and ffprobe.
    QString folder = chosen->toLocalFile();
    // "/opt/tools/ffmpeg" becomes "/opt/tools", while a folder passes unchanged.
    if (QFileInfo(folder).isFile())
        folder = QFileInfo(folder).absolutePath();
    // Taking a folder without the tools would quietly fall back on other ones, or on none.
    if (!AppModel::holdsTools(folder)) {
        if (m_dialogs.warn)
            m_dialogs.warn(tr("No ffmpeg in This Folder"),
                           tr("%1 does not hold both ffmpeg and ffprobe. Choose the folder that holds them; until "
                              "then the tools in use stay.")
                               .arg(QDir::toNativeSeparators(chosen->toLocalFile())));
        return;
    }
    // Reached only with a folder that passed the check; the path is stored before the tools are
    // refreshed.
    m_model.preferences().setCustomFFmpegPath(folder);
    m_model.refreshTools();
}
