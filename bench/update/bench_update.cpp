// Peak resident memory of one update check that downloads, hashes, unpacks and checks a large
// archive: RUNNING is the installed app folder (with the update key), SERVER the update server,
// STAGING the staging root, SETTINGS the preferences file. Prints the phase reached, the time the
// check took, and the process's peak resident memory before and after.
#include "AppCopyEnvironment.h"

#include "settings/Preferences.h"
#include "settings/SettingsFile.h"
#include "update/Updater.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// VmHWM of this process, in KiB.
qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_update RUNNING SERVER STAGING SETTINGS\n");
        return 2;
    }
    const QString running = QFile::decodeName(argv[1]);
    const auto settings = SettingsFile::open(QFile::decodeName(argv[4]));
    Preferences preferences(settings.get());
    Updater updater(&preferences,
                    appCopyEnvironment(running, QFile::decodeName(argv[3]), QUrl(QString::fromUtf8(argv[2]))));
    const qint64 before = peakResidentKiB();
    QObject::connect(&updater, &Updater::lastCheckChanged, &app, &QCoreApplication::quit);
    QElapsedTimer timer;
    timer.start();
    updater.check();
    app.exec();
    std::printf("phase %d %s\n", int(updater.phase().kind()), updater.phase().message().toUtf8().constData());
    std::printf("check took %.1f s\n", double(timer.elapsed()) / 1000.0);
    std::printf("peak resident memory: %.1f MiB before the check, %.1f MiB after it\n", double(before) / 1024.0,
                double(peakResidentKiB()) / 1024.0);
    return updater.phase().kind() == UpdatePhase::Kind::ready ? 0 : 1;
}
