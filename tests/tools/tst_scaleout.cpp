// The many-machines examples of the documentation: the shard counts the job files name, and GNU
// parallel on this machine with one shard killed mid-run and then its documented recovery. The
// Slurm and SSH cases are in tst_scaleout_slurm.cpp and tst_scaleout_ssh.cpp.
#include "tst_scaleout.h"

#include "MediaFixtures.h"
#include "TestFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

// Builds one library of 25 short audio files, converts it once without shards, and then holds the
// documentation's job examples to that result. The first slot fills m_library and m_oneRun, which
// the later cases read, so it has to succeed before any of them means something. One case only
// parses the Slurm and Kubernetes examples and compares their numbers. The others run real
// conversions, break the result by killing a shard or deleting outputs, rerun, and compare the
// whole list of files with that of an undisturbed run.
void TestScaleOut::initTestCase()
{
    QVERIFY2(QFileInfo(cliProgram()).isExecutable(), qPrintable(cliProgram()));
    MediaFixtures fixtures(m_root.filePath(str("fixtures")));
    // Long enough that a conversion is caught with its part file on disk.
    const QString wav = fixtures.toneWav(str("tone.wav"), 3);
    const QString flac = fixtures.make(str("tone.flac"),
                                       strings({"-f", "lavfi", "-i", "sine=frequency=330:duration=3", "-c:a", "flac"}));
    QVERIFY(!wav.isEmpty() && !flac.isEmpty());
    // 25 files; a/t1.flac and a/t1.wav, b/t1.flac and b/t1.wav compete for one name each.
    m_library = m_root.filePath(str("lib"));
    QStringList names = strings({"a/t1.flac", "a/t1.wav", "a/t2.wav", "b/t1.wav", "b/t1.flac", "b/t3.flac"});
    for (int i = 1; i <= 7; ++i)
        names << str("c d/track %1.wav").arg(i);
    for (int i = 1; i <= 8; ++i)
        names << str("e/f/deep %1.flac").arg(i);
    for (int i = 1; i <= 4; ++i)
        names << str("top %1.wav").arg(i);
    for (const QString &name : names) {
        // QFile::copy creates no folders, so each file's parent has to exist first.
        QVERIFY(QDir().mkpath(QFileInfo(m_library + QLatin1Char('/') + name).path()));
        QVERIFY(QFile::copy(name.endsWith(QLatin1String(".flac")) ? flac : wav, m_library + QLatin1Char('/') + name));
    }
    const QString one = m_root.filePath(str("one"));
    const Outcome outcome =
        run({cliProgram(), str("convert"), str("-f"), str("mp3"), str("-q"), str("-o"), one, m_library},
            cliEnvironment(m_root.filePath(str("data"))), m_root.path());
    QCOMPARE(outcome.exitCode, 0);
    m_oneRun = filesUnder(one);
    QCOMPARE(m_oneRun.size(), 25);
    // Both t1 files of a folder want t1.mp3, so one of them becomes "t1 (1).mp3". The sharded runs
    // are compared with these names, and so must settle the clash the same way.
    QVERIFY(m_oneRun.contains(str("lib/a/t1 (1).mp3")) && m_oneRun.contains(str("lib/b/t1 (1).mp3")));
}

void TestScaleOut::documentedJobsNameTheirShardCount()
{
    const QString slurm = documentedBlock(str("slurm-example"));
    // The pattern insists on an array that starts at 1, because the task number goes into --shard
    // unchanged: with --array=1-8, task 8 asks for shard 8/8.
    const QRegularExpressionMatch array = QRegularExpression(str("#SBATCH --array=1-(\\d+)\\n")).match(slurm);
    const QRegularExpressionMatch shards =
        QRegularExpression(str("--shard \"\\$\\{SLURM_ARRAY_TASK_ID\\}/(\\d+)\"")).match(slurm);
    QVERIFY2(array.hasMatch() && shards.hasMatch(), qPrintable(slurm));
    QCOMPARE(shards.captured(1), array.captured(1));

    const QString yaml = documentedBlock(str("kubernetes-example"));
    QVERIFY(!yaml.isEmpty());
    QProcess python;
    python.start(str("/usr/bin/python3"),
                 {str("-c"), str("import json, sys, yaml; json.dump(yaml.safe_load(sys.stdin), sys.stdout)")});
    python.write(yaml.toUtf8());
    // The Python line reads its input to the end, so it would wait forever if the channel stayed
    // open.
    python.closeWriteChannel();
    const Outcome parsed = collect(python);
    QVERIFY2(parsed.exitCode == 0, parsed.err.constData()); // valid YAML (python3-yaml, from scripts/bootstrap)
    const QJsonObject job = QJsonDocument::fromJson(parsed.out).object();
    QCOMPARE(job.value(str("kind")).toString(), str("Job"));
    const QJsonObject jobBody = job.value(str("spec")).toObject();
    QCOMPARE(jobBody.value(str("completionMode")).toString(), str("Indexed"));
    // Turning the pod template back into text lets the search find the command wherever it sits in
    // the template. In JSON text the command's own quotes carry a backslash, which is why the
    // pattern below expects one before each quote.
    const QString command =
        QString::fromUtf8(QJsonDocument(jobBody.value(str("template")).toObject()).toJson(QJsonDocument::Compact));
    const QRegularExpressionMatch count =
        QRegularExpression(str("--shard \\\\\"\\$\\(\\(JOB_COMPLETION_INDEX \\+ 1\\)\\)/(\\d+)\\\\\"")).match(command);
    QVERIFY2(count.hasMatch(), qPrintable(command));
    // Kubernetes counts completion indexes from 0, and the command adds 1: 8 completions give
    // indexes 0 to 7 and so shards 1/8 to 8/8. A missing or quoted completions value reads as 0
    // here and does not match a real count.
    QCOMPARE(jobBody.value(str("completions")).toInt(), count.captured(1).toInt());
    QVERIFY(jobBody.value(str("parallelism")).toInt() <= jobBody.value(str("completions")).toInt());
}

