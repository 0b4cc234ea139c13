// Puts the main window through prepared states and saves each as a PNG: the empty window, the
// missing-tools banner, the banner of settings that cannot be saved, a dozen analysed files, a
// batch converting them with the real ffmpeg, paused, stopping, stopped and in a narrow window,
// and the details of a file whose conversion failed, the end of a video batch (a sound file
// skipped, a damaged clip failed) and the question before converting again into another format;
// then the preferences window of an installed
// copy, before a check and after a failed one, with the output names made from tags, and of a
// copy the package manager updates; then the window and the preferences window once more in
// German, whose texts are the longest. Given an album kept as one file with its cue sheet, it also
// shows that album listed as its tracks.
// Run it on a real display server (scripts/screenshots starts one with Xvfb).
//
//   pelorin-screenshots OUTPUT_FOLDER [--album ALBUM_FILE] MEDIA_FILE... -- VIDEO_BATCH_FILE...
#include "AppTranslations.h"
#include "core/Ed25519.h"
#include "core/StrictBase64.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/MainWindow.h"
#include "model/AppModel.h"
#include "platform/fakes/FakeFileRevealer.h"
#include "platform/fakes/FakeRunningBundle.h"
#include "preferences/SettingsView.h"
#include "settings/NamePattern.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"
#include "update/SystemUpdateClock.h"
#include "update/Updater.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs the event loop until `done` holds, looking again every 100 ms, for at most `seconds`.
bool settle(const std::function<bool()> &done, int seconds)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    check.start(100);
    loop.exec();
    return done();
}

void pause(int milliseconds)
{
    settle([] { return false; }, 0);
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool saveAsIs(QWidget &window, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name);
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "saved" : "FAILED", qPrintable(path));
    return saved;
}

bool save(QWidget &window, const QString &folder, const QString &name)
{
    pause(300); // let the last frame's changes land
    return saveAsIs(window, folder, name);
}

struct Session
{
    QTemporaryDir home;
    std::unique_ptr<QSettings> store;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MainWindow> window;

    // `settingsFolder` empty: the settings go to a folder of their own in `home`.
    // `toolsFolder` set: the tools are looked for there only.
    explicit Session(bool withTools, const QString &settingsFolder = {}, const QString &toolsFolder = {})
    {
        const QString folder = settingsFolder.isEmpty() ? home.path() : settingsFolder;
        store = SettingsFile::open(QDir(folder).filePath(QStringLiteral("Pelorin.json")));
        preferences = std::make_unique<Preferences>(store.get());
        preferences->setFormat(OutputFormat::mp3);
        preferences->setOutputLocation(OutputLocation::customFolder);
        preferences->setOutputFolderPath(home.filePath(QStringLiteral("Converted")));
        QDir().mkpath(preferences->outputFolderPath());
        AppModel::Options options;
        options.preferences = preferences.get();
        options.platform = PlatformServices{};
        options.journalDirectory = home.filePath(QStringLiteral("journal"));
        if (!withTools)
            options.toolSearchFolders = QStringList();
        if (!toolsFolder.isEmpty())
            options.toolSearchFolders = QStringList{toolsFolder};
        model = std::make_unique<AppModel>(options);
        MainWindow::Services services{std::make_shared<FakeFileRevealer>(), QStringLiteral("sudo apt install ffmpeg")};
        window = std::make_unique<MainWindow>(*model, services);
        window->resize(940, 600);
        window->show();
        window->activateWindow();
    }
};

