#pragma once

#include "ScaleOutSupport.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

// The many-machines examples of the documentation, run as written on real engines over one
// library of 25 files with competing names; each run must give the tree one run gives.
class TestScaleOut : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_library;
    QStringList m_oneRun; // the files one run gives, relative to its destination

    // pelorin-cli on the PATH, and its data folder (where its journal of part files lives).
    QProcessEnvironment cliEnvironment(const QString &data) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(str("PATH"), QFileInfo(cliProgram()).path() + QLatin1Char(':') + env.value(str("PATH")));
        env.insert(str("XDG_DATA_HOME"), data);
        env.insert(str("XDG_CONFIG_HOME"), m_root.filePath(str("config")));
        return env;
    }

    // A folder of this case's own, open to every user as munged wants its socket's folders.
    QString caseFolder(const QString &name) const
    {
        const QString folder = m_root.filePath(name);
        QDir().mkpath(folder);
        QFile::setPermissions(m_root.path(), QFile::Permissions(0x7755));
        QFile::setPermissions(folder, QFile::Permissions(0x7755));
        return folder;
    }

    // The GNU parallel example with this machine's paths, and `logins` instead of the three nodes
    // when given.
    QString parallelExample(const QString &output, const QString &logins = {}) const
    {
        QString script = documentedBlock(str("parallel-example"));
        script.replace(str("LIBRARY=/mnt/media/library"), str("LIBRARY='%1'").arg(m_library));
        script.replace(str("OUTPUT=/mnt/media/converted"), str("OUTPUT='%1'").arg(output));
        if (!logins.isEmpty())
            script.replace(str("LOGINS=node1,node2,node3"), str("LOGINS=%1").arg(logins));
        return script;
    }

private Q_SLOTS:
    void initTestCase();
    // Slurm's array and the Kubernetes Job each name the shard count twice; both must agree,
    // and the Job must give each pod an index of its own.
    void documentedJobsNameTheirShardCount();
    // One shard dies mid-run under GNU parallel on this machine; the documented rerun of the
    // failed shards completes the tree: nothing converted twice, no part file left.
    void deadShardRecoveredUnderParallel();
    // A shard that died before the end of its batch copied no cover: its rerun, which finds
    // the music converted, copies what is missing.
    void rerunCopiesCompanionsOfSkippedFiles();
    // The Slurm array on a one-node cluster of the test's own; one task killed mid-run, then
    // the documented `sbatch --array=K` of it.
    void slurmArrayJob();
    // The GNU parallel example over SSH, one shard on each of three namespaces.
    void parallelOverSsh();
};
