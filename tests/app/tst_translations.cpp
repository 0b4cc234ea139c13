/*
 * Checks the shipped translations from three sides: the texts each one gives, the room those texts
 * get in the real windows, and the language the built program picks from its environment. The
 * first two install a translation inside the test process, which is shared state, so both install
 * their own before they create any text, and English is put back at the end. The third starts the
 * program as a child and reads its help text.
 */
#include "AppTranslations.h"
#include "ElidedLabel.h"
#include "ElidedLinkButton.h"
#include "mainwindow/FFmpegMissingBanner.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/StatusBadge.h"
#include "model/OutputFileError.h"
#include "platform/fakes/FakeFileRevealer.h"
#include "preferences/SettingsView.h"

#include "ModelFixture.h"
#include "TestHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QToolBar>

namespace {

// Makes entries with made-up paths, from /media/file0.wav on; no file is created, and the second
// field stays empty.
QList<ScannedFile> files(int count)
{
    QList<ScannedFile> list;
    for (int index = 0; index < count; ++index)
        list.append({QUrl::fromLocalFile(QStringLiteral("/media/file%1.wav").arg(index)), std::nullopt});
    return list;
}

QString titleFor(int count)
{
    // A new model for each call, so the title counts just these files and nothing from an earlier
    // call.
    ModelFixture fixture;
    fixture.model->append(files(count));
    return MainWindow::subtitle(*fixture.model);
}

// The texts of `window` that do not get the room they need: labels and buttons narrower than
// their text, and toolbar commands pushed into the overflow menu. Labels that elide on purpose and
// labels that wrap are left out.
QStringList cutTexts(QWidget &window)
{
    QStringList cut;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        // A label is measured against its minimum size hint, whereas buttons and combo boxes are
        // measured against their full size hint. Hidden widgets are skipped, so a caller must have
        // everything on screen first.
        if (label->isVisible() && !label->wordWrap() && !qobject_cast<ElidedLabel *>(label)
            && label->width() < label->minimumSizeHint().width())
            cut << label->text();
    }
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !qobject_cast<ElidedLinkButton *>(button)
            && button->width() < button->sizeHint().width())
            cut << button->text();
    }
    for (QComboBox *combo : window.findChildren<QComboBox *>()) {
        if (combo->isVisible() && combo->width() < combo->sizeHint().width())
            cut << combo->currentText();
    }
    for (QToolBar *toolbar : window.findChildren<QToolBar *>()) {
        for (QAction *action : toolbar->actions()) {
            QWidget *widget = toolbar->widgetForAction(action);
            // A toolbar short of room hides the widget of an action while the action itself stays
            // visible; that mismatch marks a command in the overflow menu. Separators have no text
            // to lose, and actions without a widget have nothing to check.
            if (action->isVisible() && !action->isSeparator() && widget && !widget->isVisible())
                cut << action->text();
        }
    }
    return cut;
}

} // namespace

