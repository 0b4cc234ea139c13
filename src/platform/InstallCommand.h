#pragma once

#include <QString>

#include <optional>

// The command that installs ffmpeg with the distribution's own package manager.
namespace InstallCommand {

// Chosen from the ID and ID_LIKE fields of an os-release file's text: apt for Debian and
// Ubuntu, dnf for Fedora, pacman for Arch, zypper for openSUSE; absent for anything else.
std::optional<QString> ffmpegFromOsRelease(const QString &osRelease);

// The same for the running system (/etc/os-release, then /usr/lib/os-release).
std::optional<QString> ffmpegForThisSystem();

} // namespace InstallCommand
