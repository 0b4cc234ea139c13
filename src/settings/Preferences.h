#pragma once

#include "settings/ConversionSettings.h"
#include "settings/CueSheetEncoding.h"
#include "settings/NamePattern.h"
#include "settings/OptionEnums.h"
#include "settings/OutputFormat.h"
#include "settings/OutputLocation.h"
#include "settings/Setting.h"
#include "settings/SettingsError.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <optional>

// One preference, declared once: its property, getter, setter and change signal, and the
// `Setting` that loads it (under `key`, `fallback` when missing or refused by `valid`) and
// that `assign` saves.
#define PELORIN_PREFERENCE(Type, name, setter, key, fallback, valid)                                                   \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                                  \
public:                                                                                                                \
    Type name() const                                                                                                  \
    {                                                                                                                  \
        return m_##name.value();                                                                                       \
    }                                                                                                                  \
    void setter(const Type &value)                                                                                     \
    {                                                                                                                  \
        assign(m_##name, value, &Preferences::name##Changed);                                                          \
    }                                                                                                                  \
Q_SIGNALS:                                                                                                             \
    void name##Changed();                                                                                              \
                                                                                                                       \
private:                                                                                                               \
    Setting<Type> m_##name{*m_store, QStringLiteral(key), fallback, valid};

// Every persistent user setting. Reads the store once; each value set goes into the store at
// once and reaches the file on the next pass of the event loop, all changes of one pass in one
// write (and at destruction). A value set back to its default leaves the file, so a later
// default applies to it. A write of an equal value is still saved but notifies nobody.
class Preferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString presetID READ presetID WRITE setPresetID NOTIFY presetByFormatChanged)

public:
    using PresetMap = QMap<QString, QString>;
    static constexpr int minConcurrentJobs = 1;
    static constexpr int maxConcurrentJobsLimit = 16;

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

    // The preset of the current format: the one remembered for it when the format has it,
    // otherwise the format's default. Setting it remembers it for the current format.
    QString presetID() const;
    void setPresetID(const QString &presetID);

    // The user's current choices; `softwareEncoders` and `hardwareEncoders` are left empty.
    ConversionSettings conversionSettings() const;
    std::optional<QUrl> outputFolderURL() const;
    // The output name pattern in effect; a stored text that is no pattern reads as the default.
    NamePattern outputNamePattern() const;
    // Whether patterned names avoid what other systems cannot store, `automatic` resolved.
    bool replacesUnsafeCharacters() const;

Q_SIGNALS:
    // The preferences could not be written; the values stay in effect for this run. Emitted
    // for every write that fails, and there is one per pass of the event loop with changes.
    void writeFailed(const SettingsError &error);
    // A write succeeded after one had failed: `writeError()` is empty again.
    void writeRecovered();

