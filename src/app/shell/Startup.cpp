#include "Startup.h"

#include "Shell.h"
#include "platform/DesktopSingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

void configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setOrganizationName(QStringLiteral("Pelorin"));
    QApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));
    // Docks match the window to the installed desktop file through this id.
    QApplication::setDesktopFileName(QStringLiteral(PELORIN_BUNDLE_ID));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(PELORIN_BUNDLE_ID), QIcon(QStringLiteral(":/pelorin/app-icon.svg"))));

    // Qt's own texts (dialog buttons) and ours, in the user's language when a translation exists.
    auto *qtTranslator = new QTranslator(qApp);
    if (qtTranslator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    auto *translator = new QTranslator(qApp);
    if (translator->load(QLocale(), QStringLiteral("pelorin"), QStringLiteral("_"), QStringLiteral(":/pelorin/i18n")))
        QCoreApplication::installTranslator(translator);
}

QList<QUrl> filesFromArguments(const QStringList &arguments, const QString &currentFolder)
{
    QList<QUrl> files;
    for (const QString &argument : arguments) {
        const QUrl url = QUrl::fromUserInput(argument, currentFolder, QUrl::AssumeLocalFile);
        if (url.isLocalFile())
            files.append(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath()));
    }
    return files;
}

int runApplication(int argc, char *argv[])
{
    QApplication app(argc, argv);
    configureApplication();
    const QList<QUrl> files = filesFromArguments(QApplication::arguments().mid(1), QDir::currentPath());

    // A later launch hands its files to the running copy. When nobody answers, this copy runs
    // on its own rather than losing them.
    DesktopSingleInstance instance(QStringLiteral(PELORIN_BUNDLE_ID));
    const bool serves = instance.claim();
    if (!serves && instance.forward(files))
        return 0;

    Shell::Options options;
    options.updater = UpdaterEnvironment::desktop();
    Shell shell(std::move(options));
    shell.quitOnTerminationSignals();
    if (serves)
        shell.serve(instance);
    shell.window().show();
    shell.open(files);
    // The first check is scheduled once launching has finished.
    QTimer::singleShot(0, shell.updater(), &Updater::start);
    return QApplication::exec();
}
