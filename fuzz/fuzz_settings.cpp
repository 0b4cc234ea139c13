// The settings file as found at start: opened (moved aside when unreadable) and read into
// the preferences and the settings of a batch.
#include "FuzzSupport.h"

#include "settings/Preferences.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = Fuzz::scratchFolder() + QStringLiteral("/config");
    static const QString path = folder + QStringLiteral("/Pelorin.json");
    QDir().mkpath(folder);
    const QByteArrayView bytes = Fuzz::bytesOf(data, size);
    Fuzz::writeFile(path, bytes);
    {
        // The inner scope ends both objects before the folder is emptied. The settings opened here
        // are declared first and so destroyed last, which keeps them alive for as long as the
        // preferences hold the plain pointer to them.
        const SettingsFile::OpenedSettings opened = SettingsFile::openReportingMoves(path);
        if (opened.movedAside)
            Fuzz::require(QFile::exists(*opened.movedAside), "an unreadable file is kept aside");
        Preferences preferences(opened.settings.get(), 4);
        preferences.conversionSettings();
        preferences.outputFolderURL();
        preferences.presetID();
        preferences.presetByFormat();
        preferences.lastSuccessfulUpdateCheck();
        preferences.highestVerifiedBuild();
        preferences.maxConcurrentJobs();
    }
    // The folder path is the same for every input, so what one input leaves behind, a file moved
    // aside included, must not be there for the next.
    Fuzz::emptyFolder(folder);
    return 0;
}
