#include "Startup.h"

#include "AppTranslations.h"
#include "Shell.h"
#include "media/AnalysisHelpers.h"
#include "media/ProbeCache.h"
#include "platform/DesktopSingleInstance.h"
#include "platform/ExecutableRunningBundle.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QTimer>

#include <cstdio>

namespace {

// The texts of this file, under the context the translations list them in.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(Startup)
};

// The version and build of the app folder this program runs from, else the ones it was built with.
QString versionText()
{
    const ExecutableRunningBundle bundle;
    const QString version =
        bundle.infoText(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral(PELORIN_VERSION));
    const QString build =
        bundle.infoText(QStringLiteral("CFBundleVersion")).value_or(QString::number(qint64(PELORIN_BUILD)));
    return Texts::tr("Pelorin %1 (build %2)\n").arg(version, build);
}

QString helpText(const QString &program)
{
    return Texts::tr("Usage: %1 [FILE | FOLDER]...\n"
                     "Converts audio and video files into other formats. The files and folders given are added to\n"
                     "the list of the Pelorin window; when Pelorin already runs, they are added to its window.\n"
                     "\n"
                     "Options:\n"
                     "  -h, --help     Show this help and end\n"
                     "  -v, --version  Show the version and build and end\n"
                     "  --             Take every later argument as a file or folder\n")
        .arg(program);
}

// Answers --help or --version on standard output, without a display.
int answerWithoutWindow(int argc, char *argv[], DesktopCommandLine::Action action)
{
    QCoreApplication app(argc, argv);
    AppTranslations::install(QLocale::system());
    const QByteArray text = (action == DesktopCommandLine::Action::help
                                 ? helpText(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                                 : versionText())
                                .toUtf8();
    const bool written = std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

// Says on standard error which arguments did not reach the running copy's window.
void reportNotPassedOn(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        const QByteArray line =
            Texts::tr("Not added to the running Pelorin (not a file on this computer): %1\n").arg(argument).toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
}

} // namespace

void configureApplication()
{
    QApplication::setApplicationName(QStringLiteral("Pelorin"));
    QApplication::setOrganizationName(QStringLiteral("Pelorin"));
    QApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));
    // Docks match the window to the installed desktop file through this id.
    QApplication::setDesktopFileName(QStringLiteral(PELORIN_BUNDLE_ID));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(PELORIN_BUNDLE_ID), QIcon(QStringLiteral(":/pelorin/app-icon.svg"))));
    AppTranslations::install(QLocale::system());
}

DesktopCommandLine parseDesktopCommandLine(const QStringList &arguments)
{
    DesktopCommandLine parsed;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (optionsEnded) {
            parsed.paths.append(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"-h" || argument == u"--help") {
            parsed.action = DesktopCommandLine::Action::help;
            return parsed;
        } else if (argument == u"-v" || argument == u"--version") {
            parsed.action = DesktopCommandLine::Action::version;
            return parsed;
        } else {
            parsed.paths.append(argument);
        }
    }
    return parsed;
}

QList<QUrl> filesFromArguments(const QStringList &arguments, const QString &currentFolder)
{
    QList<QUrl> files;
    for (const QString &argument : arguments) {
        const QUrl url = QUrl::fromUserInput(argument, currentFolder, QUrl::AssumeLocalFile);
        if (url.isLocalFile())
            files.append(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absoluteFilePath()));
        else if (url.isValid())
            files.append(url); // not read, but reported as skipped by its address
    }
    return files;
}

QStringList argumentsNotPassedOn(const QStringList &arguments, const QString &currentFolder)
{
    QStringList refused;
    for (const QString &argument : arguments) {
        const QList<QUrl> files = filesFromArguments({argument}, currentFolder);
        if (files.isEmpty() || !files.first().isLocalFile())
            refused.append(argument);
    }
    return refused;
}

QString singleInstanceId(const QString &chosen)
{
    if (DesktopSingleInstance::isValidApplicationId(chosen))
        return chosen;
    if (!chosen.isEmpty())
        qWarning("PELORIN_INSTANCE_ID is not a valid application id; using %s", PELORIN_BUNDLE_ID);
    return QStringLiteral(PELORIN_BUNDLE_ID);
}

int runApplication(int argc, char *argv[], UpdateSource updateSource)
{
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const auto asked = parseDesktopCommandLine(rawArguments).action; asked != DesktopCommandLine::Action::open)
        return answerWithoutWindow(argc, argv, asked);

    QApplication app(argc, argv);
    configureApplication();
    // Qt has taken its own options (-platform, -style) out of the arguments by now.
    const QStringList paths = parseDesktopCommandLine(QApplication::arguments().mid(1)).paths;
    const QList<QUrl> files = filesFromArguments(paths, QDir::currentPath());

    // A later launch hands its files to the running copy, which adds only local ones (and names
    // other addresses in its window); what it does not add is named here too, for a launch from a
    // terminal. When nobody answers, this copy runs on its own rather than losing them.
    DesktopSingleInstance instance(singleInstanceId(qEnvironmentVariable("PELORIN_INSTANCE_ID")));
    const bool serves = instance.claim();
    if (!serves && instance.forward(files)) {
        reportNotPassedOn(argumentsNotPassedOn(paths, QDir::currentPath()));
        return 0;
    }

    Shell::Options options;
    options.model.analysisCacheDirectory = ProbeCache::defaultFolder();
    options.model.analysisHelper = AnalysisHelpers::locate();
    // Where the system's package manager installs new versions, this copy asks no server for any.
    options.updateSource = updateSource;
    if (updateSource == UpdateSource::application)
        options.updater = UpdaterEnvironment::desktop();
    Shell shell(std::move(options));
    shell.quitOnTerminationSignals();
    if (serves)
        shell.serve(instance);
    shell.window().show();
    shell.open(files);
    // The first check is scheduled once launching has finished.
    if (Updater *updater = shell.updater())
        QTimer::singleShot(0, updater, &Updater::start);
    return QApplication::exec();
}
