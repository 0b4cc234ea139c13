// The window at a start after a run was killed: the files it had converted and checked, but not
// yet named, are finished by the model, and the window says so once.
#include "AppTranslations.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/RecoveredOutputsBanner.h"
#include "model/FileIdentity.h"
#include "model/PartFileJournal.h"

#include "ModelFixture.h"
#include "TestFiles.h"
#include "TestHelpers.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestRecoveredOutputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTranslations::install(QLocale(QLocale::English)); }

    // A killed run's journal with part files noted complete (and one still being written):
    // the finished ones take their names and the notice names them; the unfinished one is
    // deleted without a word, and a start with nothing finished shows no notice.
    void finishedFilesOfAKilledRunAreTold_data()
    {
        QTest::addColumn<QStringList>("complete"); // the outputs noted complete
        QTest::addColumn<QString>("expectedMessage"); // empty: no notice

        QTest::newRow("one finished file")
            << strings({"song.mp3"}) << str("1 file converted before Pelorin stopped was finished.");
        QTest::newRow("two finished files")
            << strings({"a.mp3", "b.mp3"}) << str("2 files converted before Pelorin stopped were finished.");
        QTest::newRow("only an unfinished file") << QStringList() << QString();
    }
    void finishedFilesOfAKilledRunAreTold()
    {
        QFETCH(QStringList, complete);
        QFETCH(QString, expectedMessage);

        QTemporaryDir home;
        const QString journals = home.filePath(str("journal"));
        const QString out = home.filePath(str("out"));
        QVERIFY(QDir().mkpath(out));
        const auto writePart = [](const QString &part) {
            QFile file(part);
            return file.open(QIODevice::WriteOnly) && file.write("converted") == 9;
        };
        QStringList expectedList;
        {
            // Left as a killed run leaves it: its entries still listed, its lock gone with it.
            PartFileJournal killed(journals);
            for (const QString &name : std::as_const(complete)) {
                const QString output = QDir(out).filePath(name);
                const QString part = PartFileJournal::partPathFor(output, str("0123456789ab"));
                QVERIFY(writePart(part));
                killed.add(part);
                killed.noteComplete(part, output, *FileIdentity::at(part));
                expectedList << output;
            }
            const QString unfinished =
                PartFileJournal::partPathFor(QDir(out).filePath(str("c.mp3")), str("ba9876543210"));
            QVERIFY(writePart(unfinished));
            killed.add(unfinished);
        }

        ModelFixture fixture({}, [&](AppModel::Options &options) {
            options.journalDirectory = journals;
            options.toolSearchFolders = QStringList(); // no ffmpeg is needed to finish them
        });
        MainWindow window(*fixture.model, {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RecoveredOutputsBanner &banner = *child<RecoveredOutputsBanner>(window, "recoveredOutputsBanner");

        QCOMPARE(filesUnder(out), complete);
        for (const QString &output : std::as_const(expectedList))
            QCOMPARE(contents(output), QByteArray("converted"));
        if (expectedMessage.isEmpty()) {
            QVERIFY(banner.isHidden());
            return;
        }
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.messageLabel()->text(), expectedMessage);
        QCOMPARE(banner.listText(), expectedList.join(QLatin1Char('\n')));
        QCOMPARE(banner.messageLabel()->toolTip(), banner.listText());

        // Show List shows the names in full view; Dismiss puts the notice away for good.
        QTest::mouseClick(banner.showListButton(), Qt::LeftButton);
        QDialog *list = nullptr;
        QTRY_VERIFY((list = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        auto *shown = child<QPlainTextEdit>(list, "finishedList");
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->toPlainText(), banner.listText());
        list->close();
        QTest::mouseClick(banner.dismissButton(), Qt::LeftButton);
        QVERIFY(banner.isHidden());
    }
};

QTEST_MAIN(TestRecoveredOutputs)
#include "tst_recoveredoutputs.moc"
