#pragma once

#include <QByteArrayList>

// The commands of pelorin-publish. Exit status: 0 done (or verified), 1 failed (or did not
// verify), 2 the command line was not understood.
namespace PublishCommands {

enum ExitCode { success = 0, failed = 1, usageError = 2 };

// The program's arguments as the system gave them, the program name first.
int run(const QByteArrayList &arguments);

} // namespace PublishCommands
