#include "platform/FileManagerRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>

#include <utility>

FileManagerRevealer::FileManagerRevealer(std::function<void(const QUrl &)> openUrl, QDBusConnection bus)
    : m_openUrl(std::move(openUrl))
    , m_bus(std::move(bus))
{}

void FileManagerRevealer::reveal(const QUrl &file)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    if (!m_bus.isConnected()) {
        openFolder(folder);
        return;
    }
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    // The answer may come after this revealer is gone: the fallback travels with the call.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [openUrl = m_openUrl, folder](QDBusPendingCallWatcher *finished) {
                         // No file manager on the bus (or one that refused): the folder is the next best thing.
                         if (finished->isError() && openUrl)
                             openUrl(folder);
                         finished->deleteLater();
                     });
}

void FileManagerRevealer::openFolder(const QUrl &folder)
{
    if (m_openUrl)
        m_openUrl(folder);
}
