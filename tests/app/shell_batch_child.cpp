// A desktop application process for the termination tests: the real shell over fake desktop
// services and a private preferences file, converting the file it is given. It prints
// "converting" once ffmpeg runs, and "asked" if anything asked the user about quitting.
#include "platform/fakes/FakeFileRevealer.h"
#include "platform/fakes/FakePlatformServices.h"
#include "settings/SettingsFile.h"
#include "shell/Shell.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: shell_batch_child HOME FILE\n", stderr);
        return 2;
    }
    const QString home = arguments.at(1);
    const std::unique_ptr<QSettings> store = SettingsFile::open(home + QStringLiteral("/Pelorin.json"));
    Preferences preferences(store.get(), 4);
    preferences.setMaxConcurrentJobs(1);
    FakePlatformServices fakes;

    Shell::Options options;
    options.model.preferences = &preferences;
    options.model.platform = fakes.services();
    options.model.journalDirectory = home + QStringLiteral("/journal");
    options.window.dialogs.chooseFiles = [] { return QList<QUrl>(); };
    options.window.revealer = std::make_shared<FakeFileRevealer>();
    options.askToQuit = [](QMessageBox &) {
        std::puts("asked");
        std::fflush(stdout);
        return QMessageBox::Cancel;
    };
    Shell shell(std::move(options));
    shell.quitOnTerminationSignals();

    AppModel &model = shell.model();
    bool started = false;
    bool announced = false;
    const auto advance = [&] {
        if (!started && model.isAnalysisIdle() && model.canStart()) {
            started = true;
            model.start();
        }
        if (!announced && model.runningJobs() > 0) {
            announced = true;
            std::puts("converting");
            std::fflush(stdout);
        }
    };
    QObject::connect(&model, &AppModel::activityChanged, &model, advance);
    QObject::connect(&model, &AppModel::itemChanged, &model, advance);
    shell.window().show();
    shell.open({QUrl::fromLocalFile(arguments.at(2))});
    return QApplication::exec();
}
