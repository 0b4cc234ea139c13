/*
 * Answers from values fixed at construction, so repeated queries agree.
 */
#include "platform/fakes/FakeRunningBundle.h"

#include <utility>

FakeRunningBundle::FakeRunningBundle(std::optional<QString> path, QHash<QString, QString> info)
    : m_path(std::move(path))
    , m_info(std::move(info))
{}

std::optional<QString> FakeRunningBundle::path() const
{
    return m_path;
}

std::optional<QString> FakeRunningBundle::infoText(const QString &key) const
{
    const auto found = m_info.constFind(key);
    // A missing key gives nullopt; a key stored with empty text gives that empty text.
    if (found == m_info.cend())
        return std::nullopt;
    return *found;
}
