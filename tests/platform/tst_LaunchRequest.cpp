// What a later launch sends over the single-instance socket, decoded as the serving copy does.
#include "platform/LaunchRequest.h"

#include <QTest>

class tst_LaunchRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("paths");
        const int open = int(LaunchRequest::Kind::open);
        // A request is a verb line, one URL per line and then an empty line. Here the empty line
        // follows the verb at once, so there are no files.
        QTest::newRow("activate") << QByteArray("activate\n\n") << true << int(LaunchRequest::Kind::activate)
                                  << QStringList();
        // Without the closing empty line decode gives no value, so the kind and paths of this row
        // are not compared.
        QTest::newRow("not finished yet") << QByteArray("open\nfile:///a.flac\n") << false << 0 << QStringList();
        // %C3%A9 is the two UTF-8 bytes of one character, so decoding byte by byte would give a
        // wrong name.
        QTest::newRow("encoded names") << QByteArray("open\nfile:///m/a%20b.flac\nfile:///%C3%A9t%C3%A9.mp3\n\n")
                                       << true << open
                                       << QStringList{QStringLiteral("/m/a b.flac"),
                                                      QStringLiteral("/\u00e9t\u00e9.mp3")};
        // The web address and the relative name are dropped singly; the request stays valid with
        // one file of three.
        QTest::newRow("only local files")
            << QByteArray("open\nhttps://example.org/x.mp3\nrelative.ogg\nfile:///ok.ogg\n\n") << true << open
            << QStringList{QStringLiteral("/ok.ogg")};
        // A fragment is no part of a file's name; it came back differently encoded in a resent request.
        QTest::newRow("fragment") << QByteArray("open\nfile:/er###\n\n") << true << open
                                  << QStringList{QStringLiteral("/er")};
        // An unknown verb still makes a complete request, but its file is not passed on.
        QTest::newRow("unknown verb") << QByteArray("refresh\nfile:///a.flac\n\n") << true
                                      << int(LaunchRequest::Kind::unknown) << QStringList();
    }
    void decode()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, complete);
        QFETCH(int, kind);
        QFETCH(QStringList, paths);
        const std::optional<LaunchRequest> request = LaunchRequest::decode(received);
        QCOMPARE(request.has_value(), complete);
        if (!request)
            return;
        QCOMPARE(int(request->kind), kind);
        QStringList decoded;
        // toLocalFile gives an empty string for a URL that is not a local file, so one that
        // slipped through would show up as an extra entry.
        for (const QUrl &file : request->files)
            decoded << file.toLocalFile();
        QCOMPARE(decoded, paths);

        // The same files sent again by a launch read back as the same files.
        if (request->files.isEmpty())
            return;
        // For the fragment row this sends /er, already without its ### part, and expects /er back.
        const std::optional<LaunchRequest> again = LaunchRequest::decode(LaunchRequest::encode(request->files));
        QVERIFY(again.has_value());
        QStringList resent;
        for (const QUrl &file : again->files)
            resent << file.toLocalFile();
        QCOMPARE(resent, paths);
    }

    // Addresses of other machines come apart from the files, to be named rather than read; a
    // relative name or what is no URL at all is neither.
    void otherAddressesComeApart()
    {
        const auto request = LaunchRequest::decode(
            "open\nhttps://example.org/x.mp3\nrelative.ogg\nfile:///ok.ogg\nsftp://nas/a%20b.flac\nnot a uri\n\n");
        QVERIFY(request.has_value());
        QCOMPARE(request->files, QList<QUrl>{QUrl(QStringLiteral("file:///ok.ogg"))});
        QCOMPARE(request->addresses,
                 (QList<QUrl>{QUrl(QStringLiteral("https://example.org/x.mp3")),
                              QUrl(QStringLiteral("sftp://nas/a%20b.flac"))}));
    }
};

QTEST_GUILESS_MAIN(tst_LaunchRequest)
#include "tst_LaunchRequest.moc"