private:
    static bool isConcurrency(const int &jobs) { return jobs >= minConcurrentJobs && jobs <= maxConcurrentJobsLimit; }
    static bool isNotNegative(const qint64 &number) { return number >= 0; }
    static bool isNamePattern(const QString &text) { return NamePattern::isValid(text); }
    static bool isCueSheetEncoding(const QString &name) { return CueSheetEncoding::isOffered(name); }

    template<typename T>
    void assign(Setting<T> &setting, const T &value, void (Preferences::*notify)());
    void scheduleFlush();
    void dropUnofferedSampleRate();

    QSettings *m_store;
    int m_processorCount;
    bool m_flushPending = false;
    std::optional<SettingsError> m_writeError;

    // One line a preference: type, name, setter, key, default, validation.
    PELORIN_PREFERENCE(OutputFormat, format, setFormat, "format", OutputFormat(OutputFormat::mp3), nullptr)
    // Format raw value to the id of the preset chosen for it; every format remembers its own.
    PELORIN_PREFERENCE(PresetMap, presetByFormat, setPresetByFormat, "presets", PresetMap(), nullptr)
    PELORIN_PREFERENCE(VideoResolution, resolution, setResolution, "resolution", VideoResolution::original, nullptr)
    PELORIN_PREFERENCE(AudioSampleRate, sampleRate, setSampleRate, "sampleRate", AudioSampleRate::original, nullptr)
    PELORIN_PREFERENCE(AudioChannels, channels, setChannels, "channels", AudioChannels::original, nullptr)
    PELORIN_PREFERENCE(ReplayGainMode, replayGain, setReplayGain, "replayGain", ReplayGainMode::off, nullptr)
    // "Normalize loudness": the target, off by default; with album mode one gain per folder.
    PELORIN_PREFERENCE(LoudnessTarget, normalization, setNormalization, "normalizeLoudness", LoudnessTarget::off,
                       nullptr)
    PELORIN_PREFERENCE(bool, normalizeAlbums, setNormalizeAlbums, "normalizeAlbums", false, nullptr)
    PELORIN_PREFERENCE(OutputLocation, outputLocation, setOutputLocation, "outputLocation",
                       OutputLocation::sourceFolder, nullptr)
    PELORIN_PREFERENCE(QString, outputFolderPath, setOutputFolderPath, "outputFolder", QString(), nullptr)
    PELORIN_PREFERENCE(bool, preserveFolderStructure, setPreserveFolderStructure, "preserveFolders", true, nullptr)
    // How outputs are named and which folders below the destination they go to.
    PELORIN_PREFERENCE(QString, namePattern, setNamePattern, "namePattern", NamePattern::defaultPattern(),
                       &isNamePattern)
    PELORIN_PREFERENCE(UnsafeCharacters, unsafeCharacters, setUnsafeCharacters, "unsafeCharacters",
                       UnsafeCharacters::automatic, nullptr)
    PELORIN_PREFERENCE(int, maxConcurrentJobs, setMaxConcurrentJobs, "concurrency",
                       defaultConcurrency(m_processorCount), &isConcurrency)
    PELORIN_PREFERENCE(bool, hardwareAcceleration, setHardwareAcceleration, "hardwareAcceleration", true, nullptr)
    PELORIN_PREFERENCE(QString, customFFmpegPath, setCustomFFmpegPath, "ffmpegPath", QString(), nullptr)
    // The folder the Add panel last added from; empty before the first add.
    PELORIN_PREFERENCE(QString, lastAddFolder, setLastAddFolder, "lastAddFolder", QString(), nullptr)
    PELORIN_PREFERENCE(bool, playSoundWhenDone, setPlaySoundWhenDone, "playSound", true, nullptr)
    // Outputs get the source's modification and access times.
    PELORIN_PREFERENCE(bool, keepSourceDates, setKeepSourceDates, "keepSourceDates", true, nullptr)
    // A source whose output name exists, at least as new as the source, is not converted again.
    PELORIN_PREFERENCE(bool, skipAlreadyConverted, setSkipAlreadyConverted, "skipAlreadyConverted", false, nullptr)
    // Cover images, lyrics and cue sheets follow the music into a mirrored folder; it applies
    // only where subfolders are kept in a custom destination.
    PELORIN_PREFERENCE(bool, copyCompanionFiles, setCopyCompanionFiles, "copyCompanionFiles", true, nullptr)
    // The encoding of cue sheets that are neither marked nor valid UTF-8 (`CueSheetEncoding`); it
    // applies to the albums added after it changed.
    PELORIN_PREFERENCE(QString, cueSheetEncoding, setCueSheetEncoding, "cueSheetEncoding",
                       CueSheetEncoding::automatic(), &isCueSheetEncoding)
    PELORIN_PREFERENCE(bool, installUpdatesAutomatically, setInstallUpdatesAutomatically, "installUpdatesAutomatically",
                       true, nullptr)
    // The highest build whose signed manifest and archive both verified and staged; 0 when none did.
    PELORIN_PREFERENCE(qint64, highestVerifiedBuild, setHighestVerifiedBuild, "highestVerifiedBuild", 0, &isNotNegative)
    // The last install at quit that failed, as the updater wrote it (JSON); empty when the last
    // install attempt succeeded or none failed.
    PELORIN_PREFERENCE(QString, failedInstall, setFailedInstall, "failedInstall", QString(), nullptr)
    // When an update check last ended without an error, in UTC; invalid when none has.
    PELORIN_PREFERENCE(QDateTime, lastSuccessfulUpdateCheck, setLastSuccessfulUpdateCheck, "lastSuccessfulUpdateCheck",
                       QDateTime(), nullptr)
    // The main window's size and place on screen as the window system saves them; empty at first.
    PELORIN_PREFERENCE(QByteArray, mainWindowGeometry, setMainWindowGeometry, "mainWindowGeometry", QByteArray(),
                       nullptr)
};

template<typename T>
inline void Preferences::assign(Setting<T> &setting, const T &value, void (Preferences::*notify)())
{
    const bool changed = setting.assign(value);
    if (setting.isDefault())
        m_store->remove(setting.key());
    else
        m_store->setValue(setting.key(), setting.stored());
    scheduleFlush();
    if (changed)
        Q_EMIT(this->*notify)();
}
