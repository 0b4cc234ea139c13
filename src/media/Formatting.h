#pragma once

#include <QDir>
#include <QString>
#include <QUrl>

// Small display texts shared by several views.
namespace Formatting {

// Whole seconds, halves away from zero: "0:07", "59:59", "1:00:00", "24:00:00".
// A value that is not a number gives "--:--".
QString duration(double seconds);

// The URL's path with the home folder written as "~" ("~/Music/Converted", or "~" alone).
// Only a whole leading folder is replaced: /home/ann2 stays as it is beside /home/ann.
QString abbreviatedPath(const QUrl &url, const QString &homePath = QDir::homePath());

} // namespace Formatting
