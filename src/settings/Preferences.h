#pragma once

#include "settings/ConversionSettings.h"
#include "settings/OptionEnums.h"
#include "settings/OutputFormat.h"
#include "settings/OutputLocation.h"
#include "settings/SettingsError.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <optional>

// Every persistent user setting. Reads the store once; each value set goes into the store at
// once and reaches the file on the next pass of the event loop, all changes of one pass in one
// write (and at destruction). A write of an equal value is still saved but notifies nobody.
class Preferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OutputFormat format READ format WRITE setFormat NOTIFY formatChanged)
    Q_PROPERTY(QString presetID READ presetID WRITE setPresetID NOTIFY presetByFormatChanged)
    Q_PROPERTY(VideoResolution resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)
    Q_PROPERTY(AudioSampleRate sampleRate READ sampleRate WRITE setSampleRate NOTIFY sampleRateChanged)
    Q_PROPERTY(AudioChannels channels READ channels WRITE setChannels NOTIFY channelsChanged)
    Q_PROPERTY(OutputLocation outputLocation READ outputLocation WRITE setOutputLocation NOTIFY outputLocationChanged)
    Q_PROPERTY(QString outputFolderPath READ outputFolderPath WRITE setOutputFolderPath NOTIFY outputFolderPathChanged)
    Q_PROPERTY(bool preserveFolderStructure READ preserveFolderStructure WRITE setPreserveFolderStructure NOTIFY
                   preserveFolderStructureChanged)
    Q_PROPERTY(int maxConcurrentJobs READ maxConcurrentJobs WRITE setMaxConcurrentJobs NOTIFY maxConcurrentJobsChanged)
    Q_PROPERTY(bool hardwareAcceleration READ hardwareAcceleration WRITE setHardwareAcceleration NOTIFY
                   hardwareAccelerationChanged)
    Q_PROPERTY(QString customFFmpegPath READ customFFmpegPath WRITE setCustomFFmpegPath NOTIFY customFFmpegPathChanged)
    Q_PROPERTY(bool playSoundWhenDone READ playSoundWhenDone WRITE setPlaySoundWhenDone NOTIFY playSoundWhenDoneChanged)
    Q_PROPERTY(bool keepSourceDates READ keepSourceDates WRITE setKeepSourceDates NOTIFY keepSourceDatesChanged)
    Q_PROPERTY(bool skipAlreadyConverted READ skipAlreadyConverted WRITE setSkipAlreadyConverted NOTIFY
                   skipAlreadyConvertedChanged)
    Q_PROPERTY(
        bool copyCompanionFiles READ copyCompanionFiles WRITE setCopyCompanionFiles NOTIFY copyCompanionFilesChanged)
    Q_PROPERTY(bool installUpdatesAutomatically READ installUpdatesAutomatically WRITE setInstallUpdatesAutomatically
                   NOTIFY installUpdatesAutomaticallyChanged)
    Q_PROPERTY(qint64 highestVerifiedBuild READ highestVerifiedBuild WRITE setHighestVerifiedBuild NOTIFY
                   highestVerifiedBuildChanged)
    Q_PROPERTY(QDateTime lastSuccessfulUpdateCheck READ lastSuccessfulUpdateCheck WRITE setLastSuccessfulUpdateCheck
                   NOTIFY lastSuccessfulUpdateCheckChanged)

