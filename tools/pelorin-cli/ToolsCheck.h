#pragma once

#include "CommandLine.h"

#include <QString>

#include <optional>

class AppModel;

// Whether the ffmpeg and ffprobe a command needs are there.
namespace ToolsCheck {

// A --ffmpeg location must hold the tools: falling back to another ffmpeg would run one the user
// did not ask for.
std::optional<UsageError> customFolderProblem(const QString &customPath);
// False, said on standard error, when the model found no tools.
bool found(const AppModel &model);

} // namespace ToolsCheck
