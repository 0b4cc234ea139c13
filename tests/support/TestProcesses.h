#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QUuid>

#include <signal.h>

// Writes `content` to `path` (its folder made first) as a program only its owner may run and
// change; replaces what was there. False when it cannot be written.
inline bool writeExecutable(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A process with this id exists (a zombie counts until it is reaped).
inline bool isAlive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// A single-instance name of this test run's own, for PELORIN_INSTANCE_ID: the bus name and the
// abstract socket of a Pelorin the same user keeps open, or of another run, are never its.
inline QString uniqueInstanceId()
{
    return QStringLiteral("org.pelorin.Test.run") + QUuid::createUuid().toString(QUuid::Id128);
}
