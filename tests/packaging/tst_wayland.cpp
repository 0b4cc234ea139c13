#include "MediaFixtures.h"
#include "PrivateBus.h"
#include "TestHelpers.h"
#include "TestProcesses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/prctl.h>

#include <csignal>

namespace {

// The build must define PELORIN_BUNDLE_ID as a string literal. It is compared with the argument of
// xdg_toplevel.set_app_id.
const QString applicationId = QStringLiteral(PELORIN_BUNDLE_ID);

// A headless Weston of the test's own, logging every Wayland request its clients make.
class Compositor
{
public:
    Compositor()
    {
        m_process.setProgram(str("weston"));
        // The proto scope writes the protocol trace that requests() parses; without it the log
        // would hold no requests to judge by. An idle time of 0 turns off Weston's idle timeout.
        m_process.setArguments({str("--backend=headless-backend.so"), str("--socket=") + socket(), str("--idle-time=0"),
                                str("--logger-scopes=proto,log"), str("--log=") + logPath()});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Weston creates its socket in XDG_RUNTIME_DIR, so it lands in the temporary folder where
        // isListening() looks, apart from the desktop's own sockets.
        environment.insert(str("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.remove(str("WAYLAND_DISPLAY"));
        environment.remove(str("DISPLAY"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(m_runtime.filePath(str("weston.out")));
        m_process.setStandardErrorFile(m_runtime.filePath(str("weston.out")));
        // Runs in the child between fork and exec. The kernel then kills Weston if the test dies
        // without reaching the destructor, so a crashed test leaves no compositor running.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start();
    }

    ~Compositor()
    {
        // Asks politely first and kills after five seconds. The last wait collects a killed
        // process and returns at once if it had already ended.
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    Compositor(const Compositor &) = delete;
    Compositor &operator=(const Compositor &) = delete;

    bool isListening() const { return QFileInfo::exists(m_runtime.filePath(socket())); }
    QString runtimeDirectory() const { return m_runtime.path(); }
    static QString socket() { return str("pelorin-wayland-test"); }
    QString logPath() const { return m_runtime.filePath(str("weston.log")); }

    // The requests the compositor has logged so far, one per line: "client 0x… rq interface@id.request(…)".
    QStringList requests() const
    {
        // A log that cannot be opened yet counts as no requests, so callers can poll from the
        // start.
        QFile log(logPath());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QByteArray &line : log.readAll().split('\n')) {
            // Weston marks requests with "rq" and events with "ev"; the events are dropped here.
            // Skipping 8 characters removes "[proto] ", so that a line begins with "client ", as
            // the pattern in clientsOf() demands.
            const qsizetype at = line.indexOf("[proto] client ");
            if (at >= 0 && line.contains(" rq "))
                lines.append(QString::fromUtf8(line.mid(at + 8)));
        }
        return lines;
    }

private:
    // Declared before m_process and so destroyed after it: the folder with the socket and the logs
    // outlives the process that uses them.
    QTemporaryDir m_runtime;
    QProcess m_process;
};

// What one Wayland client did with its toplevel windows, read from the compositor's log.
struct ClientWindows
{
    // Kept in log order, so last() is the value set most recently.
    QStringList appIds;
    QStringList titles;
    // Set by the first ack_configure and not cleared again; a buffer counts as shown from then on.
    bool acknowledgedConfigure = false;
    bool committedBuffer = false;
};

// Replays the log in order, because a commit means something different before and after the attach
// and the acknowledgement. The keys are the client addresses as Weston prints them. Lines that do
// not fit the pattern, such as one still being written without its closing parenthesis, are
// skipped and picked up by a later read.
QMap<QString, ClientWindows> clientsOf(const QStringList &requests)
{
    static const QRegularExpression request(QStringLiteral(R"(^client (\S+) rq (\w+)@\d+\.(\w+)\((.*)\)$)"));
    // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string, hence the delimiter "re".
    static const QRegularExpression quoted(QStringLiteral(R"re(^"(.*)"$)re"));
    QMap<QString, ClientWindows> clients;
    // Clients that have attached a real buffer. An attach of nil does not count, nor does the
    // first commit of a surface, made without a buffer to ask for a configure, so committedBuffer
    // stands for content on a configured window.
    QSet<QString> attached;
    for (const QString &line : requests) {
        const auto match = request.match(line);
        if (!match.hasMatch())
            continue;
        const QString client = match.captured(1);
        const QString call = match.captured(2) + QLatin1Char('.') + match.captured(3);
        const QString arguments = match.captured(4);
        // Creates the entry at a client's first request, so clients without a window are in the
        // map too, with empty lists.
        ClientWindows &windows = clients[client];
        if (call == u"xdg_toplevel.set_app_id")
            windows.appIds << quoted.match(arguments).captured(1);
        else if (call == u"xdg_toplevel.set_title")
            windows.titles << quoted.match(arguments).captured(1);
        else if (call == u"xdg_surface.ack_configure")
            windows.acknowledgedConfigure = true;
        else if (call == u"wl_surface.attach" && arguments.startsWith(u"wl_buffer@"))
            attached.insert(client);
        else if (call == u"wl_surface.commit" && attached.contains(client) && windows.acknowledgedConfigure)
            windows.committedBuffer = true;
    }
    return clients;
}

// The clients that opened a Pelorin window.
QStringList pelorinClients(const QMap<QString, ClientWindows> &clients)
{
    QStringList found;
    // Goes by key, not by time of launch. A client that has disconnected is still found, because
    // its requests stay in the log.
    for (auto it = clients.cbegin(); it != clients.cend(); ++it) {
        if (it->appIds.contains(applicationId))
            found << it.key();
    }
    return found;
}

// Processes whose command line names `text` (a test's private folder): what would be left behind.
QStringList processesNaming(const QString &text)
{
    QStringList found;
    const QByteArray needle = text.toUtf8();
    // The name filter picks the numbered process folders out of /proc. A process that ends during
    // the walk can no longer be opened and is passed over.
    for (const QString &pid : QDir(str("/proc")).entryList({str("[0-9]*")}, QDir::Dirs)) {
        QFile cmdline(str("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found << pid;
    }
    return found;
}

// Where each thread of a process waits, for the message of a test it did not end in time.
QString threadStates(qint64 pid)
{
    QStringList states;
    const QString tasks = str("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks + str("/%1/comm").arg(task));
        QFile channel(tasks + str("/%1/wchan").arg(task));
        // wchan names the kernel function a thread sleeps in, which hints at what a hung program
        // waits for. A thread that ends meanwhile is left out.
        if (name.open(QIODevice::ReadOnly) && channel.open(QIODevice::ReadOnly))
            states << QString::fromUtf8(name.readAll().trimmed() + " in " + channel.readAll());
    }
    return str("still running; its threads: ") + states.join(str(", "));
}

// SIGTERM, then the process must end by itself, successfully.
bool terminates(QProcess &process, QString &problem)
{
    // A process that SIGTERM kills outright reports CrashExit, so the program passes only by
    // handling the signal and returning 0. `problem` must come in empty, since the result is read
    // from it.
    process.terminate();
    if (!process.waitForFinished(30000)) {
        // The process is still running here, so its threads can be read from /proc; the caller's
        // QProcess kills it on destruction.
        problem = threadStates(process.processId());
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        problem = str("ended with status %1").arg(process.exitCode());
    return problem.isEmpty();
}

} // namespace

// The desktop program as a Wayland client of a real compositor, with no X server anywhere.
class TestWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // PELORIN_APP names an installed copy to test instead of the one built here.
        m_app = qEnvironmentVariable("PELORIN_APP",
                                     QDir(qEnvironmentVariable("PELORIN_BUILD_DIR")).filePath(str("src/app/Pelorin")));
        // Also fails for a path that does not exist, and prints the path that was tried.
        QVERIFY2(QFileInfo(m_app).isExecutable(), qPrintable(m_app));
        QVERIFY2(!QStandardPaths::findExecutable(str("weston")).isEmpty(),
                 "weston is not installed (scripts/bootstrap)");
    }

    void windowOnWayland_data()
    {
        // Both rows go through the same steps, so handing files to the running copy has to work
        // without a session bus as well.
        QTest::addColumn<bool>("sessionBus");
        QTest::newRow("session bus") << true;
        QTest::newRow("no session bus") << false;
    }

    // Starts with files, maps its window, takes a second launch's files into that window, and
    // ends on SIGTERM leaving nothing behind: the next launch opens a window of its own.
    void windowOnWayland()
    {
        QFETCH(bool, sessionBus);
        Compositor compositor;
        QTRY_VERIFY_WITH_TIMEOUT(compositor.isListening(), 20000);
        std::optional<PrivateBus> bus;
        if (sessionBus) {
            bus.emplace();
            QVERIFY(bus->isRunning());
        }

        QTemporaryDir home;
        MediaFixtures media(home.filePath(str("music")));
        const QString first = media.toneWav(str("first song.wav"));
        const QString second = media.toneWav(str("second.wav"));
        const QString album = home.filePath(str("music/album"));
        QVERIFY(QDir().mkpath(album));
        MediaFixtures(album).toneWav(str("track 1.wav"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID", "XAUTHORITY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(str("QT_QPA_PLATFORM"), str("wayland"));
        environment.insert(str("WAYLAND_DISPLAY"), Compositor::socket());
        environment.insert(str("XDG_RUNTIME_DIR"), compositor.runtimeDirectory());
        environment.insert(str("HOME"), home.path());
        environment.insert(str("XDG_CONFIG_HOME"), home.filePath(str("config")));
        environment.insert(str("XDG_DATA_HOME"), home.filePath(str("data")));
        environment.insert(str("XDG_CACHE_HOME"), home.filePath(str("cache")));
        environment.insert(str("DBUS_SESSION_BUS_ADDRESS"), bus ? bus->address() : str("unix:path=/nonexistent/bus"));
        // The copies of this run find each other by a name of their own, never a Pelorin left open.
        environment.insert(str("PELORIN_INSTANCE_ID"), uniqueInstanceId());
        const auto launch = [&](QProcess &process, const QStringList &arguments) {
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(home.filePath(str("music")));
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
            process.start(m_app, arguments);
        };

        QProcess running;
        launch(running, {first});
        QVERIFY(running.waitForStarted(10000));
        const auto window = [&]() -> std::optional<ClientWindows> {
            const auto clients = clientsOf(compositor.requests());
            const QStringList pelorin = pelorinClients(clients);
            if (pelorin.isEmpty())
                return std::nullopt;
            return clients.value(pelorin.first());
        };
        QTRY_VERIFY_WITH_TIMEOUT(window() && window()->committedBuffer, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(window()->titles.last(), str("1 file \u2014 Pelorin"), 30000);

        // A second launch, with a file by a relative name and a folder, hands them over and ends.
        QProcess later;
        launch(later, {str("second.wav"), album});
        QVERIFY(later.waitForFinished(30000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(window()->titles.last(), str("3 files \u2014 Pelorin"), 30000);
        QCOMPARE(pelorinClients(clientsOf(compositor.requests())).size(), 1);
        QCOMPARE(running.state(), QProcess::Running);

        QString problem;
        QVERIFY2(terminates(running, problem), qPrintable(problem));
        QTRY_COMPARE_WITH_TIMEOUT(processesNaming(home.path()), QStringList(), 10000);
        const QString journal = home.filePath(str("data/Pelorin/journal"));
        QCOMPARE(QDir(journal).entryList(QDir::Files | QDir::Hidden), QStringList());
        QDirIterator parts(home.path(), {str("*.pelorin-part-*")}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        QVERIFY(!parts.hasNext());

        // Nothing of the first copy holds the session: the next launch is a copy of its own.
        QProcess next;
        launch(next, {second});
        QTRY_COMPARE_WITH_TIMEOUT(pelorinClients(clientsOf(compositor.requests())).size(), 2, 30000);
        QVERIFY2(terminates(next, problem), qPrintable(problem));
    }

private:
    QString m_app;
};

// The test itself needs no display, just an event loop; the windows belong to the processes it
// starts.
QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
