#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class CompanionCopy;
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
    // A copy still running is cancelled as by `cancelAndWait`, for up to 2 s.
    ~CompanionFiles();
    CompanionFiles(const CompanionFiles &) = delete;
    CompanionFiles &operator=(const CompanionFiles &) = delete;

    // `cover.*`, `folder.*`, `front.*`, `albumart*.*` images, `*.lrc` and `*.cue`, in any case.
    static bool isCompanion(const QString &fileName);
    // The cue sheet with each FILE line that names a source in `renamed` (matched without
    // regard to case) pointing at its output instead; other FILE lines that name a file with
    // an extension get `fallbackExtension`, as that file's output would.
    static QByteArray rewriteCue(const QByteArray &cue, const QHash<QString, QString> &renamed,
                                 const QString &fallbackExtension);

    // A source was converted to `outputPath`; `splitBy` is the cue sheet beside it that made the
    // source one track of an album file (empty otherwise).
    void noteConverted(const QString &sourcePath, const QString &outputPath, const QUrl &splitBy = {});
    bool hasNoted() const { return !m_order.isEmpty(); }
    // Copies the companions of every folder noted before the call, one after the other, with
    // the source's dates when `keepDates`, and forgets those notes. A cancel ends it early: the
    // outcome holds what was copied until then.
    QCoro::Task<Outcome> copyNoted(bool keepDates);
    bool isCopying() const { return m_copying > 0; }
    // The copy under way stops at its next chunk and its part file goes; nothing more is copied.
    void cancel();
    // For quitting, which never returns to the event loop: cancels, waits up to `deadline` for
    // the copy under way to end, and deletes its part file. One that could not be deleted, or
    // whose copy was still writing, stays in the journal for the next start.
    void cancelAndWait(QDeadlineTimer deadline);
    void clear();

private:
    struct Folder
    {
        QString outputFolder;
        QString extension; // of the outputs, for cue lines naming files converted elsewhere
        QHash<QString, QString> renamed; // source file name, lower case -> output file name
        // Cue sheets that split a converted album file into tracks: they describe a file that was
        // not written, so they are not copied.
        QSet<QString> splitSheets;
    };

    QCoro::Task<Outcome> copyOne(QString source, QString destination, std::optional<QByteArray> contents,
                                 bool keepDates);
    // Deletes the part file of the copy under way, forgotten by the journal once gone.
    void discardPart();

    PartFileJournal &m_journal;
    // Tells a copy resumed after this object went that it is gone.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    int m_copying = 0; // copyNoted calls under way
    bool m_cancelled = false;
    std::shared_ptr<CompanionCopy> m_current;
    QString m_currentPart;
    QHash<QString, Folder> m_folders; // by source folder
    QList<QString> m_order; // source folders in the order they were first noted
};