// An updater for a copy installed in `appsFolder` that can update itself from a server that
// does not answer.
std::unique_ptr<Updater> installedUpdater(Preferences &preferences, const QString &appsFolder)
{
    const QString app = QDir(appsFolder).filePath(QStringLiteral("Pelorin.app"));
    QDir().mkpath(app);
    const QByteArray key = Ed25519::publicKey(Ed25519::newPrivateKey().value()).value();
    const QHash<QString, QString> info{
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(PELORIN_VERSION)},
        {QStringLiteral("CFBundleVersion"), QStringLiteral("1")},
        {QStringLiteral("PelorinUpdateKey"), QString::fromLatin1(StrictBase64::encode(key))},
    };
    UpdaterEnvironment environment{
        .bundle = std::make_shared<FakeRunningBundle>(app, info),
        .clock = std::make_shared<SystemUpdateClock>(),
        .stagingRoot = QDir(appsFolder).filePath(QStringLiteral("Update")),
        .defaultServer = QUrl(QStringLiteral("http://127.0.0.1:9/")), // the discard port: refused
    };
    return std::make_unique<Updater>(&preferences, std::move(environment));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    // As the application does: it always runs with a translation, English holding the plurals.
    AppTranslations::install(QLocale(QLocale::English));
    QStringList arguments = QApplication::arguments().mid(1);
    QUrl album;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--album")); at >= 0 && at + 1 < arguments.size()) {
        album = QUrl::fromLocalFile(QFileInfo(arguments.at(at + 1)).absoluteFilePath());
        arguments.remove(at, 2);
    }
    const qsizetype separator = arguments.indexOf(QStringLiteral("--"));
    if (arguments.size() < 2 || separator < 2 || separator == arguments.size() - 1) {
        std::fprintf(stderr,
                     "usage: pelorin-screenshots OUTPUT_FOLDER [--album ALBUM_FILE] MEDIA_FILE... -- "
                     "VIDEO_BATCH_FILE...\n");
        return 2;
    }
    const QString output = arguments.first();
    QDir().mkpath(output);
    QList<QUrl> media;
    for (const QString &path : arguments.mid(1, separator - 1))
        media << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QList<QUrl> videoBatch;
    for (const QString &path : arguments.mid(separator + 1))
        videoBatch << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());

    bool ok = true;
    {
        Session empty(true);
        ok &= save(*empty.window, output, QStringLiteral("empty.png"));
    }
    {
        Session missing(false);
        missing.model->add(media.mid(0, 3));
        settle([&] { return missing.model->items().size() == 3; }, 10);
        ok &= save(*missing.window, output, QStringLiteral("missing-ffmpeg.png"));
    }
    {
        // A file where the settings folder should be: the settings cannot be saved.
        QTemporaryDir root;
        const QString blocker = root.filePath(QStringLiteral("config"));
        ok &= QFile(blocker).open(QIODevice::WriteOnly);
        Session unsaved(true, blocker + QStringLiteral("/Pelorin"));
        unsaved.model->add(media.mid(0, 3));
        settle([&] { return unsaved.model->items().size() == 3 && unsaved.model->isAnalysisIdle(); }, 20);
        ok &= save(*unsaved.window, output, QStringLiteral("settings-unsaved.png"));
    }
    if (!album.isEmpty()) {
        // The album file is listed as its tracks, each with its number, title and length from
        // the cue sheet; one track is selected, as when a person looks at it.
        Session albums(true);
        albums.model->add({album});
        ok &= settle([&] { return albums.model->items().size() > 1 && albums.model->isAnalysisIdle(); }, 30);
        if (auto *list = albums.window->findChild<QAbstractItemView *>(QStringLiteral("listView")))
            list->setCurrentIndex(list->model()->index(2, 0));
        ok &= save(*albums.window, output, QStringLiteral("album-tracks.png"));
        // Narrow, the rows keep each track's number and title and cut the album's name.
        albums.window->resize(albums.window->minimumSizeHint().width(), 600);
        ok &= save(*albums.window, output, QStringLiteral("album-tracks-narrow.png"));
    }
    Session session(true);
    AppModel &model = *session.model;
    model.add(media);
    ok &= settle([&] { return model.items().size() == media.size() && model.isAnalysisIdle(); }, 60);
    if (auto *list = session.window->findChild<QAbstractItemView *>(QStringLiteral("listView")))
        list->setCurrentIndex(list->model()->index(1, 0));
    ok &= save(*session.window, output, QStringLiteral("analysed.png"));

    session.preferences->setMaxConcurrentJobs(3);
    model.start();
    // A few files done, a few converting with their speed known.
    ok &= settle(
        [&] {
            int converting = 0;
            for (const auto &item : model.items()) {
                const bool underWay = item->speed() && item->progress() > 0.2;
                converting += item->status().is(ConversionStatus::converting) && underWay;
            }
            return model.batchFinishedCount() >= 2 && converting >= 2;
        },
        120);
    ok &= save(*session.window, output, QStringLiteral("converting.png"));
    // Clear List during the batch asks first; the question is saved and answered Cancel.
    QTimer::singleShot(300, session.window.get(), [&] {
        if (auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ok &= saveAsIs(*question, output, QStringLiteral("clear-list-question.png"));
            question->reject();
        } else {
            ok = false;
        }
    });
    session.window->clearListAction()->trigger();
    ok &= model.items().size() == media.size();
    model.pause();
    pause(1500);
    ok &= save(*session.window, output, QStringLiteral("paused.png"));
    model.resume();
    pause(1000);
    // The conversions end only once the event loop runs again: the window shows them stopping.
    model.stop();
    session.window->refreshNow();
    ok &= saveAsIs(*session.window, output, QStringLiteral("stopping.png"));
    settle([&] { return !model.isStopping(); }, 10);
    ok &= save(*session.window, output, QStringLiteral("stopped.png"));
    session.window->resize(session.window->minimumSizeHint().width(), 600);
    ok &= save(*session.window, output, QStringLiteral("narrow.png"));
    session.window->resize(940, 600);

    {
        // An ffmpeg that is asked for an encoder it does not have: a conversion that fails the
        // way a real one does, with its command and ffmpeg's own words to look at.
        QTemporaryDir tools;
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        QFile::link(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                    tools.filePath(QStringLiteral("ffprobe")));
        QFile wrapper(tools.filePath(QStringLiteral("ffmpeg")));
        ok &= wrapper.open(QIODevice::WriteOnly);
        wrapper.write(QStringLiteral("#!/bin/bash\ncase \"$*\" in *-progress*) ;; *) exec '%1' \"$@\" ;; esac\n"
                                     "args=(\"$@\"); out=\"${args[-1]}\"; unset 'args[-1]'\n"
                                     "exec '%1' \"${args[@]}\" -c:a mp3_studio_master \"$out\"\n")
                          .arg(ffmpeg)
                          .toUtf8());
        wrapper.close();
        wrapper.setPermissions(wrapper.permissions() | QFileDevice::ExeOwner);
        Session failing(true, {}, tools.path());
        failing.model->add(media.mid(0, 2));
        settle([&] { return failing.model->items().size() == 2 && failing.model->isAnalysisIdle(); }, 20);
        settle([&] { return failing.model->canStart(); }, 20);
        failing.model->start();
        settle([&] { return !failing.model->isConverting(); }, 30);
        if (auto *list = failing.window->findChild<QAbstractItemView *>(QStringLiteral("listView")))
            list->setCurrentIndex(list->model()->index(0, 0));
        ok &= save(*failing.window, output, QStringLiteral("failed.png"));
        if (QDialog *details = failing.window->showFailureDetails(failing.model->items().first()->id())) {
            ok &= save(*details, output, QStringLiteral("failed-details.png"));
            details->close();
        } else {
            ok = false;
        }
    }

    {
        // A video batch as a person runs it: the sound file cannot become a video and is flagged
        // before Convert; the damaged clip fails as it converts. The bar and the title then say
        // what the batch did, with the way to the failure.
        Session mixed(true);
        mixed.preferences->setFormat(OutputFormat::mp4);
        mixed.model->add(videoBatch);
        settle([&] { return mixed.model->items().size() == videoBatch.size() && mixed.model->isAnalysisIdle(); }, 20);
        ok &= save(*mixed.window, output, QStringLiteral("cannot-convert.png"));
        settle([&] { return mixed.window->convertAction()->isEnabled(); }, 20);
        mixed.window->convertAction()->trigger();
        ok &= mixed.model->isConverting();
        settle([&] { return !mixed.model->isConverting() && !mixed.model->isStopping(); }, 60);
        ok &= save(*mixed.window, output, QStringLiteral("summary.png"));
        // Another format picked in the bar: Convert offers to convert the clips again.
        if (auto *format = mixed.window->findChild<QComboBox *>(QStringLiteral("formatPicker"))) {
            const int mkv = format->findData(OutputFormat(OutputFormat::mkv).rawValue());
            format->setCurrentIndex(mkv);
            Q_EMIT format->activated(mkv);
        } else {
            ok = false;
        }
        pause(300);
        QTimer::singleShot(300, mixed.window.get(), [&] {
            if (auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ok &= saveAsIs(*question, output, QStringLiteral("convert-again-question.png"));
                question->reject();
            } else {
                ok = false;
            }
        });
        mixed.window->convertAction()->trigger();
        ok &= !mixed.model->isConverting();
    }

    QTemporaryDir apps;
    qunsetenv("PELORIN_SERVER");
    const std::unique_ptr<Updater> updater = installedUpdater(*session.preferences, apps.path());
    SettingsView settings(model, updater.get());
    settings.show();
    ok &= save(settings, output, QStringLiteral("settings.png"));
    // The output names with the library preset: the example comes from the first file's tags.
    session.preferences->setNamePattern(NamePreset::all().at(1).pattern);
    ok &= save(settings, output, QStringLiteral("settings-names.png"));
    session.preferences->setNamePattern(NamePattern::defaultPattern());
    updater->check();
    ok &= settle([&] { return updater->lastCheck().isValid(); }, 30);
    ok &= save(settings, output, QStringLiteral("settings-update-failed.png"));

    // The same window in a copy the system's package manager updates.
    SettingsView packaged(model, nullptr, nullptr, nullptr, UpdateSource::packageManager);
    packaged.show();
    ok &= save(packaged, output, QStringLiteral("settings-package.png"));

    ok &= AppTranslations::install(QLocale(QLocale::German, QLocale::Germany)) == u"de";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        Session missing(false);
        missing.model->add(media.mid(0, 3));
        settle([&] { return missing.model->items().size() == 3; }, 10);
        ok &= save(*missing.window, output, QStringLiteral("de-missing-ffmpeg.png"));
    }
    Session german(true);
    german.model->add(media);
    ok &= settle([&] { return german.model->items().size() == media.size() && german.model->isAnalysisIdle(); }, 60);
    ok &= save(*german.window, output, QStringLiteral("de-analysed.png"));
    german.preferences->setMaxConcurrentJobs(3);
    german.model->start();
    ok &= settle([&] { return german.model->batchFinishedCount() >= 2; }, 120);
    ok &= save(*german.window, output, QStringLiteral("de-converting.png"));
    german.model->stop();
    settle([&] { return !german.model->isConverting(); }, 10);
    QTemporaryDir germanApps;
    const std::unique_ptr<Updater> germanUpdater = installedUpdater(*german.preferences, germanApps.path());
    SettingsView germanSettings(*german.model, germanUpdater.get());
    germanSettings.show();
    germanUpdater->check();
    ok &= settle([&] { return germanUpdater->lastCheck().isValid(); }, 30);
    ok &= save(germanSettings, output, QStringLiteral("de-settings-update-failed.png"));
    return ok ? 0 : 1;
}
