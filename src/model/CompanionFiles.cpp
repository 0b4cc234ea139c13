#include "model/CompanionFiles.h"

#include "media/AlbumSplit.h"
#include "model/OutputFile.h"
#include "model/PartFileJournal.h"
#include "model/SourceDates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <expected>

namespace {

const QStringList kImageExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("bmp"),  QStringLiteral("webp")};

// The FILE line's name, its quotes and the rest of the line.
const QRegularExpression &fileLine()
{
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
    if (suffix == QLatin1String("lrc") || suffix == QLatin1String("cue"))
        return !info.completeBaseName().isEmpty();
    if (!kImageExtensions.contains(suffix))
        return false;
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

void CompanionFiles::noteConverted(const QString &sourcePath, const QString &outputPath)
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
    if (!folder->sources.contains(source.fileName()))
        folder->sources << source.fileName();
}

CompanionFiles::Outcome CompanionFiles::copyNoted(bool keepDates)
{
    Outcome outcome;
    for (const QString &sourceFolder : std::as_const(m_order)) {
        const Folder &folder = m_folders.value(sourceFolder);
        const QStringList names = QDir(sourceFolder).entryList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &name : names) {
            if (!isCompanion(name))
                continue;
            const QString source = QDir(sourceFolder).filePath(name);
            const QString destination = QDir(folder.outputFolder).filePath(name);
            if (QFileInfo(destination).exists() || QFileInfo(destination).isSymLink())
                continue;
            if (!name.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)) {
                copyOne(source, destination, nullptr, keepDates, outcome);
                continue;
            }
            QFile cue(source);
            if (!cue.open(QIODevice::ReadOnly)) {
                outcome.notes << tr("%1 was not copied: %2").arg(source, cue.errorString());
                continue;
            }
            const QByteArray contents = cue.readAll();
            // An album converted as its tracks: the sheet describes a file that was not written.
            if (AlbumSplit::splitsAny(contents, names, folder.sources))
                continue;
            const QByteArray rewritten = rewriteCue(contents, folder.renamed, folder.extension);
            copyOne(source, destination, &rewritten, keepDates, outcome);
        }
    }
    m_folders.clear();
    m_order.clear();
    return outcome;
}

namespace {

// Copies `source` into a new file at `target`. QFile::copy would write through a visible
// temporary name of its own (qt_temp.XXXXXX) beside the part file, which a kill leaves behind.
std::expected<void, QString> copyInto(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return std::unexpected(in.errorString());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return std::unexpected(out.errorString());
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(chunk.data(), chunk.size());
        if (got < 0)
            return std::unexpected(in.errorString());
        if (got == 0)
            break;
        if (out.write(chunk.constData(), got) != got)
            return std::unexpected(out.errorString());
    }
    if (!out.flush())
        return std::unexpected(out.errorString());
    return {};
}

} // namespace

// Written to a hidden part file first, then moved onto the name only while it is free, so no
// half-written companion and no file of the user's is ever left in its place.
void CompanionFiles::copyOne(const QString &source, const QString &destination, const QByteArray *contents,
                             bool keepDates, Outcome &outcome)
{
    const QString partPath =
        PartFileJournal::partPathFor(destination, QUuid::createUuid().toString(QUuid::Id128).left(12));
    m_journal.add(partPath);
    const auto failed = [&](const QString &reason) {
        // One that cannot be deleted stays in the journal, so a later start deletes it.
        if (QFile::remove(partPath) || !QFileInfo::exists(partPath))
            m_journal.remove(partPath);
        outcome.notes << tr("%1 was not copied: %2").arg(source, reason);
    };
    if (contents) {
        QFile part(partPath);
        if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly) || part.write(*contents) != contents->size()
            || !part.flush()) {
            const QString reason = part.errorString();
            part.close();
            return failed(reason);
        }
        part.close();
    } else if (const auto copied = copyInto(source, partPath); !copied) {
        return failed(copied.error());
    }
    if (keepDates)
        (void)SourceDates::copy(QFile::encodeName(source), QFile::encodeName(partPath));
    const auto moved = OutputFile::moveWithoutReplacing(partPath, destination, &m_journal);
    if (!moved) {
        // Another run, or another machine on the same share, was first: that copy stands.
        if (moved.error().is(OutputFileError::nameTaken)) {
            QFile::remove(partPath);
            m_journal.remove(partPath);
            return;
        }
        return failed(moved.error().errorDescription());
    }
    m_journal.remove(partPath);
    outcome.copied.append({source, destination});
}
