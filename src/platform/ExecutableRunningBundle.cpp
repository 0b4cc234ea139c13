/*
 * Works out the enclosing app folder once, at construction, and answers Info.plist lookups from a
 * cache filled by the first one; outside such a folder both queries give nothing.
 */
#include "platform/ExecutableRunningBundle.h"

#include "core/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

std::optional<QString> bundleOf(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return std::nullopt;
    // The `..` parts are resolved in the text alone: `/opt/Demo.app/Contents/MacOS/demo` gives
    // `/opt/Demo.app`.
    const QString bundle = QDir::cleanPath(QFileInfo(executablePath).absolutePath() + QStringLiteral("/../.."));
    if (!bundle.endsWith(QStringLiteral(".app")))
        return std::nullopt;
    return bundle;
}

} // namespace

ExecutableRunningBundle::ExecutableRunningBundle(const QString &executablePath)
    : m_path(bundleOf(executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : executablePath))
{}

std::optional<QString> ExecutableRunningBundle::path() const
{
    return m_path;
}

std::optional<QString> ExecutableRunningBundle::infoText(const QString &key) const
{
    if (!m_path)
        return std::nullopt;
    if (!m_info) {
        const auto values = PropertyList::readTextValues(*m_path + QStringLiteral("/Contents/Info.plist"));
        // A failed read is stored as an empty table, so the file is not tried again.
        m_info = values.value_or(QHash<QString, QString>{});
    }
    const auto found = m_info->constFind(key);
    if (found == m_info->cend())
        return std::nullopt;
    return *found;
}