public:
    // `defaults` is the store; the preferences do not own it and it must outlive them.
    // `activeProcessorCount` decides the default concurrency; 0 asks the platform.
    explicit Preferences(QSettings *defaults, int activeProcessorCount = 0, QObject *parent = nullptr);
    ~Preferences() override;

    // Writes what is pending now instead of on the next pass of the event loop.
    void flush();
    // The last write that failed, until one succeeds (`writeRecovered`).
    const std::optional<SettingsError> &writeError() const { return m_writeError; }

    // Half the cores, at least 2 and at most 8; machines below 6 cores get 2.
    static int defaultConcurrency(int activeProcessorCount);

    OutputFormat format() const { return m_format; }
    QMap<QString, QString> presetByFormat() const { return m_presetByFormat; }
    QString presetID() const;
    VideoResolution resolution() const { return m_resolution; }
    AudioSampleRate sampleRate() const { return m_sampleRate; }
    AudioChannels channels() const { return m_channels; }
    OutputLocation outputLocation() const { return m_outputLocation; }
    QString outputFolderPath() const { return m_outputFolderPath; }
    bool preserveFolderStructure() const { return m_preserveFolderStructure; }
    int maxConcurrentJobs() const { return m_maxConcurrentJobs; }
    bool hardwareAcceleration() const { return m_hardwareAcceleration; }
    QString customFFmpegPath() const { return m_customFFmpegPath; }
    // The folder the Add panel last added from; empty before the first add.
    QString lastAddFolder() const { return m_lastAddFolder; }
    bool playSoundWhenDone() const { return m_playSoundWhenDone; }
    // Outputs get the source's modification and access times. On by default.
    bool keepSourceDates() const { return m_keepSourceDates; }
    // A source whose output name exists, at least as new as the source, is not converted
    // again. Off by default.
    bool skipAlreadyConverted() const { return m_skipAlreadyConverted; }
    // Cover images, lyrics and cue sheets follow the music into a mirrored folder. On by
    // default; it applies only where subfolders are kept in a custom destination.
    bool copyCompanionFiles() const { return m_copyCompanionFiles; }
    bool installUpdatesAutomatically() const { return m_installUpdatesAutomatically; }
    // The highest build number of a correctly signed manifest ever seen; 0 when none was.
    qint64 highestVerifiedBuild() const { return m_highestVerifiedBuild; }
    // When an update check last ended without an error, in UTC; invalid when none has.
    QDateTime lastSuccessfulUpdateCheck() const { return m_lastSuccessfulUpdateCheck; }

    // The user's current choices; `softwareEncoders` and `hardwareEncoders` are left empty.
    ConversionSettings conversionSettings() const;
    std::optional<QUrl> outputFolderURL() const;

    void setFormat(OutputFormat format);
    void setPresetID(const QString &presetID);
    void setResolution(VideoResolution resolution);
    void setSampleRate(AudioSampleRate sampleRate);
    void setChannels(AudioChannels channels);
    void setOutputLocation(OutputLocation location);
    void setOutputFolderPath(const QString &path);
    void setPreserveFolderStructure(bool preserve);
    void setMaxConcurrentJobs(int jobs);
    void setHardwareAcceleration(bool on);
    void setCustomFFmpegPath(const QString &path);
    void setLastAddFolder(const QString &path);
    void setPlaySoundWhenDone(bool on);
    void setKeepSourceDates(bool on);
    void setSkipAlreadyConverted(bool on);
    void setCopyCompanionFiles(bool on);
    void setInstallUpdatesAutomatically(bool on);
    void setHighestVerifiedBuild(qint64 build);
    void setLastSuccessfulUpdateCheck(const QDateTime &time);

Q_SIGNALS:
    void formatChanged();
    void presetByFormatChanged();
    void resolutionChanged();
    void sampleRateChanged();
    void channelsChanged();
    void outputLocationChanged();
    void outputFolderPathChanged();
    void preserveFolderStructureChanged();
    void maxConcurrentJobsChanged();
    void hardwareAccelerationChanged();
    void customFFmpegPathChanged();
    void lastAddFolderChanged();
    void playSoundWhenDoneChanged();
    void keepSourceDatesChanged();
    void skipAlreadyConvertedChanged();
    void copyCompanionFilesChanged();
    void installUpdatesAutomaticallyChanged();
    // The preferences could not be written; the values stay in effect for this run. Emitted
    // for every write that fails, and there is one per pass of the event loop with changes.
    void writeFailed(const SettingsError &error);
    // A write succeeded after one had failed: `writeError()` is empty again.
    void writeRecovered();
    void highestVerifiedBuildChanged();
    void lastSuccessfulUpdateCheckChanged();

private:
    void save(const QString &key, const QVariant &value);
    void readUpdateRecords(const QSettings &store);
    template<typename T>
    void store(T &field, const T &value, const QString &key, const QVariant &stored, void (Preferences::*notify)());

    QSettings *m_defaults;
    bool m_flushPending = false;
    std::optional<SettingsError> m_writeError;
    OutputFormat m_format = OutputFormat::mp3;
    QMap<QString, QString> m_presetByFormat;
    VideoResolution m_resolution = VideoResolution::original;
    AudioSampleRate m_sampleRate = AudioSampleRate::original;
    AudioChannels m_channels = AudioChannels::original;
    OutputLocation m_outputLocation = OutputLocation::sourceFolder;
    QString m_outputFolderPath;
    bool m_preserveFolderStructure = true;
    int m_maxConcurrentJobs = 2;
    bool m_hardwareAcceleration = true;
    QString m_customFFmpegPath;
    QString m_lastAddFolder;
    bool m_playSoundWhenDone = true;
    bool m_keepSourceDates = true;
    bool m_skipAlreadyConverted = false;
    bool m_copyCompanionFiles = true;
    bool m_installUpdatesAutomatically = true;
    qint64 m_highestVerifiedBuild = 0;
    QDateTime m_lastSuccessfulUpdateCheck;
};
