/*
 * Looks icons up by name in the desktop's theme and recolours them for drawing. The named
 * functions pass their candidate names and a style icon to themed(), whose first call also settles
 * which theme and fallback theme the process uses. tinted() turns an icon into a pixmap of one
 * colour and keeps it in a cache for the life of the process. All of it needs a running
 * QApplication.
 */
#include "AppIcons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>

namespace AppIcons {

// The order of names outranks the symbolic form: both forms of one name are tried before the next
// name. For reveal() that is system-search-symbolic, system-search, edit-find-symbolic, edit-find,
// then the style's icon.
QIcon themed(const QStringList &names, QStyle::StandardPixmap fallback)
{
    // A bare X server or a desktop without a platform theme names no icon theme at all; the
    // symbolic icons then come from Adwaita (installed with the application), which also fills
    // in what the user's own theme lacks.
    static const bool themeChosen = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeChosen);
    for (const QString &name : names) {
        for (const QString &candidate : {name + QStringLiteral("-symbolic"), name}) {
            if (QIcon::hasThemeIcon(candidate))
                return QIcon::fromTheme(candidate);
        }
    }
    return QApplication::style()->standardIcon(fallback);
}

QPixmap tinted(const QIcon &icon, int size, qreal devicePixelRatio, const QColor &colour)
{
    static QHash<QString, QPixmap> cache;
    // Everything that changes the pixels is in the key, so a new size, screen scale or colour
    // makes its own entry. Entries are not removed.
    const QString key =
        QStringLiteral("%1 %2 %3 %4").arg(icon.cacheKey()).arg(size).arg(devicePixelRatio).arg(colour.rgba());
    auto cached = cache.find(key);
    if (cached != cache.end())
        return *cached;
    QPixmap pixmap = icon.pixmap(QSize(size, size), devicePixelRatio);
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha already in the pixmap and replaces its colour, so the fill below
    // colours the icon's shape and leaves the transparent parts clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), pixmap.size()), colour);
    painter.end();
    return *cache.insert(key, pixmap);
}

QIcon add()
{
    return themed({QStringLiteral("list-add")}, QStyle::SP_FileDialogNewFolder);
}
QIcon remove()
{
    return themed({QStringLiteral("list-remove")}, QStyle::SP_DialogDiscardButton);
}
QIcon clearConverted()
{
    return themed({QStringLiteral("edit-clear-all"), QStringLiteral("emblem-ok")}, QStyle::SP_DialogApplyButton);
}
QIcon clearList()
{
    return themed({QStringLiteral("user-trash")}, QStyle::SP_TrashIcon);
}
QIcon video()
{
    // Copies of one icon share its cache key, so handing out the same icon lets tinted() find the
    // pixmaps it made before.
    static const QIcon icon = themed({QStringLiteral("video-x-generic")}, QStyle::SP_MediaPlay);
    return icon;
}
QIcon audio()
{
    static const QIcon icon = themed({QStringLiteral("audio-x-generic")}, QStyle::SP_MediaVolume);
    return icon;
}
QIcon folder()
{
    return themed({QStringLiteral("folder")}, QStyle::SP_DirIcon);
}
QIcon start()
{
    return themed({QStringLiteral("media-playback-start")}, QStyle::SP_MediaPlay);
}
QIcon stop()
{
    return themed({QStringLiteral("media-playback-stop")}, QStyle::SP_MediaStop);
}
QIcon pause()
{
    return themed({QStringLiteral("media-playback-pause")}, QStyle::SP_MediaPause);
}
QIcon reveal()
{
    // Painted in every done row: looked up once.
    static const QIcon icon =
        themed({QStringLiteral("system-search"), QStringLiteral("edit-find")}, QStyle::SP_FileDialogContentsView);
    return icon;
}
QIcon dropFiles()
{
    return themed(
        {QStringLiteral("folder-drag-accept"), QStringLiteral("document-import"), QStringLiteral("folder-download")},
        QStyle::SP_DirOpenIcon);
}
QIcon update()
{
    return themed({QStringLiteral("software-update-available")}, QStyle::SP_ArrowDown);
}

} // namespace AppIcons
