#include "model/CompanionFiles.h"

#include "model/CompanionCopy.h"
#include "model/OutputFile.h"
#include "model/PartFileJournal.h"
#include "model/SourceDates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <chrono>
#include <expected>
#include <utility>

namespace {

const QStringList kImageExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("webp")};

// The FILE line's name, its quotes and the rest of the line.
const QRegularExpression &fileLine()
{
    // Group 2 holds a quoted name and group 3 an unquoted one, which ends at the first space.
    // Group 4, the old file type, is matched but not carried over, because the type is worked out
    // again from the new name.
    static const QRegularExpression pattern(QStringLiteral(R"re(^(\s*FILE\s+)(?:"([^"]*)"|(\S+))(.*)$)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QString cueFileType(const QString &extension)
{
    const QString lower = extension.toLower();
    if (lower == QLatin1String("mp3"))
        return QStringLiteral("MP3");
    if (lower == QLatin1String("aiff") || lower == QLatin1String("aif"))
        return QStringLiteral("AIFF");
    // Every other extension, such as flac, is declared as WAVE.
    return QStringLiteral("WAVE");
}

} // namespace

CompanionFiles::CompanionFiles(PartFileJournal &journal)
    : m_journal(journal)
{}

bool CompanionFiles::isCompanion(const QString &fileName)
{
    const QString lower = fileName.toLower();
    const QFileInfo info(lower);
    const QString suffix = info.suffix();
    // A file called just ".cue" has an empty base name and is not a companion.
    if (suffix == QLatin1String("lrc") || suffix == QLatin1String("cue"))
        return !info.completeBaseName().isEmpty();
    if (!kImageExtensions.contains(suffix))
        return false;
    // The base name runs to the last dot, so "Cover.jpg" matches but "cover.old.jpg" does not.
    const QString stem = info.completeBaseName();
    return stem == QLatin1String("cover") || stem == QLatin1String("folder") || stem == QLatin1String("front")
        || stem.startsWith(QLatin1String("albumart"));
}

QByteArray CompanionFiles::rewriteCue(const QByteArray &cue, const QHash<QString, QString> &renamed,
                                      const QString &fallbackExtension)
{
    // Cue sheets come in many encodings: only FILE lines that read as UTF-8 are touched, and
    // every other byte stays as it was.
    QByteArray result;
    result.reserve(cue.size() + 64);
    qsizetype start = 0;
    // A byte-order mark (Windows editors write one) stays, and the line after it is read.
    static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    if (cue.startsWith(byteOrderMark)) {
        result += byteOrderMark;
        start = byteOrderMark.size();
    }
    while (start < cue.size()) {
        qsizetype end = cue.indexOf('\n', start);
        end = end < 0 ? cue.size() : end + 1;
        QByteArray line = cue.mid(start, end - start);
        start = end;
        QByteArray ending;
        while (line.endsWith('\n') || line.endsWith('\r')) {
            ending.prepend(line.back());
            line.chop(1);
        }
        const QString text = QString::fromUtf8(line);
        const QRegularExpressionMatch match = fileLine().match(text);
        if (!match.hasMatch() || text.toUtf8() != line) {
            result += line + ending;
            continue;
        }
        const QString name = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
        QString output = renamed.value(name.toLower());
        if (output.isEmpty()) {
            const QFileInfo named(name);
            if (named.suffix().isEmpty() || fallbackExtension.isEmpty()) {
                result += line + ending;
                continue;
            }
            output = named.path() == QLatin1String(".") ? named.completeBaseName()
                                                        : named.path() + QLatin1Char('/') + named.completeBaseName();
            output += QLatin1Char('.') + fallbackExtension;
        }
        const QString type = cueFileType(QFileInfo(output).suffix());
        result += (match.captured(1) + QLatin1Char('"') + output + QStringLiteral("\" ") + type).toUtf8() + ending;
    }
    return result;
}

void CompanionFiles::noteConverted(const QString &sourcePath, const QString &outputPath, const QUrl &splitBy)
{
    const QFileInfo source(sourcePath);
    const QFileInfo output(outputPath);
    const QString sourceFolder = QDir::cleanPath(source.path());
    const QString outputFolder = QDir::cleanPath(output.path());
    if (sourceFolder == outputFolder)
        return;
    auto folder = m_folders.find(sourceFolder);
    if (folder == m_folders.end()) {
        folder = m_folders.insert(sourceFolder, {outputFolder, output.suffix(), {}});
        m_order.append(sourceFolder);
    }
    folder->renamed.insert(source.fileName().toLower(), output.fileName());
    const QFileInfo sheet(splitBy.toLocalFile());
    if (splitBy.isLocalFile() && QDir::cleanPath(sheet.path()) == sourceFolder)
        folder->splitSheets.insert(sheet.fileName());
}

CompanionFiles::~CompanionFiles()
{
    cancelAndWait(QDeadlineTimer(std::chrono::seconds(2)));
}

void CompanionFiles::clear()
{
    m_folders.clear();
    m_order.clear();
}

void CompanionFiles::cancel()
{
    m_cancelled = true;
    if (m_current)
        m_current->cancel();
}

void CompanionFiles::cancelAndWait(QDeadlineTimer deadline)
{
    cancel();
    if (!m_current)
        return;
    if (m_current->waitForEnd(deadline)) {
        discardPart();
    } else {
        // Still writing: it may make its part file yet, which the journal then names for the
        // next start.
        QFile::remove(m_currentPart);
        m_currentPart.clear();
    }
    // The copy's own end, should the event loop run again, leaves everything to this.
    m_current.reset();
}

void CompanionFiles::discardPart()
{
    if (m_currentPart.isEmpty())
        return;
    // One that cannot be deleted stays in the journal, so a later start deletes it.
    if (QFile::remove(m_currentPart) || !QFileInfo::exists(m_currentPart))
        m_journal.remove(m_currentPart);
    m_currentPart.clear();
}

QCoro::Task<CompanionFiles::Outcome> CompanionFiles::copyNoted(bool keepDates)
{
    const std::weak_ptr<char> alive = m_alive;
    const QHash<QString, Folder> folders = std::exchange(m_folders, {});
    const QList<QString> order = std::exchange(m_order, {});
    m_cancelled = false;
    ++m_copying;
    Outcome outcome;
    for (const QString &sourceFolder : order) {
        if (m_cancelled)
            break;
        const Folder folder = folders.value(sourceFolder);
        const QStringList names = QDir(sourceFolder).entryList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &name : names) {
            if (m_cancelled)
                break;
            if (!isCompanion(name))
                continue;
            const QString source = QDir(sourceFolder).filePath(name);
            const QString destination = QDir(folder.outputFolder).filePath(name);
            if (QFileInfo(destination).exists() || QFileInfo(destination).isSymLink())
                continue;
            // An album converted as its tracks: the sheet describes a file that was not written.
            if (folder.splitSheets.contains(name))
                continue;
            std::optional<QByteArray> rewritten;
            if (name.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)) {
                QFile cue(source);
                if (!cue.open(QIODevice::ReadOnly)) {
                    outcome.notes << tr("%1 was not copied: %2").arg(source, cue.errorString());
                    continue;
                }
                const QByteArray contents = cue.readAll();
                rewritten = rewriteCue(contents, folder.renamed, folder.extension);
            }
            QCoro::Task<Outcome> copying = copyOne(source, destination, std::move(rewritten), keepDates);
            const Outcome one = co_await copying;
            if (alive.expired())
                co_return outcome;
            outcome.copied += one.copied;
            outcome.notes += one.notes;
        }
    }
    --m_copying;
    co_return outcome;
}

