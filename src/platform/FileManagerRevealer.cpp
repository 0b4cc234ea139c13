#include "platform/FileManagerRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>

#include <utility>

FileManagerRevealer::FileManagerRevealer(std::function<void(const QUrl &)> openUrl)
    : m_openUrl(std::move(openUrl))
{
}

void FileManagerRevealer::reveal(const QUrl &file)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                               QStringLiteral("/org/freedesktop/FileManager1"),
                                               QStringLiteral("org.freedesktop.FileManager1"),
                                               QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, folder](QDBusPendingCallWatcher *finished) {
                         // No file manager on the bus (or one that refused): the folder is the next best thing.
                         if (finished->isError())
                             openFolder(folder);
                         finished->deleteLater();
                     });
}

void FileManagerRevealer::openFolder(const QUrl &folder)
{
    if (m_openUrl)
        m_openUrl(folder);
}
