// What one progress report costs the GUI thread with a long list: 16 converting items among
// N listed ones receive progress and speed reports in turn, as running jobs deliver them;
// each report passes through the item, the list's row lookup and the model's change signal
// to a receiver that reads the row back, as a list view would. Prints the mean cost per
// report for each list size: constant time means the figures stay flat as N grows.
//
//   pelorin-bench-progress [REPORTS]   (default 320000)
#include "model/AppModel.h"
#include "platform/fakes/FakePlatformServices.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kJobs = 16;

double nanosecondsPerReport(qsizetype listed, int reports)
{
    QTemporaryDir home;
    const auto store = SettingsFile::open(home.filePath(QStringLiteral("Pelorin.json")));
    Preferences preferences(store.get());
    FakePlatformServices fakes;
    AppModel::Options options;
    options.preferences = &preferences;
    options.platform = fakes.services();
    options.journalDirectory = home.filePath(QStringLiteral("journal"));
    options.toolSearchFolders = QStringList(); // no tools: nothing is analysed behind our back
    AppModel model(options);

    QList<ScannedFile> files;
    files.reserve(listed);
    for (qsizetype i = 0; i < listed; ++i)
        files.append(
            {QUrl::fromLocalFile(QStringLiteral("/music/album %1/track %2.flac").arg(i / 12).arg(i)), std::nullopt});
    model.append(files);

    // The converting items sit spread over the list, as in a long batch.
    QList<AppModel::Item> running;
    for (int job = 0; job < kJobs; ++job) {
        const AppModel::Item item = model.items().at(listed * job / kJobs + listed / (2 * kJobs));
        item->setStatus(ConversionStatus::converting);
        running.append(item);
    }

    qint64 repainted = 0;
    QObject::connect(&model, &AppModel::itemChanged, &model, [&](qsizetype row, ConversionItem::Fields fields) {
        // What a view adapter does: find the row's item and note what to repaint.
        repainted += model.items().at(row)->id().isNull() ? 0 : int(fields);
    });

    QElapsedTimer clock;
    clock.start();
    for (int report = 0; report < reports; ++report) {
        const AppModel::Item &item = running.at(report % kJobs);
        // The job's handler: look the item up by id, then write progress and speed.
        const AppModel::Item target = model.item(item->id());
        target->setProgress(double(report % 1000) / 1000.0 + 0.0005);
        target->setSpeed(1.0 + double(report % 7) / 10.0);
    }
    const double perReport = double(clock.nsecsElapsed()) / reports;
    if (repainted == 0)
        std::fprintf(stderr, "no change reached the receiver\n");
    return perReport;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int reports = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 320000;
    if (reports < kJobs) {
        std::fprintf(stderr, "usage: %s [REPORTS >= %d]\n", argv[0], kJobs);
        return 2;
    }
    std::printf("%d jobs, %d progress reports per list size\n", kJobs, reports);
    for (const qsizetype listed : {qsizetype(1000), qsizetype(10000), qsizetype(100000)})
        std::printf("%7lld items listed: %.2f us per report\n", static_cast<long long>(listed),
                    nanosecondsPerReport(listed, reports) / 1000.0);
    return 0;
}
