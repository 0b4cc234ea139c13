#pragma once

#include <QIcon>
#include <QStringList>
#include <QStyle>

// Icons from the desktop's icon theme by freedesktop name, the symbolic variant first; when the
// theme has none of the names, the style's own standard icon.
namespace AppIcons {

QIcon themed(const QStringList &names, QStyle::StandardPixmap fallback);

QIcon add();
QIcon remove();
QIcon clearConverted();
QIcon clearList();
QIcon video();
QIcon audio();
QIcon folder();
QIcon start();
QIcon stop();
QIcon reveal();
QIcon dropFiles();
QIcon update();

} // namespace AppIcons
