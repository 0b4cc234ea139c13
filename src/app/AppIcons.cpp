#include "AppIcons.h"

#include <QApplication>

namespace AppIcons {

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

QIcon add() { return themed({QStringLiteral("list-add")}, QStyle::SP_FileDialogNewFolder); }
QIcon remove() { return themed({QStringLiteral("list-remove")}, QStyle::SP_DialogDiscardButton); }
QIcon clearConverted()
{
    return themed({QStringLiteral("edit-clear-all"), QStringLiteral("emblem-ok")}, QStyle::SP_DialogApplyButton);
}
QIcon clearList() { return themed({QStringLiteral("user-trash")}, QStyle::SP_TrashIcon); }
QIcon video() { return themed({QStringLiteral("video-x-generic")}, QStyle::SP_MediaPlay); }
QIcon audio() { return themed({QStringLiteral("audio-x-generic")}, QStyle::SP_MediaVolume); }
QIcon folder() { return themed({QStringLiteral("folder")}, QStyle::SP_DirIcon); }
QIcon start() { return themed({QStringLiteral("media-playback-start")}, QStyle::SP_MediaPlay); }
QIcon stop() { return themed({QStringLiteral("media-playback-stop")}, QStyle::SP_MediaStop); }
QIcon reveal()
{
    // Painted in every done row: looked up once.
    static const QIcon icon =
        themed({QStringLiteral("system-search"), QStringLiteral("edit-find")}, QStyle::SP_FileDialogContentsView);
    return icon;
}
QIcon dropFiles()
{
    return themed({QStringLiteral("folder-drag-accept"), QStringLiteral("document-import"),
                   QStringLiteral("folder-download")},
                  QStyle::SP_DirOpenIcon);
}
QIcon update()
{
    return themed({QStringLiteral("software-update-available")}, QStyle::SP_ArrowDown);
}

} // namespace AppIcons
