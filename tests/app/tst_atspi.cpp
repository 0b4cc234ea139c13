/*
 * Runs the built application on a private session bus and a virtual X display, and reads its
 * accessibility tree with blocking D-Bus calls. The setup order matters: the bus launcher needs
 * the session bus, the accessibility bus address comes from the launcher, and the application
 * needs both the session address and the display number in its environment. The cases look up a
 * node by role and name with find(), then ask it for labels, actions or children. One application
 * process serves all the cases, so a conversion started in one of them stays visible to those that
 * run later.
 */
#include "MediaFixtures.h"
#include "PrivateBus.h"
#include "TestHelpers.h"
#include "TestProcesses.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// One object of the accessibility tree: a bus name and a path.
struct Node
{
    QString service;
    // A path is unique only within its service, so both fields are needed to address an object. An
    // empty path means that no node was found.
    QString path;
};

// Waits at most 10 seconds. A failed call gives back an error message instead of a reply, so
// callers have to look at what they got.
QDBusMessage call(const QDBusConnection &bus, const Node &node, const QString &interface, const QString &method,
                  const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 10000);
}

const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");

// Reads an array of (bus name, object path) pairs. Reading moves the position inside the argument
// although it is const, so labels() can call this in the middle of a structure and carry on after
// the array.
QList<Node> nodes(const QDBusArgument &argument)
{
    QList<Node> found;
    argument.beginArray();
    while (!argument.atEnd()) {
        Node node;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> node.service >> path;
        argument.endStructure();
        node.path = path.path();
        found << node;
    }
    argument.endArray();
    return found;
}

} // namespace

// What a screen reader really hears of the running window, through the desktop's accessibility
// bus: the real Pelorin under Xvfb, asked over AT-SPI as Orca asks.
class TestAtSpi : public QObject
{
    Q_OBJECT

    PrivateBus m_session;
    QTemporaryDir m_home;
    QProcess m_busLauncher;
    QProcess m_display;
    QProcess m_app;
    // QDBusConnection has no default constructor, so this starts as an unconnected, nameless one
    // and is replaced in initTestCase.
    QDBusConnection m_a11y{QString()};

