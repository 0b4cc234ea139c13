#pragma once

#include "model/OutputFileError.h"
#include "model/OutputNaming.h"
#include "settings/NamePattern.h"
#include "settings/OutputFormat.h"
#include "settings/OutputLocation.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <expected>
#include <optional>

class ConversionItem;
class PartFileJournal;
class Preferences;
struct ConversionSettings;
struct MediaTags;

// Where outputs go: the folder the preferences give for an item, a free name claimed there
// for as long as its conversion runs, and the finished file moved onto it without replacing
// anything.
class OutputDestination
{
public:
    // With a `journal`, the folders made for outputs and each final move are noted there, so a
    // start after a crash finishes a checked output and removes the folders left empty.
    explicit OutputDestination(const Preferences &preferences, PartFileJournal *journal = nullptr);
    // Its owner stopped every conversion first: the folders it made that hold nothing go.
    ~OutputDestination();
    OutputDestination(const OutputDestination &) = delete;
    OutputDestination &operator=(const OutputDestination &) = delete;

    // During a batch, outputs go where its settings say and are named by their pattern and
    // unsafe-characters switch, so a change to the preferences reaches only the next batch;
    // null: the preferences' own.
    void useBatchSettings(const ConversionSettings *settings);
    // The folder outputs go into when it is one of their own (not beside their sources): the
    // batch's, else the preferences'.
    std::optional<QUrl> customFolder() const;

    // Beside the source, or in the chosen folder, with the given folder's structure when asked.
    QUrl outputDirectory(const ConversionItem &item) const;
    QUrl outputDirectory(const QUrl &source, const std::optional<QUrl> &baseFolder) const;
    // The output's folder relative to the destination (absolute when outputs go beside their
    // sources) and the source's name without extension: the same for every file that would
    // compete for one output name, whatever the format.
    QString outputKey(const QUrl &source, const std::optional<QUrl> &baseFolder) const;
    // The output's folder (with the name pattern's folders) and its name without extension or
    // " (n)": the source's name, or what the name pattern makes of its tags.
    struct Name
    {
        QString folder;
        QString stem;
        bool patterned = false; // made by the pattern: cut to fit the file system with its extension
    };
    Name outputName(const ConversionItem &item) const;
    // The key of the item's output name, with the tags of its analysis: what shards are
    // chosen by once the name pattern uses tags.
    QString outputKey(const ConversionItem &item) const;
    // True when outputs go into a custom folder that recreates the given folders.
    bool mirrorsFolders(const ConversionItem &item) const;
    // True when `path` is claimed, or is an output of a source other than `source` (made or
    // counted as already converted in this model).
    bool heldByAnother(const QString &path, const QUrl &source) const;
    // Counts an existing output as `source`'s conversion: files that compete for one name take
    // the plain one and " (n)" ones in turn, so a run over a half-done destination tells which
    // existing file is whose.
    void holdFor(const QString &path, const QUrl &source) { m_sources.insert(path, source); }
    // A free output path for the item, its folder created. Not claimed yet.
    std::expected<QUrl, OutputFileError> makeOutputURL(const ConversionItem &item, OutputFormat format);

    void claim(const QString &outputPath) { m_naming.claim(outputPath); }
    void release(const QString &outputPath) { m_naming.release(outputPath); }
    // Output names claimed by conversions that have not ended.
    const QSet<QString> &claimed() const { return m_naming.claimed(); }

    // Moves a finished part file onto `outputPath`, or onto the next free name when something
    // took that one meanwhile; returns the path the output has now.
    std::expected<QString, OutputFileError> commit(const QUrl &source, const QString &partPath, QString outputPath);

    // Once nothing writes: removes the folders `makeOutputURL` created that hold nothing (after a
    // stop, a failure), the deepest first; never one that existed before, nor one that holds
    // anything.
    void removeEmptyCreatedFolders();

private:
    Name outputName(const QUrl &source, const std::optional<QUrl> &baseFolder, const MediaTags &tags) const;
    QString keyOf(const Name &name) const;

    struct Naming
    {
        NamePattern pattern;
        bool replacesUnsafeCharacters = false;
    };
    Naming naming() const;

    struct Place
    {
        OutputLocation location = OutputLocation::sourceFolder;
        std::optional<QUrl> folder;
        bool preservesFolders = true;
    };
    Place place() const;

    const Preferences &m_preferences;
    PartFileJournal *m_journal;
    OutputNaming m_naming;
    std::optional<Naming> m_batchNaming;
    std::optional<Place> m_batchPlace;
    // Each output this model made or counted as already converted, with its source.
    QHash<QString, QUrl> m_sources;
    // The name each output path handed out was made from, for the next free one at the end.
    QHash<QString, QString> m_stems;
    // Folders made for outputs, each once.
    QSet<QString> m_createdFolders;
};
