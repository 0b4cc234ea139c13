#pragma once

#include "platform/FileRevealer.h"

#include <QDBusConnection>

#include <functional>

// Reveals through the session's org.freedesktop.FileManager1 service (`ShowItems`); without one,
// or when it answers with an error, the containing folder is opened instead. Opening a folder is
// the GUI layer's job (the desktop's URL handler), handed in as `openUrl`.
class FileManagerRevealer final : public FileRevealer
{
public:
    explicit FileManagerRevealer(std::function<void(const QUrl &)> openUrl,
                                 QDBusConnection bus = QDBusConnection::sessionBus());

    void reveal(const QUrl &file) override;
    void openFolder(const QUrl &folder) override;

private:
    std::function<void(const QUrl &)> m_openUrl;
    QDBusConnection m_bus;
};
