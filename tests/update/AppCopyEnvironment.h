#pragma once

#include "platform/ExecutableRunningBundle.h"
#include "platform/fakes/FakeWakeNotifier.h"
#include "update/SystemUpdateClock.h"
#include "update/UpdaterEnvironment.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <memory>

// The surroundings of an updater in a copy of Pelorin whose app folder is `running`: it stages
// under `staging`, asks `server`, waits for no wake-up and relaunches once this process has ended.
// The update tests, their helper programs and the update benchmark start their updaters so.
inline UpdaterEnvironment appCopyEnvironment(const QString &running, const QString &staging, const QUrl &server)
{
    return {
        .bundle = std::make_shared<ExecutableRunningBundle>(running + QStringLiteral("/Contents/MacOS/Pelorin")),
        .wake = std::make_shared<FakeWakeNotifier>(),
        .clock = std::make_shared<SystemUpdateClock>(),
        .stagingRoot = staging,
        .defaultServer = server,
        .processId = QCoreApplication::applicationPid(),
    };
}
