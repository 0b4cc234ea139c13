// The main window with a very long list: how long adding the rows holds the GUI thread, how
// long one screen of rows takes to paint, the slowest frame while scrolling from top to bottom,
// and, with sixteen files converting, the GUI thread's work per progress report and how many
// rows each frame repaints. Goals: under 300 ms, 8 ms, 16 ms and 0.2 ms; only changed rows.
//
//   bench_window [ROWS]   (default 100000)
#include "mainwindow/FileListModel.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/FileRowDelegate.h"
#include "mainwindow/MainWindow.h"
#include "platform/fakes/FakeFileRevealer.h"
#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// CPU time of the calling thread, in milliseconds: what the GUI thread itself spent.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The row delegate, counting the rows it paints.
class CountingDelegate : public FileRowDelegate
{
public:
    using FileRowDelegate::FileRowDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++painted;
        FileRowDelegate::paint(painter, option, index);
    }
    mutable int painted = 0;
};

MediaInfo filmInfo()
{
    MediaInfo info;
    info.duration = 6127;
    info.video = VideoStreamInfo{};
    info.video->codec = QStringLiteral("h264");
    info.video->width = 1920;
    info.video->height = 1080;
    info.video->frameRate = 23.976;
    info.audio = AudioStreamInfo{};
    info.audio->codec = QStringLiteral("aac");
    return info;
}

