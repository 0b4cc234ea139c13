#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QStyle>

// Icons from the desktop's icon theme by freedesktop name, the symbolic variant first; when the
// theme has none of the names, the style's own standard icon.
namespace AppIcons {

QIcon themed(const QStringList &names, QStyle::StandardPixmap fallback);
// The icon at `size` in one colour: the theme's symbolic icons are drawn in a single tone, so
// they can take the text colour of where they are shown. Cached.
QPixmap tinted(const QIcon &icon, int size, qreal devicePixelRatio, const QColor &colour);

QIcon add();
QIcon remove();
QIcon clearConverted();
QIcon clearList();
QIcon video();
QIcon audio();
QIcon folder();
QIcon start();
QIcon stop();
QIcon pause();
QIcon reveal();
QIcon dropFiles();
QIcon update();

} // namespace AppIcons
