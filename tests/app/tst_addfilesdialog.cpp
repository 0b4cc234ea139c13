#include "AddFilesDialog.h"

#include "TestHelpers.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class tst_AddFilesDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const char *relative) const { return QDir(m_dir.path()).filePath(str(relative)); }

    static QLineEdit *nameField(AddFilesDialog &dialog)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }

    // The dialog open in the test folder, with the keyboard in its name field.
    bool open(AddFilesDialog &dialog) const
    {
        dialog.setDirectory(m_dir.path());
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog) || !nameField(dialog))
            return false;
        nameField(dialog)->setFocus();
        return QTest::qWaitFor([&] { return nameField(dialog)->hasFocus(); });
    }

private Q_SLOTS:
    // The panel says what it is for.
    void saysWhatToChoose()
    {
        AddFilesDialog dialog;
        QCOMPARE(dialog.windowTitle(), str("Choose audio and video files or folders to convert"));
    }

    void initTestCase()
    {
        QVERIFY(QDir().mkpath(path("Music/Album")));
        QFile song(path("Music/song.wav"));
        QVERIFY(song.open(QIODevice::WriteOnly));
    }

    // Typing a folder and pressing Enter opens it, whether typed as a whole path or as a name
    // the view has selected meanwhile; nothing is added.
    void typedFolderAndEnterOpensIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("whole path") << path("Music");
        QTest::newRow("name in the folder shown") << str("Music");
    }

    void typedFolderAndEnterOpensIt()
    {
        QFETCH(QString, typed);
        AddFilesDialog dialog;
        QVERIFY(open(dialog));
        QTest::keyClicks(nameField(dialog), typed);
        QTest::keyClick(nameField(dialog), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.chosen().isEmpty());
        QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(path("Music")).canonicalPath());
        QCOMPARE(nameField(dialog)->text(), QString());

        // In the opened folder, a file typed and confirmed is added.
        QTest::keyClicks(nameField(dialog), str("song.wav"));
        QTest::keyClick(nameField(dialog), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen().size(), 1);
        QCOMPARE(QFileInfo(dialog.chosen().first().toLocalFile()).canonicalFilePath(),
                 QFileInfo(path("Music/song.wav")).canonicalFilePath());
    }

    // Audio and video files are shown, either kind alone, or everything; the name column is
    // not squeezed; a start folder is where it opens.
    void filtersAndStartFolder()
    {
        AddFilesDialog dialog(nullptr, path("Music"));
        const QStringList filters = dialog.nameFilters();
        QCOMPARE(filters.size(), 4);
        QVERIFY(filters.at(0).contains(str("*.flac")) && filters.at(0).contains(str("*.mkv")));
        QVERIFY(filters.at(1).contains(str("*.flac")) && !filters.at(1).contains(str("*.mkv")));
        QVERIFY(!filters.at(2).contains(str("*.flac")) && filters.at(2).contains(str("*.mkv")));
        QCOMPARE(filters.at(3), str("All files (*)"));
        QCOMPARE(dialog.selectedNameFilter(), filters.at(0));
        QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(path("Music")).canonicalPath());
        QCOMPARE(dialog.viewMode(), QFileDialog::Detail);
    }

    // The Add button adds the typed folder: that is what it is for, and what it says.
    void addButtonAddsATypedFolder()
    {
        AddFilesDialog dialog;
        QVERIFY(open(dialog));
        QTest::keyClicks(nameField(dialog), path("Music"));
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QPushButton *add = buttons->button(QDialogButtonBox::Open);
        QVERIFY(add);
        QCOMPARE(add->text(), str("Add"));
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen().size(), 1);
        QCOMPARE(QFileInfo(dialog.chosen().first().toLocalFile()).canonicalFilePath(),
                 QFileInfo(path("Music")).canonicalFilePath());
    }
};

QTEST_MAIN(tst_AddFilesDialog)
#include "tst_addfilesdialog.moc"
