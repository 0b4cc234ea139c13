#pragma once

#include <QStringList>

#include <memory>

// The calls made on a set of fake platform services, in order, as short texts ("badge 3",
// "sound Glass", "attention", "activity begin <reason>", "activity end"), so that tests can check
// what happened and in which order across services.
using PlatformCallLog = std::shared_ptr<QStringList>;
