#pragma once

#include <QStringList>

// The commands of pelorin-publish. Exit status: 0 done (or verified), 1 failed (or did not
// verify), 2 the command line was not understood.
namespace PublishCommands {

enum ExitCode { success = 0, failed = 1, usageError = 2 };

int run(const QStringList &arguments);

} // namespace PublishCommands