void report(const char *what, double value, const char *unit, double goal)
{
    std::printf("%-52s %10.3f %s  (goal < %g %s)%s\n", what, value, unit, goal, unit, value < goal ? "" : "  OVER");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QTemporaryDir home;
    auto store = SettingsFile::open(home.filePath(QStringLiteral("Pelorin.json")));
    Preferences preferences(store.get(), 4);
    AppModel::Options options;
    options.preferences = &preferences;
    options.platform = PlatformServices{};
    options.journalDirectory = home.filePath(QStringLiteral("journal"));
    options.toolSearchFolders = QStringList(); // nothing is analysed: the rows are the subject
    AppModel model(options);

    MainWindow window(model, {std::make_shared<FakeFileRevealer>(), QStringLiteral("sudo apt install ffmpeg")});
    auto *delegate = new CountingDelegate(&window);
    FileListView &view = *window.findChild<FileListView *>(QStringLiteral("listView"));
    view.setItemDelegate(delegate);
    window.resize(940, 600);
    window.show();
    QCoreApplication::processEvents();

    QList<ScannedFile> files;
    files.reserve(rows);
    for (int index = 0; index < rows; ++index)
        files.append({QUrl::fromLocalFile(QStringLiteral("/home/user/Music/Some Artist/Album %1/%2 Track title.flac")
                                              .arg(index / 12)
                                              .arg(index % 12 + 1, 2, 10, QLatin1Char('0'))),
                      std::nullopt});

    // 1. Adding: the append and everything the window does for it up to the first frame shown.
    QElapsedTimer wall;
    wall.start();
    double cpu = threadMilliseconds();
    model.append(files);
    const double appendMs = double(wall.nsecsElapsed()) / 1e6;
    const double appendCpuMs = threadMilliseconds() - cpu;
    QCoreApplication::processEvents();
    window.refreshNow();
    view.viewport()->repaint();
    const double addMs = double(wall.nsecsElapsed()) / 1e6;
    const double addCpuMs = threadMilliseconds() - cpu;
    std::printf("rows: %d\n", int(view.model()->rowCount()));
    report("adding the rows, model append alone (wall)", appendMs, "ms", 300);
    report("adding the rows up to the first frame (wall)", addMs, "ms", 300);
    report("adding the rows up to the first frame (GUI thread CPU)", addCpuMs, "ms", 300);
    report("  of which the model's append (GUI thread CPU)", appendCpuMs, "ms", 300);
    report("  of which the window: rows, layout, frame (CPU)", addCpuMs - appendCpuMs, "ms", 300);

    // Realistic rows: analysed, some converting, done, failed.
    for (int index = 0; index < rows; ++index) {
        ConversionItem &item = *model.items().at(index);
        item.setInfo(filmInfo());
        switch (index % 5) {
        case 0: item.setStatus(ConversionStatus::ready); break;
        case 1:
            item.setStatus(ConversionStatus::converting);
            item.setProgress(0.42);
            item.setSpeed(3.5);
            break;
        case 2:
            item.setOutputURL(QUrl::fromLocalFile(QStringLiteral("/tmp/out%1.mp4").arg(index)));
            item.setOutputSize(4200000 + index);
            item.setStatus(ConversionStatus::done);
            break;
        case 3:
            item.setStatus(ConversionStatus::failure(QStringLiteral("Conversion failed: invalid data found")));
            break;
        default: item.setStatus(ConversionStatus::waiting); break;
        }
    }
    window.refreshNow();
    QCoreApplication::processEvents();

    // 2. One screen of rows.
    constexpr int paints = 200;
    std::vector<double> paintMs;
    std::vector<double> paintCpuMs;
    for (int pass = 0; pass < paints; ++pass) {
        delegate->painted = 0;
        wall.restart();
        cpu = threadMilliseconds();
        view.viewport()->repaint();
        paintCpuMs.push_back(threadMilliseconds() - cpu);
        paintMs.push_back(double(wall.nsecsElapsed()) / 1e6);
    }
    std::sort(paintMs.begin(), paintMs.end());
    std::sort(paintCpuMs.begin(), paintCpuMs.end());
    std::printf("rows on one screen: %d\n", delegate->painted);
    report("painting one screen of rows (median, wall)", paintMs[paints / 2], "ms", 8);
    report("painting one screen of rows (worst, wall)", paintMs.back(), "ms", 8);
    report("painting one screen of rows (median, GUI thread CPU)", paintCpuMs[paints / 2], "ms", 8);
    report("painting one screen of rows (worst, GUI thread CPU)", paintCpuMs.back(), "ms", 8);

    // 3. Scrolling from top to bottom, a page per frame (every frame repaints every row).
    QScrollBar &bar = *view.verticalScrollBar();
    std::vector<double> frames;
    std::vector<double> frameCpus;
    wall.restart();
    for (int position = 0; position <= bar.maximum(); position += bar.pageStep()) {
        QElapsedTimer frame;
        frame.start();
        cpu = threadMilliseconds();
        bar.setValue(position);
        view.viewport()->repaint();
        frameCpus.push_back(threadMilliseconds() - cpu);
        frames.push_back(double(frame.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(frameCpus.begin(), frameCpus.end());
    std::printf("scroll frames: %zu in %.1f s\n", frames.size(), double(wall.elapsed()) / 1e3);
    report("scrolling, slowest frame (wall)", frames.back(), "ms", 16);
    report("scrolling, 99th percentile frame (wall)", frames[frames.size() * 99 / 100], "ms", 16);
    report("scrolling, slowest frame (GUI thread CPU)", frameCpus.back(), "ms", 16);
    report("scrolling, 99th percentile frame (GUI thread CPU)", frameCpus[frameCpus.size() * 99 / 100], "ms", 16);

    // 4. Sixteen conversions reporting progress, every other row from the top, so that changed
    //    and unchanged rows alternate on screen.
    bar.setValue(0);
    QList<ConversionItem *> converting;
    for (int index = 0; index < 32; index += 2) {
        ConversionItem &item = *model.items().at(index);
        item.setStatus(ConversionStatus::converting);
        converting << &item;
    }
    for (int index = 1; index < 32; index += 2)
        model.items().at(index)->setStatus(ConversionStatus::ready);
    window.refreshNow();
    view.viewport()->repaint();
    int visibleChanged = 0;
    for (int index = 0; index < 32; index += 2)
        visibleChanged += view.visualRect(view.model()->index(index, 0)).intersects(view.viewport()->rect()) ? 1 : 0;

    constexpr int rounds = 500;
    double reportCpu = 0;
    double frameCpu = 0;
    int framesPainted = 0;
    int rowsPainted = 0;
    for (int round = 1; round <= rounds; ++round) {
        cpu = threadMilliseconds();
        for (ConversionItem *item : std::as_const(converting)) {
            item->setProgress(round / double(rounds + 1));
            item->setSpeed(2.0 + round % 7);
        }
        reportCpu += threadMilliseconds() - cpu;
        // Every fifth round a frame ends: the gathered changes go out and the view repaints
        // what they touched.
        if (round % 5 == 0) {
            delegate->painted = 0;
            cpu = threadMilliseconds();
            window.refreshNow();
            QCoreApplication::processEvents();
            frameCpu += threadMilliseconds() - cpu;
            ++framesPainted;
            rowsPainted += delegate->painted;
        }
    }
    report("GUI thread work per progress report", reportCpu / (rounds * 16), "ms", 0.2);
    report("GUI thread work per frame of 16 progress reports", frameCpu / framesPainted, "ms", 16);
    std::printf("rows repainted per frame: %.1f (changed rows on screen: %d)\n", double(rowsPainted) / framesPainted,
                visibleChanged);
    return 0;
}
