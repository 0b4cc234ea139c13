#include "platform/CanberraSoundPlayer.h"

#include <QElapsedTimer>
#include <QTest>

class tst_CanberraSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void soundNamesMapToThemeEvents_data()
    {
        QTest::addColumn<QString>("soundName");
        QTest::addColumn<QString>("eventId");
        QTest::newRow("failure") << QStringLiteral("Basso") << QStringLiteral("dialog-error");
        QTest::newRow("success") << QStringLiteral("Glass") << QStringLiteral("complete");
        QTest::newRow("unknown name") << QStringLiteral("Ping") << QString();
        QTest::newRow("names are exact") << QStringLiteral("glass") << QString();
    }

    void soundNamesMapToThemeEvents()
    {
        QFETCH(QString, soundName);
        QFETCH(QString, eventId);
        QCOMPARE(CanberraSoundPlayer::eventId(soundName), eventId);
    }

    // Test machines have no sound device (and may lack a sound server): playing is then silent,
    // and must neither fail nor hold up the caller.
    void playingWithoutSoundDeviceReturns_data()
    {
        QTest::addColumn<QString>("soundName");
        QTest::newRow("Basso") << QStringLiteral("Basso");
        QTest::newRow("Glass") << QStringLiteral("Glass");
        QTest::newRow("unknown name") << QStringLiteral("Ping");
    }

    void playingWithoutSoundDeviceReturns()
    {
        QFETCH(QString, soundName);
        QElapsedTimer elapsed;
        elapsed.start();
        {
            CanberraSoundPlayer player(QStringLiteral("org.pelorin.Pelorin"));
            player.play(soundName);
            player.play(soundName);
        }
        // Far above any real start-up of a sound backend; only a hang gets near it.
        QCOMPARE_LT(elapsed.elapsed(), 10000);
    }
};

QTEST_GUILESS_MAIN(tst_CanberraSoundPlayer)
#include "tst_CanberraSoundPlayer.moc"
