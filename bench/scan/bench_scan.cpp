// Scanning a large tree and appending its files to the model.
// Usage: bench_scan [TREE]   (TREE is created when missing: 100,000 files, 10% media, 4 levels)
#include "media/MediaScanner.h"
#include "model/AppModel.h"
#include "platform/fakes/FakePlatformServices.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <fstream>

namespace {

// Resident memory of this process in KiB. For a line such as "VmRSS:   5120 kB", substr(6) drops
// the label and stol skips the blanks and stops at the unit, giving 5120. Without such a line the
// result is 0.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// CPU time of the calling thread alone: work on other threads and time spent blocked are not in
// it.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void makeTree(const QString &root, int files)
{
    // 10 x 10 x 10 folders, four levels deep counting the files' own level.
    int made = 0;
    for (int a = 0; a < 10 && made < files; ++a)
        for (int b = 0; b < 10 && made < files; ++b)
            for (int c = 0; c < 10 && made < files; ++c) {
                const QString folder = QStringLiteral("%1/d%2/d%3/d%4").arg(root).arg(a).arg(b).arg(c);
                QDir().mkpath(folder);
                // f numbers the files within a folder, while made counts across the whole tree.
                // For 100000 files each of the 1000 folders gets files / 1000 = 100.
                for (int f = 0; f < files / 1000 && made < files; ++f, ++made) {
                    // Every tenth file gets the media extension: ten in a folder of a hundred,
                    // 10000 in the full tree.
                    const bool media = made % 10 == 0;
                    const QString name = QStringLiteral("%1/file %2.%3")
                                             .arg(folder)
                                             .arg(f)
                                             .arg(media ? QStringLiteral("flac") : QStringLiteral("txt"));
                    QFile file(name);
                    // Opening for writing is enough to create the file; it stays empty and is
                    // closed at the end of the loop body.
                    file.open(QIODevice::WriteOnly);
                }
            }
}

double findSortSeconds(const QString &root)
{
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    // After the script, sh takes the next argument as $0 and the one after as $1, so root arrives
    // as $1. Passing it that way, and quoting it in the script, keeps a path with spaces in one
    // piece.
    shell.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("find \"$1\" -type f | sort > /dev/null"), QStringLiteral("sh"), root});
    // -1 turns off the default limit of 30 seconds, which a large tree on a cold cache could
    // exceed.
    shell.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.filePath(QStringLiteral("tree"));
    // A tree that is already there is used as it stands, so a given path is filled only on the
    // first run.
    if (!QFileInfo::exists(root))
        makeTree(root, 100000);

    findSortSeconds(root); // warm the cache for both contenders
    // Starting values far above any real time, so the first round replaces them and std::min then
    // keeps the best of three.
    double baseline = 1e9;
    double scan = 1e9;
    qsizetype found = 0;
    for (int round = 0; round < 3; ++round) {
        // The two are timed in turn within each round, so a slow spell of the machine is less
        // likely to hit just one of them.
        baseline = std::min(baseline, findSortSeconds(root));
        QElapsedTimer timer;
        timer.start();
        found = MediaScanner::collect({QUrl::fromLocalFile(root)}).size();
        scan = std::min(scan, timer.nsecsElapsed() / 1e9);
    }

    // The model with fake OS services; only the append itself is timed.
    QTemporaryDir store;
    // Locals are destroyed in reverse order, so the settings, preferences and fakes declared
    // before the model outlast it.
    auto settings = SettingsFile::open(store.filePath(QStringLiteral("p.json")));
    Preferences preferences(settings.get());
    AppModel::Options options;
    options.preferences = &preferences;
    FakePlatformServices fakes;
    options.platform = fakes.services();
    options.journalDirectory = store.filePath(QStringLiteral("journal"));
    if (qEnvironmentVariableIsSet("BENCH_NO_TOOLS"))
        options.toolSearchFolders = QStringList();
    AppModel model(options);

    QList<ScannedFile> files;
    files.reserve(100000);
    // The paths are only names; no such files are created. Entry 12345 becomes artist 12, album
    // 1234, track 12345, so an album has ten tracks and an artist a hundred albums.
    for (int i = 0; i < 100000; ++i)
        files.append(
            {QUrl::fromLocalFile(
                 QStringLiteral("/music/library/artist %1/album %2/track %3.flac").arg(i / 1000).arg(i / 10).arg(i)),
             QUrl::fromLocalFile(QStringLiteral("/music/library/"))});
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    // Read inside the wall-clock span, so the two results differ by the time this thread spent
    // waiting instead of running.
    const double cpuBefore = threadCpuSeconds();
    model.append(files);
    const double appendCpu = threadCpuSeconds() - cpuBefore;
    const double appendSeconds = timer.nsecsElapsed() / 1e9;
    files.clear();
    files.squeeze();
    const long after = residentKiB();

    std::printf("tree files: 100000 (media found: %lld)\n", static_cast<long long>(found));
    std::printf("find | sort baseline: %.3f s\n", baseline);
    std::printf("scan: %.3f s\n", scan);
    // A scan of 0.9 s against a baseline of 0.3 s prints 3.00x, which just meets the goal.
    std::printf("scan / baseline: %.2fx (goal <= 3x)\n", scan / baseline);
    std::printf("append of 100000 items, GUI-thread CPU time: %.1f ms (goal < 300 ms)\n", appendCpu * 1000);
    std::printf("append of 100000 items, wall time: %.1f ms\n", appendSeconds * 1000);
    std::printf("model memory for 100000 items: %.1f MB (goal < 100 MB)\n", (after - before) / 1024.0);
    std::printf("items listed: %lld\n", static_cast<long long>(model.items().size()));
    return 0;
}