void TestScaleOut::deadShardRecoveredUnderParallel()
{
    QVERIFY2(missingProgram({str("parallel")}).isEmpty(), "GNU parallel is installed by scripts/bootstrap");
    const QString base = caseFolder(str("parallel"));
    const QString shared = base + str("/shared");
    QProcessEnvironment env = cliEnvironment(base + str("/data"));
    env.insert(str("HOME"), base + str("/home")); // parallel keeps its notes there
    QVERIFY(QDir().mkpath(base + str("/home/.parallel")));
    QVERIFY(writeFile(base + str("/home/.parallel/will-cite"), {}));
    // GNU parallel takes the login ":" as this machine, reached without SSH.
    const QString script = parallelExample(shared, str(":"));
    // parallelExample replaces literal text and changes nothing when the documentation's wording
    // differs, so the result is checked before it runs.
    QVERIFY2(script.contains(str("LOGINS=:")) && script.contains(shared) && script.contains(str("--joblog")),
             qPrintable(script));

    QProcess shell;
    prepare(shell, {str("/bin/bash"), str("-euo"), str("pipefail"), str("-c"), script}, env, base);
    shell.start();
    // The shell is still running here: the kill has to come before collect, which waits for it to
    // end. Whether a shard was caught is checked only after that, so the shell has ended either
    // way.
    const int killed = killShardMidConversion(shared, 60000);
    const Outcome failed = collect(shell);
    QVERIFY2(killed > 0, "no shard was caught converting");
    // GNU parallel's exit status counts the failed jobs, so 2 would mean that a second shard fell
    // too.
    QCOMPARE(failed.exitCode, 1); // one shard failed
    // What the killed shard was writing is missing. (The shards after it, with the same data
    // folder, already deleted its part file.)
    QVERIFY(finishedFiles(shared).size() < m_oneRun.size());

    // The recovery block, after the example's settings.
    QString recovery;
    for (const QString &line : script.split(QLatin1Char('\n')))
        if (QRegularExpression(str("^[A-Z]+=")).match(line).hasMatch())
            recovery += line + QLatin1Char('\n');
    recovery += documentedBlock(str("parallel-recovery"));
    QVERIFY2(recovery.contains(str("--resume-failed")), qPrintable(recovery));
    const Outcome recovered = run({str("/bin/bash"), str("-euo"), str("pipefail"), str("-c"), recovery}, env, base);
    QVERIFY2(recovered.exitCode == 0, recovered.err.constData());
    QCOMPARE(filesUnder(shared), m_oneRun);
}

void TestScaleOut::rerunCopiesCompanionsOfSkippedFiles()
{
    const QString base = caseFolder(str("companions"));
    const QString album = base + str("/lib/Album");
    QVERIFY(QDir().mkpath(album));
    QVERIFY(QFile::copy(m_library + str("/top 1.wav"), album + str("/01 Intro.wav")));
    QVERIFY(writeFile(album + str("/cover.jpg"), "cover"));
    QVERIFY(writeFile(album + str("/Album.cue"), "FILE \"01 Intro.wav\" WAVE\n  TRACK 01 AUDIO\n"));
    const QString out = base + str("/out");
    // Both runs use this same command. The first finds an empty destination, so --skip-existing
    // matters only in the second.
    const QStringList command{cliProgram(),           str("convert"), str("-f"), str("mp3"),        str("-q"),
                              str("--skip-existing"), str("-o"),      out,       base + str("/lib")};
    const QProcessEnvironment env = cliEnvironment(base + str("/data"));
    QCOMPARE(run(command, env, base).exitCode, 0);
    const QStringList whole = filesUnder(out);
    QCOMPARE(whole, strings({"lib/Album/01 Intro.mp3", "lib/Album/Album.cue", "lib/Album/cover.jpg"}));
    // What a run killed after its conversions, before the end of its batch, leaves.
    QVERIFY(QFile::remove(out + str("/lib/Album/cover.jpg")));
    QVERIFY(QFile::remove(out + str("/lib/Album/Album.cue")));

    const Outcome rerun = run(command, env, base);
    QCOMPARE(rerun.exitCode, 0);
    QCOMPARE(filesUnder(out), whole);
    // The cue sheet is rewritten rather than copied: its FILE line must name the .mp3 and change
    // its type from WAVE to MP3.
    QCOMPARE(contents(out + str("/lib/Album/Album.cue")), QByteArray("FILE \"01 Intro.mp3\" MP3\n  TRACK 01 AUDIO\n"));
    // The album has a single track, so this first line of output shows that it was not converted
    // again.
    QVERIFY2(rerun.out.startsWith("skipped\t"), rerun.out.constData());
}

QTEST_GUILESS_MAIN(TestScaleOut)