// Each shipped translation, loaded the way the application loads it: plural forms, the model's
// error texts, and Qt's own texts for the same language.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { AppTranslations::install(QLocale(QLocale::English)); }

    void translationRenders_data()
    {
        QTest::addColumn<QString>("locale");
        // The name install() returns, which can be shorter than the locale asked for: de_DE gives
        // de, whereas pt_BR keeps its region.
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("oneFile");
        QTest::addColumn<QString>("twoFiles");
        QTest::addColumn<QString>("oneByte");
        QTest::addColumn<QString>("nameTaken");
        QTest::addColumn<QString>("qtCancel");

        QTest::newRow("German") << str("de_DE") << str("de") << str("1 Datei") << str("2 Dateien") << str("1 Byte")
                                << str("Eine Datei mit dem Namen der Ausgabe ist bereits vorhanden")
                                << str("Abbrechen");
        QTest::newRow("French") << str("fr_FR") << str("fr") << str("1 fichier") << str("2 fichiers") << str("1 octet")
                                << str("Un fichier portant le nom du résultat existe déjà") << str("Annuler");
        QTest::newRow("Spanish") << str("es_ES") << str("es") << str("1 archivo") << str("2 archivos") << str("1 byte")
                                 << str("Ya existe un archivo con el nombre del resultado") << str("Cancelar");
        QTest::newRow("Brazilian Portuguese")
            << str("pt_BR") << str("pt_BR") << str("1 arquivo") << str("2 arquivos") << str("1 byte")
            << str("Já existe um arquivo com o nome do resultado") << str("Cancelar");
        // The empty last column leaves Qt's own text unchecked for this row; the application's
        // texts fall back to English.
        QTest::newRow("a language without a translation reads English")
            << str("ja_JP") << str("en") << str("1 file") << str("2 files") << str("1 byte")
            << str("A file with the output's name already exists") << QString();
        QTest::newRow("English") << str("en_GB") << str("en") << str("1 file") << str("2 files") << str("1 byte")
                                 << str("A file with the output's name already exists") << str("Cancel");
    }

    void translationRenders()
    {
        QFETCH(QString, locale);
        QFETCH(QString, loaded);
        QFETCH(QString, oneFile);
        QFETCH(QString, twoFiles);
        QFETCH(QString, oneByte);
        QFETCH(QString, nameTaken);
        QFETCH(QString, qtCancel);

        QCOMPARE(AppTranslations::install(QLocale(locale)), loaded);
        QCOMPARE(titleFor(1), oneFile);
        QCOMPARE(titleFor(2), twoFiles);
        QCOMPARE(StatusBadge::byteCount(1, QLocale(locale)), oneByte);
        QCOMPARE(OutputFileError::nameTakenByAnother().errorDescription(), nameTaken);
        // The context and source text are Qt's own, so outside English this passes only if Qt's
        // translation was loaded beside the application's.
        if (!qtCancel.isEmpty())
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
    }

    void nothingIsCut_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en_US", "de_DE", "fr_FR", "es_ES", "pt_BR"})
            QTest::newRow(locale) << str(locale);
    }

    // The window at its usual size and the preferences window, with the ffmpeg banner showing.
    void nothingIsCut()
    {
        QFETCH(QString, locale);
        // Installed before the windows are built, so that their texts are made in this language.
        AppTranslations::install(QLocale(locale));
        // With no folder to search, no ffmpeg is found, which is what brings up the banner looked
        // for below.
        ModelFixture fixture({}, [](AppModel::Options &options) { options.toolSearchFolders = QStringList(); });
        MainWindow window(*fixture.model,
                          MainWindow::Services{std::make_shared<FakeFileRevealer>(), str("sudo apt install ffmpeg")});
        window.resize(940, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        fixture.model->append(files(3));
        const auto *banner = window.findChild<FFmpegMissingBanner *>();
        QVERIFY(banner);
        // The banner may appear a little after the window, so this polls. Measuring earlier could
        // miss its texts, since cutTexts() passes over hidden widgets.
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(cutTexts(window), QStringList());

        SettingsView settings(*fixture.model, nullptr);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QCOMPARE(cutTexts(settings), QStringList());
    }

    // The desktop's language reaches the program through the environment: LANGUAGE lists the
    // languages in order of preference, else LC_ALL, LC_MESSAGES or LANG names the locale.
    void programFollowsTheDesktopLanguage_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("LANG") << strings({"LANG=de_DE.UTF-8"}) << str("Aufruf: Pelorin [DATEI | ORDNER]...");
        QTest::newRow("LC_ALL over LANG") << strings({"LANG=de_DE.UTF-8", "LC_ALL=fr_FR.UTF-8"})
                                          << str("Utilisation : Pelorin [FICHIER | DOSSIER]...");
        // There is no Japanese translation, so the next entry, pt_BR, wins over both de and the
        // English in LANG.
        QTest::newRow("LANGUAGE list, first one missing")
            << strings({"LANG=en_US.UTF-8", "LANGUAGE=ja:pt_BR:de"}) << str("Uso: Pelorin [ARQUIVO | PASTA]...");
        QTest::newRow("C locale") << strings({"LANG=C"}) << str("Usage: Pelorin [FILE | FOLDER]...");
    }

    void programFollowsTheDesktopLanguage()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, firstLine);
        const QString app = QDir(QString::fromLocal8Bit(qgetenv("PELORIN_BUILD_DIR"))).filePath(str("src/app/Pelorin"));
        QVERIFY2(QFileInfo(app).isExecutable(), qPrintable(app));

        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // Settings inherited from the tester's desktop would outrank a row's own: a leftover
        // LC_ALL beats the LANG of the first row.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            variables.remove(QString::fromLatin1(name));
        // Splits at the first equals sign: LANG=de_DE.UTF-8 becomes the name LANG and the value
        // de_DE.UTF-8, and a later equals sign would stay in the value.
        for (const QString &variable : environment)
            variables.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        QProcess process;
        process.setProcessEnvironment(variables);
        process.start(app, {str("--help")});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 0);
        // Just the usage line is compared, so the rest of the help can change freely. The bytes
        // are read as UTF-8, whatever the test's own locale is.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0), firstLine);
    }
};

// The windows here are real widgets, so a core application without a GUI would not do.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
