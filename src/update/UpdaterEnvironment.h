#pragma once

#include "platform/RunningBundle.h"
#include "platform/WakeNotifier.h"
#include "update/UpdateClock.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

// Everything the updater takes from its surroundings, so that tests can hand in their own.
struct UpdaterEnvironment
{
    std::shared_ptr<RunningBundle> bundle;
    std::shared_ptr<WakeNotifier> wake;
    std::shared_ptr<UpdateClock> clock;
    // Staging root, deleted at every start: "Pelorin/Update" in the per-user data folder.
    QString stagingRoot;
    // The update server used when PELORIN_SERVER names none.
    QUrl defaultServer;
    // The process the relaunch waits for.
    qint64 processId = 0;
    // Asks the application to quit through its normal path, after an installed update.
    std::function<void()> requestQuit;
    // The manifest request fails when it has not ended this long after it began, however
    // steadily the server drips its answer.
    std::chrono::milliseconds manifestDeadline{30000};
    // The archive download fails when less than `minimumDownloadSpeed` bytes a second arrive,
    // on average, over any stretch of `downloadSpeedWindow`.
    std::chrono::milliseconds downloadSpeedWindow{60000};
    qint64 minimumDownloadSpeed = 4000;

    // The running desktop session: the executable's app folder, logind, the system clock,
    // ~/.local/share/Pelorin/Update, the built-in server, this process, QCoreApplication::quit.
    static UpdaterEnvironment desktop();
};
