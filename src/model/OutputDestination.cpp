/*
 * Chooses the folder and name of each output, reserves a free name there and moves the finished
 * part file onto it. Naming rules and place come from the batch's snapshot while
 * useBatchSettings() has set one, and from the live preferences otherwise. outputName() serves
 * both makeOutputURL() and outputKey(), so a key follows the same rules as the path.
 * makeOutputURL() remembers the stem and the folders it made; commit() uses up the stem and
 * records which source took the path, and removeEmptyCreatedFolders() clears the folders left
 * empty, once nothing writes any more.
 */
#include "model/OutputDestination.h"

#include "media/RawPath.h"
#include "model/ConversionItem.h"
#include "model/FileIdentity.h"
#include "model/OutputFile.h"
#include "model/PartFileJournal.h"
#include "model/PatternedName.h"
#include "model/SourceDates.h"
#include "settings/ConversionSettings.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

#include <system_error>
#include <unistd.h>

OutputDestination::OutputDestination(const Preferences &preferences, PartFileJournal *journal)
    : m_preferences(preferences)
    , m_journal(journal)
{}

OutputDestination::~OutputDestination()
{
    // This may call the journal, which therefore has to outlive this object.
    removeEmptyCreatedFolders();
}

void OutputDestination::useBatchSettings(const ConversionSettings *settings)
{
    // Both go first, so a null `settings` returns to the live preferences.
    m_batchNaming.reset();
    m_batchPlace.reset();
    if (!settings)
        return;
    m_batchPlace = Place{settings->outputLocation, settings->outputFolder, settings->preserveFolderStructure};
    // The snapshot holds a pattern the preferences accepted; any other text names as the default.
    auto pattern = NamePattern::parse(settings->namePattern);
    if (!pattern)
        pattern = NamePattern::parse(NamePattern::defaultPattern());
    m_batchNaming = Naming{*pattern, settings->replacesUnsafeCharacters};
}

OutputDestination::Naming OutputDestination::naming() const
{
    if (m_batchNaming)
        return *m_batchNaming;
    return {m_preferences.outputNamePattern(), m_preferences.replacesUnsafeCharacters()};
}

OutputDestination::Place OutputDestination::place() const
{
    if (m_batchPlace)
        return *m_batchPlace;
    return {m_preferences.outputLocation(), m_preferences.outputFolderURL(), m_preferences.preserveFolderStructure()};
}

std::optional<QUrl> OutputDestination::customFolder() const
{
    const Place now = place();
    // A custom location with no folder set gives none too, and outputs then go beside their
    // sources.
    return now.location == OutputLocation::customFolder ? now.folder : std::nullopt;
}

QUrl OutputDestination::outputDirectory(const ConversionItem &item) const
{
    return outputDirectory(item.url(), item.baseFolder());
}

