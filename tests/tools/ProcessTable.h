#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// The processes running now, read from /proc: enough to find a program a test started through
// other programs (GNU parallel, a Slurm daemon) and the children it has.
struct RunningProcess
{
    qint64 pid = 0;
    qint64 parent = 0;
    QList<QByteArray> arguments;
};

inline QList<RunningProcess> runningProcesses()
{
    QList<RunningProcess> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (after.size() < 2)
            continue;
        QByteArray arguments = cmdline.readAll();
        if (arguments.endsWith('\0'))
            arguments.chop(1);
        found << RunningProcess{pid, after.at(1).toLongLong(), arguments.split('\0')};
    }
    return found;
}
