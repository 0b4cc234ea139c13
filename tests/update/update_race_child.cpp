// One copy of Pelorin as far as its updater goes: RUNNING (the app folder) is checked against the
// update server SERVER, staging under STAGING with the preferences in SETTINGS. Prints "ready" once
// the check has ended, waits for a line on its standard input, then quits as the app does with
// automatic installation on, and prints where its updater stands.
#include "AppCopyEnvironment.h"

#include "settings/Preferences.h"
#include "settings/SettingsFile.h"
#include "update/Updater.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    const QString running = QFile::decodeName(argv[1]);
    const auto settings = SettingsFile::open(QFile::decodeName(argv[4]));
    Preferences preferences(settings.get());
    Updater updater(&preferences,
                    appCopyEnvironment(running, QFile::decodeName(argv[2]), QUrl(QString::fromUtf8(argv[3]))));
    QObject::connect(&updater, &Updater::lastCheckChanged, &app, &QCoreApplication::quit);
    updater.start();
    updater.check();
    app.exec();
    std::printf("ready %d %s\n", int(updater.phase().kind()), updater.phase().message().toUtf8().constData());
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    preferences.setInstallUpdatesAutomatically(true);
    updater.installAtQuit();
    std::printf("%d %s\n", int(updater.phase().kind()), updater.phase().message().toUtf8().constData());
    return 0;
}
