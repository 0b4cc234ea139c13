/*
 * Feeds made-up os-release texts to InstallCommand::ffmpegFromOsRelease and compares the ffmpeg
 * install command it picks. The _data function supplies the rows and the test function of the same
 * name runs once per row, so a distribution is covered by adding a row. The texts are given
 * inline, so the result does not depend on the machine's own os-release.
 */
#include "platform/InstallCommand.h"

#include "TestHelpers.h"

#include <QTest>

class TestInstallCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ffmpegFromOsRelease_data()
    {
        QTest::addColumn<QString>("osRelease");
        QTest::addColumn<QString>("command"); // empty: none

        QTest::newRow("debian") << str("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n")
                                << str("sudo apt install ffmpeg");
        QTest::newRow("ubuntu quoted") << str("ID=\"ubuntu\"\nID_LIKE=debian\n") << str("sudo apt install ffmpeg");
        // One quoted value names two families; either of them leads to apt.
        QTest::newRow("derivative through ID_LIKE")
            << str("ID=linuxmint\nID_LIKE=\"ubuntu debian\"\n") << str("sudo apt install ffmpeg");
        QTest::newRow("fedora") << str("NAME=Fedora\nID=fedora\n") << str("sudo dnf install ffmpeg");
        QTest::newRow("arch") << str("ID=arch\n") << str("sudo pacman -S ffmpeg");
        QTest::newRow("arch-like") << str("ID=manjaro\nID_LIKE=arch\n") << str("sudo pacman -S ffmpeg");
        QTest::newRow("opensuse tumbleweed")
            << str("ID=\"opensuse-tumbleweed\"\nID_LIKE=\"opensuse suse\"\n") << str("sudo zypper install ffmpeg");
        // ID_LIKE stands first, so taking the first line that matches would answer apt. The order
        // of the lines must not matter.
        QTest::newRow("own id wins over ID_LIKE")
            << str("ID_LIKE=debian\nID=fedora\n") << str("sudo dnf install ffmpeg");
        // A plain search for "ID=" would also hit VERSION_ID and answer apt.
        QTest::newRow("VERSION_ID is not ID") << str("VERSION_ID=debian\nID=gentoo\n") << QString();
        QTest::newRow("unknown") << str("ID=gentoo\n") << QString();
        QTest::newRow("empty file") << QString() << QString();
    }

    void ffmpegFromOsRelease()
    {
        QFETCH(QString, osRelease);
        QFETCH(QString, command);
        // value_or turns "no command" into the empty string that the rows use for none.
        QCOMPARE(InstallCommand::ffmpegFromOsRelease(osRelease).value_or(QString()), command);
    }
};

QTEST_GUILESS_MAIN(TestInstallCommand)
#include "tst_InstallCommand.moc"
