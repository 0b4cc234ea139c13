/*
 * Picks the ffmpeg install command by reading os-release text field by field and matching the
 * distribution ids against a fixed table. The first id with a known command wins; an id without
 * one only passes the choice to the next.
 */
#include "platform/InstallCommand.h"

#include <QFile>
#include <QStringList>

namespace InstallCommand {

namespace {

// Returns the first matching line's value, or an empty string when the key is absent, which then
// matches no command.
QString fieldValue(const QString &osRelease, QStringView key)
{
    for (QStringView line : QStringView(osRelease).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // The character right after the key must be '=', so `ID` does not match the line
        // ID_LIKE=debian. The size check keeps that index in range.
        if (!line.startsWith(key) || line.size() <= key.size() || line[key.size()] != QLatin1Char('='))
            continue;
        QStringView value = line.mid(key.size() + 1);
        // Strips one matching pair of quotes; the size check keeps a lone quote from counting as
        // both ends.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.toString();
    }
    return {};
}

std::optional<QString> commandFor(const QString &id)
{
    if (id == u"debian" || id == u"ubuntu")
        return QStringLiteral("sudo apt install ffmpeg");
    if (id == u"fedora")
        return QStringLiteral("sudo dnf install ffmpeg");
    if (id == u"arch")
        return QStringLiteral("sudo pacman -S ffmpeg");
    if (id == u"opensuse" || id.startsWith(u"opensuse-") || id == u"suse")
        return QStringLiteral("sudo zypper install ffmpeg");
    return std::nullopt;
}

} // namespace

std::optional<QString> ffmpegFromOsRelease(const QString &osRelease)
{
    // The system itself first, then the families it says it is like, in the order it lists them.
    QStringList ids{fieldValue(osRelease, u"ID").toLower()};
    // With ID=linuxmint and ID_LIKE="ubuntu debian" the list is linuxmint, ubuntu, debian: the
    // first has no command, the second gives apt.
    ids += fieldValue(osRelease, u"ID_LIKE").toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &id : std::as_const(ids))
        if (auto command = commandFor(id))
            return command;
    return std::nullopt;
}

std::optional<QString> ffmpegForThisSystem()
{
    // The first file that opens decides, even when its text leads to no command.
    for (const QString &path : {QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return ffmpegFromOsRelease(QString::fromUtf8(file.readAll()));
    }
    return std::nullopt;
}

} // namespace InstallCommand
