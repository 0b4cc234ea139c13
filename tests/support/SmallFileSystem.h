#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

// A tmpfs of a few hundred kilobytes mounted on a new folder, for tests of a full disk; unmounted
// when it goes. Mounting needs root: `skipReason()` says why there is none otherwise.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString &folder, qint64 bytes)
        : m_folder(folder)
    {
        if (::geteuid() != 0) {
            m_skipReason = QStringLiteral("Mounting a small file system needs root");
            return;
        }
        QProcess mount;
        if (QDir().mkpath(folder)) {
            mount.start(QStringLiteral("mount"),
                        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), folder});
            m_mounted = mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        }
        if (!m_mounted)
            m_skipReason = QStringLiteral("Could not mount a small tmpfs");
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    const QString &skipReason() const { return m_skipReason; }

private:
    QString m_folder;
    QString m_skipReason;
    bool m_mounted = false;
};
