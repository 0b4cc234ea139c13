// Probes every file given on the command line with at most four analyses at a time, the
// way the application analyses added files, and prints the wall-clock time.
//
//   pelorin-bench-probe FFPROBE FILE...

#include "media/MediaProbe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

namespace {

constexpr int concurrentProbes = 4;

// Work list and results shared by the four workers. next is the index of the first file not yet
// taken, and it only moves forward.
struct Batch
{
    QUrl ffprobe;
    QList<QUrl> files;
    qsizetype next = 0;
    int succeeded = 0;
    int failed = 0;
};

QCoro::Task<> probeWorker(std::shared_ptr<Batch> batch)
{
    while (batch->next < batch->files.size()) {
        // The index advances before the co_await, so a worker that runs during the wait takes the
        // following file, not this one again.
        const QUrl file = batch->files.at(batch->next++);
        const auto info = co_await MediaProbe::probe(file, batch->ffprobe);
        // The conditional yields the counter itself, not a copy, so the increment lands on the
        // chosen field.
        ++(info ? batch->succeeded : batch->failed);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: pelorin-bench-probe FFPROBE FILE...\n";
        return 2;
    }

    auto batch = std::make_shared<Batch>();
    batch->ffprobe = QUrl::fromLocalFile(arguments.first());
    for (const QString &file : arguments.mid(1))
        batch->files.append(QUrl::fromLocalFile(file));

    QElapsedTimer timer;
    timer.start();
    // Set to the full count before any worker starts, so it reaches zero only when the last one
    // has finished. With fewer than four files, the surplus workers find nothing left and return
    // at once.
    int running = concurrentProbes;
    for (int i = 0; i < concurrentProbes; ++i) {
        QCoro::connect(probeWorker(batch), &app, [&running] {
            if (--running == 0)
                QCoreApplication::quit();
        });
    }
    app.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    out << "files " << batch->files.size() << "\n"
        << "analysed " << batch->succeeded << "\n"
        << "failed " << batch->failed << "\n"
        << "seconds " << QString::number(seconds, 'f', 3) << "\n";
    return batch->failed == 0 ? 0 : 1;
}
