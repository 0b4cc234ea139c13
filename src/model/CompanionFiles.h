#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class PartFileJournal;

// The files a player reads beside the music (cover images, lyrics, cue sheets), brought into
// the mirrored output folder of every source folder that gave at least one converted file.
// Each is copied once per batch and never over an existing file; a cue sheet is rewritten to
// name the converted files. A copy that fails is a note, never a failed conversion.
class CompanionFiles
{
    Q_DECLARE_TR_FUNCTIONS(CompanionFiles)

public:
    struct Copied
    {
        QString source;
        QString destination;
    };
    struct Outcome
    {
        QList<Copied> copied;
        QStringList notes; // one user-facing line per companion that could not be copied
    };

    explicit CompanionFiles(PartFileJournal &journal);

    // `cover.*`, `folder.*`, `front.*`, `albumart*.*` images, `*.lrc` and `*.cue`, in any case.
    static bool isCompanion(const QString &fileName);
    // The cue sheet with each FILE line that names a source in `renamed` (matched without
    // regard to case) pointing at its output instead; other FILE lines that name a file with
    // an extension get `fallbackExtension`, as that file's output would.
    static QByteArray rewriteCue(const QByteArray &cue, const QHash<QString, QString> &renamed,
                                 const QString &fallbackExtension);

    // A source was converted to `outputPath`.
    void noteConverted(const QString &sourcePath, const QString &outputPath);
    // Copies the companions of every folder noted since the last call, with the source's
    // dates when `keepDates`, and forgets the notes.
    Outcome copyNoted(bool keepDates);
    void clear() { m_folders.clear(); }

private:
    struct Folder
    {
        QString outputFolder;
        QString extension; // of the outputs, for cue lines naming files converted elsewhere
        QHash<QString, QString> renamed; // source file name, lower case -> output file name
        QStringList sources; // source file names as they are
    };

    void copyOne(const QString &source, const QString &destination, const QByteArray *contents, bool keepDates,
                 Outcome &outcome);

    PartFileJournal &m_journal;
    QHash<QString, Folder> m_folders; // by source folder
    QList<QString> m_order; // source folders in the order they were first noted
};
