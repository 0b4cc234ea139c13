// Where outputs go.
#include "AppModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

// Decides where an output goes, claims a free name there, and stores the folder and ffmpeg choices
// made in the panels. Outputs land beside their source unless a custom folder is both selected and
// set. With folder structure kept, the path below the parent of the given folder is rebuilt under
// the target: given /music/Albums, /music/Albums/Rock/a.flac goes to /out/Albums/Rock/.
// makeOutputURL creates that folder before it asks for a name in it.
QUrl AppModel::outputDirectory(const ConversionItem &item) const
{
    const QString sourceFolder = QFileInfo(item.url().toLocalFile()).path();
    const std::optional<QUrl> target = m_preferences->outputFolderURL();
    if (m_preferences->outputLocation() != OutputLocation::customFolder || !target)
        return QUrl::fromLocalFile(sourceFolder);
    if (!m_preferences->preserveFolderStructure() || !item.baseFolder())
        return *target;

    // The folder that contains the folder the user gave: the relative path then starts with
    // the given folder's own name.
    QString given = item.baseFolder()->toLocalFile();
    // QFileInfo takes the path of "/music/Albums/" to be "/music/Albums", which would lose the
    // folder's own name below. The size test keeps a lone "/" intact.
    while (given.size() > 1 && given.endsWith(QLatin1Char('/')))
        given.chop(1);
    const QString basePath = QDir::cleanPath(QFileInfo(given).path());
    const QString sourcePath = QDir::cleanPath(sourceFolder);
    if (!sourcePath.startsWith(basePath))
        return *target;
    QString relative = sourcePath.mid(basePath.size());
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    while (relative.endsWith(QLatin1Char('/')))
        relative.chop(1);
    if (relative.isEmpty())
        return *target;
    return QUrl::fromLocalFile(QDir(target->toLocalFile()).filePath(relative) + QLatin1Char('/'));
}

std::expected<QUrl, OutputFileError> AppModel::makeOutputURL(const ConversionItem &item, OutputFormat format)
{
    const QString folder = outputDirectory(item).toLocalFile();
    std::error_code error;
    // An existing folder makes this return false without setting an error, so the error code is
    // tested and not the result.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        return std::unexpected(OutputFileError::folderFailure(QString::fromLocal8Bit(error.message())));
    if (!QFileInfo(folder).isDir())
        return std::unexpected(OutputFileError::folderFailure({}));

    return QUrl::fromLocalFile(
        m_outputNaming.nextFreeName(folder, OutputNaming::baseName(item.url()), format.fileExtension()));
}

bool AppModel::chooseOutputFolder()
{
    if (!m_panels.chooseOutputFolder)
        return false;
    // A panel closed without a choice leaves the stored folder as it was.
    const std::optional<QUrl> chosen = m_panels.chooseOutputFolder(m_preferences->outputFolderURL());
    if (!chosen || chosen->isEmpty())
        return false;
    m_preferences->setOutputFolderPath(chosen->toLocalFile());
    return true;
}

void AppModel::chooseFFmpegLocation()
{
    if (!m_panels.chooseFFmpeg)
        return;
    const std::optional<QUrl> chosen = m_panels.chooseFFmpeg();
    if (!chosen || chosen->isEmpty())
        return;
    m_preferences->setCustomFFmpegPath(chosen->toLocalFile());
    // Must follow the line above: the search reads the custom path back from the preferences.
    refreshTools();
}
