/*
 * Checks where a reveal ends up: with the file manager service if one owns its name on the bus,
 * otherwise in the callback that opens the containing folder. Each side has its own connection to
 * a private bus, though both live in this process. The service's `shown` and the test's m_opened
 * record the two outcomes.
 */
#include "PrivateBus.h"

#include "platform/FileManagerRevealer.h"

#include <QTest>

// Stands in for a file manager on the bus: records what it was asked to show.
class FileManagerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public Q_SLOTS:
    // QtDBus exports the slot under its own name and argument types, so both must match the
    // FileManager1 interface.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shown += uris;
    }
};

class tst_FileManagerRevealer : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    // Folders handed to the callback, emptied by init() before each test.
    QList<QUrl> m_opened;

    std::function<void(const QUrl &)> recordOpened()
    {
        return [this](const QUrl &url) { m_opened.append(url); };
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_bus.isRunning()); }
    void init() { m_opened.clear(); }

    void fileManagerSelectsTheFile()
    {
        QDBusConnection serviceBus = m_bus.connect();
        FileManagerService service;
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        FileManagerRevealer revealer(recordOpened(), m_bus.connect());
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/Some Folder/song #1.flac"));
        revealer.reveal(file);
        QTRY_COMPARE(service.shown, QStringList{file.toString(QUrl::FullyEncoded)});
        // The connection stays open as long as m_bus, so the name is given up here; otherwise the
        // next test would still find a file manager.
        serviceBus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    }

    void withoutAFileManagerTheFolderOpens()
    {
        FileManagerRevealer revealer(recordOpened(), m_bus.connect());
        revealer.reveal(QUrl::fromLocalFile(QStringLiteral("/tmp/Some Folder/song.flac")));
        // Polls, because the absence of the service may become known only with the bus's answer.
        QTRY_COMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/Some Folder"))});
    }

    void withoutABusTheFolderOpens()
    {
        FileManagerRevealer revealer(recordOpened(), QDBusConnection(QStringLiteral("not connected")));
        revealer.reveal(QUrl::fromLocalFile(QStringLiteral("/tmp/song.flac")));
        // Compares at once, without polling: with no bus to ask, the folder must be opened before
        // reveal() returns.
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp"))});
    }

    void openingAFolderOpensIt()
    {
        FileManagerRevealer revealer(recordOpened(), m_bus.connect());
        revealer.openFolder(QUrl::fromLocalFile(QStringLiteral("/tmp/out")));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/out"))});
    }
};

QTEST_GUILESS_MAIN(tst_FileManagerRevealer)
#include "tst_FileManagerRevealer.moc"
