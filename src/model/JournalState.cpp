/*
 * Replays a journal into the parts and folders still open, and writes that state back as lines
 * that replay to the same. Each line is a JSON array of an event name, a path and what the event
 * adds. apply() ignores a line of any other shape, so the functions that make lines must agree
 * with it on names and number of elements.
 */
#include "model/JournalState.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kAdded = QStringLiteral("+");
const QString kRemoved = QStringLiteral("-");
const QString kComplete = QStringLiteral("complete");
const QString kPlaceholder = QStringLiteral("placeholder");
const QString kFolder = QStringLiteral("folder");
const QString kFolderDone = QStringLiteral("folder done");

QByteArray line(const QJsonArray &event)
{
    // The compact form keeps an event on one line, which readLine() relies on; a line break within
    // a path is escaped by JSON.
    return QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

JournalState JournalState::read(QIODevice &journal)
{
    JournalState state;
    while (!journal.atEnd())
        state.apply(journal.readLine());
    return state;
}

void JournalState::apply(const QByteArray &text)
{
    // A line cut short by a crash does not parse, gives an empty array and is ignored by the size
    // test.
    const QJsonArray event = QJsonDocument::fromJson(text).array();
    if (event.size() < 2 || !event.at(0).isString() || !event.at(1).isString())
        return;
    const QString kind = event.at(0).toString();
    const QString path = event.at(1).toString();
    if (kind == kAdded && event.size() == 2) {
        parts.insert(path, Part{});
    } else if (kind == kRemoved && event.size() == 2) {
        parts.remove(path);
    } else if (kind == kComplete && event.size() == 4 && event.at(2).isString()) {
        const std::optional<FileIdentity> identity = FileIdentity::fromJson(event.at(3));
        const auto part = parts.find(path);
        // Only a part that was added and not yet removed can be completed. A new commit starts
        // without a placeholder.
        if (identity && part != parts.end())
            part->commit = Commit{event.at(2).toString(), *identity, std::nullopt};
    } else if (kind == kPlaceholder && event.size() == 3) {
        const std::optional<FileIdentity> identity = FileIdentity::fromJson(event.at(2));
        const auto part = parts.find(path);
        if (identity && part != parts.end() && part->commit)
            part->commit->placeholder = identity;
    } else if (kind == kFolder && event.size() == 3) {
        if (const std::optional<FileIdentity> identity = FileIdentity::fromJson(event.at(2)))
            folders.insert(path, *identity);
    } else if (kind == kFolderDone && event.size() == 2) {
        folders.remove(path);
    }
}

QByteArray JournalState::lines() const
{
    QByteArray all;
    // The order within a part matters, as apply() ignores a completion before its addition and a
    // placeholder before its completion. A part added, completed and removed again leaves no line.
    for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
        all += added(part.key());
        if (const std::optional<Commit> &commit = part->commit) {
            all += complete(part.key(), commit->output, commit->part);
            if (commit->placeholder)
                all += placeholder(part.key(), *commit->placeholder);
        }
    }
    // The loop variable hides the function of the same name, hence the qualified call.
    for (auto folder = folders.cbegin(); folder != folders.cend(); ++folder)
        all += JournalState::folder(folder.key(), *folder);
    return all;
}

QByteArray JournalState::added(const QString &part)
{
    return line({kAdded, part});
}

QByteArray JournalState::removed(const QString &part)
{
    return line({kRemoved, part});
}

// The identity is that of the part, not of the output it is to become.
QByteArray JournalState::complete(const QString &part, const QString &output, const FileIdentity &identity)
{
    return line({kComplete, part, output, identity.toJson()});
}

QByteArray JournalState::placeholder(const QString &part, const FileIdentity &identity)
{
    return line({kPlaceholder, part, identity.toJson()});
}

QByteArray JournalState::folder(const QString &path, const FileIdentity &identity)
{
    return line({kFolder, path, identity.toJson()});
}

// Needs no identity, as apply() drops the folder by its path alone.
QByteArray JournalState::folderDone(const QString &path)
{
    return line({kFolderDone, path});
}
