/*
 * Makes a 32 MiB exFAT image, attaches it to a loop device and mounts it, all in the constructor;
 * the destructor undoes the mount and the attachment. When a step of that chain fails, a reason is
 * kept instead of a mount, so callers check isMounted() before using the folder and can report
 * skipReason() otherwise.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <unistd.h>

// An exFAT volume mounted through FUSE, as a desktop mounts a USB stick: no exclusive rename,
// no hard links, inode numbers that last only while a file is cached. The image is attached to a loop device, since the
// FUSE driver wants a block device when it runs as root.
class ExfatMount
{
public:
    ExfatMount(const QString &folder, const QString &image)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QStringList systemFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        // Searches PATH first, then the sbin folders, which PATH may lack; an empty result means
        // the tool was found in neither.
        const auto find = [&](const QString &name) {
            const QString found = QStandardPaths::findExecutable(name);
            return found.isEmpty() ? QStandardPaths::findExecutable(name, systemFolders) : found;
        };
        const QString mkfs = find(QStringLiteral("mkfs.exfat"));
        const QString fuseMount = find(QStringLiteral("mount.exfat-fuse"));
        const auto makeImage = [&] {
            // WriteOnly empties an existing image before the resize, and the file is closed on
            // return, before mkfs opens it.
            QFile file(image);
            return file.open(QIODevice::WriteOnly) && file.resize(32 * 1024 * 1024);
        };
        QString output;
        // The conditions do the work themselves: each runs only if those before it passed, so the
        // first failure sets the reason and ends the chain.
        if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            m_skipReason = QStringLiteral("mounting exFAT through FUSE needs root and /dev/fuse");
        } else if (mkfs.isEmpty() || fuseMount.isEmpty()) {
            m_skipReason =
                QStringLiteral("mkfs.exfat (exfatprogs) and mount.exfat-fuse (exfat-fuse) are not installed");
        } else if (!makeImage()) {
            m_skipReason = QStringLiteral("the exFAT image could not be made");
        } else if (!run(mkfs, {image}, &output)) {
            m_skipReason = QStringLiteral("mkfs.exfat failed: ") + output;
        } else if (!run(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), image},
                        &output)) {
            m_skipReason = QStringLiteral("no loop device for the exFAT image: ") + output;
        } else {
            // Kept before the mount is tried, so that the destructor detaches the device even when
            // mounting fails.
            m_loopDevice = output;
            if (run(fuseMount, {m_loopDevice, folder}, &output))
                m_mounted = true;
            else
                m_skipReason = QStringLiteral("mount.exfat-fuse failed: ") + output;
        }
    }
    ~ExfatMount()
    {
        // Unmounting comes first because the mounted volume still uses the loop device.
        if (m_mounted)
            run(QStringLiteral("umount"), {m_folder});
        if (!m_loopDevice.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("--detach"), m_loopDevice});
    }
    // A copy would unmount and detach the same volume a second time.
    ExfatMount(const ExfatMount &) = delete;
    ExfatMount &operator=(const ExfatMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }

private:
    // Runs a system tool; `output` receives what it printed, trimmed.
    static bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        // Error messages join the output, so they end up in the skip reason.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // A tool that cannot start, runs past 30 seconds, crashes or exits with a nonzero code
        // counts as failed.
        const bool ok =
            process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (output)
            *output = QString::fromLocal8Bit(process.readAll()).trimmed();
        return ok;
    }

    QString m_folder;
    QString m_loopDevice;
    QString m_skipReason;
    bool m_mounted = false;
};