QUrl OutputDestination::outputDirectory(const QUrl &source, const std::optional<QUrl> &baseFolder) const
{
    const QString sourceFolder = QFileInfo(source.toLocalFile()).path();
    const Place now = place();
    const std::optional<QUrl> target = customFolder();
    if (!target)
        return QUrl::fromLocalFile(sourceFolder);
    if (!now.preservesFolders || !baseFolder)
        return *target;

    // The folder that contains the folder the user gave: the relative path then starts with
    // the given folder's own name.
    QString given = baseFolder->toLocalFile();
    // With a trailing slash QFileInfo::path() would return the given folder itself instead of its
    // parent, and its name would be missing from the output path.
    while (given.size() > 1 && given.endsWith(QLatin1Char('/')))
        given.chop(1);
    // Given /music/Jazz/ and a source in /music/Jazz/Live, the base is /music and the relative
    // path Jazz/Live, so a target of /out yields /out/Jazz/Live/.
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

OutputDestination::Name OutputDestination::outputName(const QUrl &source, const std::optional<QUrl> &baseFolder,
                                                      const MediaTags &tags) const
{
    const QString folder = outputDirectory(source, baseFolder).toLocalFile();
    const QString baseName = OutputNaming::baseName(source);
    const Naming naming = this->naming();
    const NamePattern &pattern = naming.pattern;
    if (pattern.isFileName())
        return {folder, baseName};
    const PatternedName::Rules rules{naming.replacesUnsafeCharacters, OutputNaming::nameLimit(folder)};
    QStringList names = PatternedName::components(pattern, tags, baseName, rules);
    if (names.isEmpty())
        return {folder, baseName};
    // The last component is the file's name and those before it are folders: “Album” and “01
    // Title” give the folder Album/ under the base and the stem “01 Title”.
    const QString stem = names.takeLast();
    // A pattern with folders lays out the destination itself: its folders take the place of the
    // added folders' structure.
    const QString base = pattern.components().size() > 1 ? outputDirectory(source, std::nullopt).toLocalFile() : folder;
    if (names.isEmpty())
        return {base, stem, true};
    return {QDir(base).filePath(names.join(QLatin1Char('/'))) + QLatin1Char('/'), stem, true};
}

OutputDestination::Name OutputDestination::outputName(const ConversionItem &item) const
{
    // Before the item is analysed its tags are empty, so a name built from tags can change once
    // the info arrives.
    return outputName(item.url(), item.baseFolder(), item.info() ? PatternedName::tagsOf(*item.info()) : MediaTags());
}

// The key is relative to the custom folder, so it survives a move of the destination: /out/Jazz/a
// under /out gives Jazz/a. Without a custom folder it holds the full path. It carries no
// extension, as that is added only in makeOutputURL().
QString OutputDestination::keyOf(const Name &name) const
{
    QString folder = QDir::cleanPath(name.folder);
    if (const std::optional<QUrl> target = customFolder()) {
        const QString root = QDir::cleanPath(target->toLocalFile());
        // relativeFilePath() would give "." for the root itself; the empty string makes the key /a
        // for a file directly in it.
        folder = folder == root ? QString() : QDir(root).relativeFilePath(folder);
    }
    return folder + QLatin1Char('/') + name.stem;
}

QString OutputDestination::outputKey(const QUrl &source, const std::optional<QUrl> &baseFolder) const
{
    return keyOf(outputName(source, baseFolder, MediaTags()));
}

QString OutputDestination::outputKey(const ConversionItem &item) const
{
    return keyOf(outputName(item));
}

bool OutputDestination::mirrorsFolders(const ConversionItem &item) const
{
    return customFolder() && place().preservesFolders && item.baseFolder();
}

bool OutputDestination::heldByAnother(const QString &path, const QUrl &source) const
{
    // A claimed name counts as another's whatever the source. Past that only the recorded owner
    // matters: a path recorded for /in/a.flac is held against /in/a.wav, but not against
    // /in/a.flac itself.
    if (m_naming.claimed().contains(path))
        return true;
    const auto owner = m_sources.constFind(path);
    return owner != m_sources.cend() && *owner != source;
}

std::expected<QUrl, OutputFileError> OutputDestination::makeOutputURL(const ConversionItem &item, OutputFormat format)
{
    const Name name = outputName(item);
    const QString &folder = name.folder;
    // The folders missing now are ours once made.
    QStringList missing;
    // Collected before anything is created, as afterwards nothing tells a new folder from an old
    // one. With only /out there, /out/Jazz/Live lists itself and /out/Jazz, then stops.
    for (QString at = QDir::cleanPath(folder); at.size() > 1 && !QFileInfo::exists(at); at = QFileInfo(at).path())
        missing << at;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    // The error is looked at only after this loop: a creation that failed halfway may still have
    // made some of the folders, and those have to be cleaned up as well. A path without an
    // identity was not made.
    for (const QString &made : std::as_const(missing)) {
        const std::optional<FileIdentity> identity = FileIdentity::at(made);
        if (!identity || !QFileInfo(made).isDir() || m_createdFolders.contains(made))
            continue;
        m_createdFolders.insert(made);
        if (m_journal)
            m_journal->addFolder(made, *identity);
    }
    // A file where the folder or one of its parents should be (the destination replaced by a
    // file mid-batch): "File exists" alone would not say which.
    if (error || !QFileInfo(folder).isDir()) {
        // Walks up from the folder to the nearest entry that exists and is no folder: if /out/Jazz
        // is a file, the message names /out/Jazz and not /out/Jazz/Live.
        for (QString at = QDir::cleanPath(folder); at.size() > 1; at = QFileInfo(at).path())
            if (const QFileInfo entry(at); entry.exists() && !entry.isDir())
                return std::unexpected(OutputFileError::folderFailure(
                    QCoreApplication::translate("OutputFileError", "%1 is not a folder").arg(at)));
    }
    if (error)
        return std::unexpected(OutputFileError::folderFailure(QString::fromLocal8Bit(error.message())));
    // Here no error was reported and no file stands in the way, yet the folder is not there, so
    // there is no system message to pass on.
    if (!QFileInfo(folder).isDir())
        return std::unexpected(OutputFileError::folderFailure({}));

    const QString path = m_naming.nextFreeName(folder, name.stem, format.fileExtension(), name.patterned);
    // commit() gets only paths and the source, from which a name built from tags cannot be made
    // again. Plain names are not stored, and that absence is how commit() tells the two apart.
    if (name.patterned)
        m_stems.insert(path, name.stem);
    return QUrl::fromLocalFile(path);
}

void OutputDestination::removeEmptyCreatedFolders()
{
    // A child's path is longer than its parent's, so sorting by length is enough to put it first.
    QStringList folders(m_createdFolders.cbegin(), m_createdFolders.cend());
    // The deepest first, so a parent is empty once its children went.
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : std::as_const(folders)) {
        ::rmdir(QFile::encodeName(folder).constData()); // fails on a folder that holds anything
        // Dropped from the journal whether or not rmdir succeeded, since a folder that stays is no
        // longer the run's to remove.
        if (m_journal)
            m_journal->removeFolder(folder);
    }
    // Called once nothing writes any more: a folder that holds something now holds outputs.
    m_createdFolders.clear();
}

std::expected<QString, OutputFileError> OutputDestination::commit(const QUrl &source, const QString &partPath,
                                                                  QString outputPath)
{
    // Taken from the first reservation, because `outputPath` changes in the loop while a retry
    // keeps the same folder and extension.
    const QFileInfo reserved(outputPath);
    // take() also forgets the entry, so a stem serves one commit. An empty result means a plain
    // name, rebuilt from the source.
    const QString stem = m_stems.take(outputPath);
    const bool patterned = !stem.isEmpty();
    const QString baseName = patterned ? stem : OutputNaming::baseName(source);
    for (;;) {
        const auto moved = OutputFile::moveWithoutReplacing(partPath, outputPath, m_journal);
        if (moved) {
            // Recorded under the path really taken, which may differ from the reserved one;
            // heldByAnother() reads it from here.
            m_sources.insert(outputPath, source);
            return outputPath;
        }
        // Only a taken name leads to another turn; any other error goes straight to the caller.
        if (!moved.error().is(OutputFileError::nameTaken))
            return std::unexpected(moved.error());
        // Someone created a file at the reserved name meanwhile: take the next free one.
        outputPath = m_naming.nextFreeName(reserved.path(), baseName, reserved.suffix(), patterned);
    }
}