// Written to a hidden part file first, then moved onto the name only while it is free, so no
// half-written companion and no file of the user's is ever left in its place. QFile::copy would
// write through a visible temporary name of its own (qt_temp.XXXXXX), which a kill leaves behind.
QCoro::Task<CompanionFiles::Outcome> CompanionFiles::copyOne(QString source, QString destination,
                                                             std::optional<QByteArray> contents, bool keepDates)
{
    const std::weak_ptr<char> alive = m_alive;
    const QString partPath =
        PartFileJournal::partPathFor(destination, QUuid::createUuid().toString(QUuid::Id128).left(12));
    m_journal.add(partPath);
    const auto copy = std::make_shared<CompanionCopy>(source, partPath, std::move(contents));
    m_current = copy;
    m_currentPart = partPath;
    QCoro::Task<std::expected<CompanionCopy::Ended, QString>> copying = copy->run();
    const std::expected<CompanionCopy::Ended, QString> copied = co_await copying;
    Outcome outcome;
    // Gone, or the wait at quitting has dealt with the part file.
    if (alive.expired() || m_current != copy)
        co_return outcome;
    m_current.reset();
    if (!copied) {
        discardPart();
        outcome.notes << tr("%1 was not copied: %2").arg(source, copied.error());
        co_return outcome;
    }
    if (*copied == CompanionCopy::Ended::cancelled) {
        discardPart();
        co_return outcome;
    }
    if (keepDates)
        (void)SourceDates::copy(QFile::encodeName(source), QFile::encodeName(partPath));
    const auto moved = OutputFile::moveWithoutReplacing(partPath, destination, &m_journal);
    if (!moved) {
        discardPart();
        // Another run, or another machine on the same share, was first: that copy stands.
        if (!moved.error().is(OutputFileError::nameTaken))
            outcome.notes << tr("%1 was not copied: %2").arg(source, moved.error().errorDescription());
        co_return outcome;
    }
    m_journal.remove(partPath);
    m_currentPart.clear();
    outcome.copied.append({source, destination});
    co_return outcome;
}