    QString name(const Node &node) const
    {
        // The name is a D-Bus property, not a method, so it is read through the Properties
        // interface and comes wrapped in a variant that has to be unpacked.
        const QDBusMessage reply = call(m_a11y, node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {accessible, QStringLiteral("Name")});
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments().first().value<QDBusVariant>().variant().toString();
    }
    QString role(const Node &node) const
    {
        const QDBusMessage reply = call(m_a11y, node, accessible, QStringLiteral("GetRoleName"));
        return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
    }
    QList<Node> children(const Node &node) const
    {
        const QDBusMessage reply = call(m_a11y, node, accessible, QStringLiteral("GetChildren"));
        return reply.arguments().isEmpty() ? QList<Node>() : nodes(reply.arguments().first().value<QDBusArgument>());
    }
    // The names of the labels a node is labelled by.
    QStringList labels(const Node &node) const
    {
        QStringList found;
        const QDBusMessage reply = call(m_a11y, node, accessible, QStringLiteral("GetRelationSet"));
        if (reply.arguments().isEmpty())
            return found;
        // The const matters: on a non-const QDBusArgument, beginStructure() picks the overload for
        // writing instead of the one for reading.
        const QDBusArgument set = reply.arguments().first().value<QDBusArgument>();
        set.beginArray();
        while (!set.atEnd()) {
            uint kind = 0;
            set.beginStructure();
            set >> kind;
            // The targets are read for every kind of relation and filtered inside the loop.
            // Skipping the read for other kinds would leave the position in front of the array
            // when endStructure() is called.
            for (const Node &target : nodes(set))
                if (kind == 2) // ATSPI_RELATION_LABELLED_BY
                    found << name(target);
            set.endStructure();
        }
        set.endArray();
        return found;
    }
    QStringList actions(const Node &node) const
    {
        QStringList found;
        const QDBusMessage reply =
            call(m_a11y, node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
        // An object without the Action interface answers with an error, which counts as having no
        // actions.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return found;
        const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString action, description, keys;
            list.beginStructure();
            // Each entry holds three strings. All are read to reach the end of the structure, but
            // only the first, the action's name, is kept.
            list >> action >> description >> keys;
            list.endStructure();
            found << action;
        }
        list.endArray();
        return found;
    }
    // Every node under `root` with its role and name, depth first.
    void walk(const Node &root, const std::function<void(const Node &, const QString &, const QString &)> &visit,
              int depth = 0) const
    {
        visit(root, role(root), name(root));
        // The limit bounds the recursion should the tree be very deep or lead back to itself. The
        // root has depth 0, so nodes down to depth 40 are visited, but not their children.
        if (depth < 40)
            for (const Node &child : children(root))
                walk(child, visit, depth + 1);
    }
    // The application Pelorin as the registry lists it; empty until it registered.
    Node application() const
    {
        // The registry's root object has the running accessible applications as its children.
        const Node root{QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")};
        for (const Node &app : children(root))
            if (name(app) == str("Pelorin"))
                return app;
        return {};
    }
    // The first node under the application with this role whose name satisfies `matches`.
    Node find(const QString &wantedRole, const std::function<bool(const QString &)> &matches) const
    {
        Node found;
        walk(application(), [&](const Node &node, const QString &nodeRole, const QString &nodeName) {
            // walk() cannot be stopped early, so the test for an empty path is what keeps the
            // first match from being replaced by a later one.
            if (found.path.isEmpty() && nodeRole == wantedRole && matches(nodeName))
                found = node;
        });
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString xvfb = QStandardPaths::findExecutable(str("Xvfb"));
        const QString launcher = str("/usr/libexec/at-spi-bus-launcher");
        // A skip in initTestCase skips every case of the class.
        if (xvfb.isEmpty() || !QFileInfo(launcher).isExecutable())
            QSKIP("needs Xvfb and at-spi2-core");
        QVERIFY2(m_session.isRunning(), "dbus-daemon did not start");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(str("DBUS_SESSION_BUS_ADDRESS"), m_session.address());
        m_busLauncher.setProcessEnvironment(environment);
        m_busLauncher.start(launcher, {str("--launch-immediately")});
        QVERIFY(m_busLauncher.waitForStarted());
        QDBusConnection session = m_session.connect();
        QString address;
        // The launcher takes its bus name some time after the process has started. Until then the
        // call fails, the address stays empty and the question is asked again.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
                    str("org.a11y.Bus"), str("/org/a11y/bus"), str("org.a11y.Bus"), str("GetAddress")));
                address = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                    ? reply.arguments().first().toString()
                    : QString();
                return !address.isEmpty();
            },
            10000));
        // The bus answers its address a moment before it takes connections.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         // connectToBus() hands back the existing connection when the name is
                         // already taken, even one that failed. Dropping the name first makes each
                         // round a real new attempt.
                         QDBusConnection::disconnectFromBus(str("a11y"));
                         m_a11y = QDBusConnection::connectToBus(address, str("a11y"));
                         return m_a11y.isConnected();
                     },
                     10000),
                 qPrintable(address + str(": ") + m_a11y.lastError().message()));

        m_display.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -displayfd Xvfb picks a free display number itself and writes it to the given
        // descriptor, here standard output, once it is ready. Reading that line is therefore also
        // the wait for the server.
        m_display.start(xvfb, {str("-displayfd"), str("1"), str("-screen"), str("0"), str("1280x800x24")});
        QVERIFY(m_display.waitForReadyRead(10000));
        // A line "99" with its newline becomes ":99".
        const QString display = str(":") + QString::fromLatin1(m_display.readLine()).trimmed();

        MediaFixtures fixtures(m_home.filePath(str("media")));
        const QString tone = fixtures.toneWav();
        QVERIFY(!tone.isEmpty());
        for (const char *folder : {"config", "data", "cache", "runtime"})
            QDir().mkpath(m_home.filePath(QString::fromLatin1(folder)));
        environment.insert(str("DISPLAY"), display);
        // Set explicitly, because the inherited environment may name another platform plugin that
        // would not use the Xvfb display.
        environment.insert(str("QT_QPA_PLATFORM"), str("xcb"));
        // Makes Qt publish its accessibility tree even though no screen reader has announced
        // itself on this bus.
        environment.insert(str("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), str("1"));
        environment.insert(str("PELORIN_INSTANCE_ID"), uniqueInstanceId());
        // The four XDG folders lie in the temporary home, so the application neither reads nor
        // changes the settings of the user running the test.
        environment.insert(str("XDG_CONFIG_HOME"), m_home.filePath(str("config")));
        environment.insert(str("XDG_DATA_HOME"), m_home.filePath(str("data")));
        environment.insert(str("XDG_CACHE_HOME"), m_home.filePath(str("cache")));
        environment.insert(str("XDG_RUNTIME_DIR"), m_home.filePath(str("runtime")));
        m_app.setProcessEnvironment(environment);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The build directory comes from PELORIN_BUILD_DIR, which must be set. The tone file is
        // passed as an argument, and the conversion case relies on its row.
        m_app.start(QDir(QString::fromLocal8Bit(qgetenv("PELORIN_BUILD_DIR"))).filePath(str("src/app/Pelorin")),
                    {tone});
        QVERIFY(m_app.waitForStarted());
        // A started process is not yet a registered one, so the registry is polled until the
        // application's node appears.
        QVERIFY2(QTest::qWaitFor([&] { return !application().path.isEmpty(); }, 30000), "Pelorin never registered");
    }

    void cleanupTestCase()
    {
        // The application goes first, while its display and bus still exist. Each process gets 5
        // seconds to end by itself before it is killed. After a skip none was started, and these
        // calls then do nothing.
        for (QProcess *process : {&m_app, &m_display, &m_busLauncher}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    // The pickers without a caption on screen are heard by their labels, not their entries.
    void pickersAreLabelled_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("label");
        QTest::newRow("sample rate") << str("Original sample rate") << str("Sample Rate");
        QTest::newRow("channels") << str("Original channels") << str("Channels");
        QTest::newRow("format") << str("MP3") << str("Format");
    }
    void pickersAreLabelled()
    {
        QFETCH(QString, entry);
        QFETCH(QString, label);
        // The picker's own name is the entry it currently shows, so it is found by that. The
        // caption is reachable only through the labelled-by relation, which must hold exactly one
        // name.
        const Node picker = find(str("combo box"), [&](const QString &shown) { return shown == entry; });
        QVERIFY2(!picker.path.isEmpty(), qPrintable(entry));
        QCOMPARE(labels(picker), QStringList{label});
    }

    // Once converted, the row holds its Show in File Manager button and offers it as an action.
    void aConvertedRowShowsItsFile()
    {
        // The file has to be analysed before it can be converted, and a row name ending in "Ready"
        // shows that it has been.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !find(str("list item"), [](const QString &row) {
                            return row.endsWith(str("Ready"));
                        }).path.isEmpty();
            },
            30000));
        const Node convert = find(str("push button"), [](const QString &button) { return button == str("Convert"); });
        QVERIFY(!convert.path.isEmpty());
        QVERIFY(actions(convert).contains(str("Press")));
        // DoAction takes an index into the list from GetActions, not a name. The reply is not
        // looked at: success shows in the row's changed name below.
        call(m_a11y, convert, str("org.a11y.atspi.Action"), str("DoAction"), {0});
        Node row;
        QVERIFY(QTest::qWaitFor(
            [&] {
                row = find(str("list item"), [](const QString &shown) { return shown.contains(str("converted to")); });
                return !row.path.isEmpty();
            },
            60000));
        QVERIFY(actions(row).contains(str("Show in File Manager")));
        // The button must be a child node of its own, besides the action of the same name on the
        // row.
        const QList<Node> inside = children(row);
        QCOMPARE(inside.size(), 1);
        QCOMPARE(role(inside.first()), str("push button"));
        QCOMPARE(name(inside.first()), str("Show in File Manager"));
    }
};

QTEST_GUILESS_MAIN(TestAtSpi)
#include "tst_atspi.moc"
