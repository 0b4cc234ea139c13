/*
 * Loads the user's settings from a QSettings store into fields and writes each change back. The
 * constructor checks the type of every stored value and puts a default in place of one it can't
 * use. After that getters read the fields alone, and setters go through `store`, which updates the
 * field, hands the value to `save` and then notifies. `save` puts the value into QSettings and
 * queues one `flush`, which syncs the file and keeps track of whether the last write failed.
 */
#include "Preferences.h"

#include "SettingsFile.h"

#include <QThread>
#include <QVariantMap>

namespace {

// These are the names in the settings file. With a key renamed, the value stored under the old
// name is no longer found and the default applies.
const QString kFormat = QStringLiteral("format");
const QString kPresets = QStringLiteral("presets");
const QString kResolution = QStringLiteral("resolution");
const QString kSampleRate = QStringLiteral("sampleRate");
const QString kChannels = QStringLiteral("channels");
const QString kOutputLocation = QStringLiteral("outputLocation");
const QString kOutputFolder = QStringLiteral("outputFolder");
const QString kLastAddFolder = QStringLiteral("lastAddFolder");
const QString kPreserveFolders = QStringLiteral("preserveFolders");
const QString kConcurrency = QStringLiteral("concurrency");
const QString kHardwareAcceleration = QStringLiteral("hardwareAcceleration");
const QString kFFmpegPath = QStringLiteral("ffmpegPath");
const QString kPlaySound = QStringLiteral("playSound");
const QString kKeepSourceDates = QStringLiteral("keepSourceDates");
const QString kSkipAlreadyConverted = QStringLiteral("skipAlreadyConverted");
const QString kCopyCompanionFiles = QStringLiteral("copyCompanionFiles");
const QString kInstallUpdates = QStringLiteral("installUpdatesAutomatically");
const QString kHighestVerifiedBuild = QStringLiteral("highestVerifiedBuild");
const QString kLastSuccessfulUpdateCheck = QStringLiteral("lastSuccessfulUpdateCheck");

// Tests the stored type, not whether the value could be converted: the text "4" and a boolean are
// both refused.
bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

// A missing key and a value of another type both give a null string, which the lookups by raw
// value then turn into their default.
QString readText(const QSettings &store, const QString &key)
{
    const QVariant value = store.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// A stored boolean is used only when it really is one; anything else reads as the default.
bool readSwitch(const QSettings &store, const QString &key, bool fallback = true)
{
    const QVariant value = store.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

// All or nothing: a single entry that is not text drops the whole map, and each format then uses
// its default preset.
QMap<QString, QString> readPresets(const QSettings &store)
{
    const QVariant value = store.value(kPresets);
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    QMap<QString, QString> presets;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return {};
        presets.insert(it.key(), it.value().toString());
    }
    return presets;
}

} // namespace

// Fills the fields directly instead of through the setters, so loading writes nothing and emits
// nothing.
Preferences::Preferences(QSettings *defaults, int activeProcessorCount, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    const QSettings &store = *m_defaults;
    m_format = OutputFormat::fromRawValue(readText(store, kFormat)).value_or(OutputFormat::mp3);
    m_presetByFormat = readPresets(store);
    m_resolution = videoResolutionFromRawValue(readText(store, kResolution)).value_or(VideoResolution::original);

    // The type is tested before the conversion, because `toLongLong` gives 0 for unusable text and
    // 0 is the valid raw value of `original`.
    const QVariant rate = store.value(kSampleRate);
    m_sampleRate = isInteger(rate) ? audioSampleRateFromRawValue(rate.toLongLong()).value_or(AudioSampleRate::original)
                                   : AudioSampleRate::original;

    m_channels = audioChannelsFromRawValue(readText(store, kChannels)).value_or(AudioChannels::original);
    m_outputLocation = readText(store, kOutputLocation) == QLatin1String("customFolder") ? OutputLocation::customFolder
                                                                                         : OutputLocation::sourceFolder;
    m_outputFolderPath = readText(store, kOutputFolder);
    m_customFFmpegPath = readText(store, kFFmpegPath);
    m_lastAddFolder = readText(store, kLastAddFolder);
    m_preserveFolderStructure = readSwitch(store, kPreserveFolders);
    m_hardwareAcceleration = readSwitch(store, kHardwareAcceleration);
    m_playSoundWhenDone = readSwitch(store, kPlaySound);
    m_keepSourceDates = readSwitch(store, kKeepSourceDates);
    m_skipAlreadyConverted = readSwitch(store, kSkipAlreadyConverted, false);
    m_copyCompanionFiles = readSwitch(store, kCopyCompanionFiles);
    m_installUpdatesAutomatically = readSwitch(store, kInstallUpdates);
    readUpdateRecords(store);

    const QVariant concurrency = store.value(kConcurrency);
    const qlonglong storedJobs = concurrency.toLongLong();
    // The range is tested before the cast to int, which would otherwise cut a large number to a
    // plausible one: 4294967298 would become 2.
    if (isInteger(concurrency) && storedJobs >= std::numeric_limits<int>::min()
        && storedJobs <= std::numeric_limits<int>::max()) {
        m_maxConcurrentJobs = int(storedJobs);
    } else {
        // The default is worked out only when no usable number is stored, and it is not saved, so
        // it follows the machine until the user picks a value.
        m_maxConcurrentJobs =
            defaultConcurrency(activeProcessorCount > 0 ? activeProcessorCount : QThread::idealThreadCount());
    }
}

// Integer division rounds down: 5 cores give 2, 7 give 3, 12 give 6, and from 16 on the answer
// stays 8.
int Preferences::defaultConcurrency(int activeProcessorCount)
{
    if (activeProcessorCount < 6)
        return 2;
    return std::min(activeProcessorCount / 2, 8);
}

// The stored id is checked at each read, because the map may hold one the format doesn't offer.
// With "500" stored for `mp3` the answer is "320"; the map itself is left as it is.
QString Preferences::presetID() const
{
    const QString stored = m_presetByFormat.value(m_format.rawValue());
    return m_format.hasPreset(stored) && !stored.isNull() ? stored : m_format.defaultPresetID();
}

// Takes the preset through `presetID()`, so the copy holds an id the format really offers. Changes
// made to the preferences later don't reach a copy already handed out.
ConversionSettings Preferences::conversionSettings() const
{
    ConversionSettings settings;
    settings.format = m_format;
    settings.presetID = presetID();
    settings.resolution = m_resolution;
    settings.sampleRate = m_sampleRate;
    settings.channels = m_channels;
    settings.hardwareAcceleration = m_hardwareAcceleration;
    settings.keepSourceDates = m_keepSourceDates;
    settings.skipAlreadyConverted = m_skipAlreadyConverted;
    settings.copyCompanionFiles = m_copyCompanionFiles;
    return settings;
}

std::optional<QUrl> Preferences::outputFolderURL() const
{
    if (m_outputFolderPath.isEmpty())
        return std::nullopt;
    QString path = m_outputFolderPath;
    // The closing slash marks the URL as a folder. Without it, resolving a file name against the
    // URL would replace the last folder instead of going into it.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QUrl::fromLocalFile(path);
}

// A queued call dies with its receiver, so changes still waiting for it are written here.
Preferences::~Preferences()
{
    if (m_flushPending)
        flush();
}

// The value is in the store as soon as this returns; only the write to the file waits. The first
// change queues the call and later ones find the flag set and join it.
void Preferences::save(const QString &key, const QVariant &value)
{
    m_defaults->setValue(key, value);
    // A drag over a stepper sets many values in one pass: they reach the file in one write.
    if (m_flushPending)
        return;
    m_flushPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct call to `flush` may have written everything already, and then there is
            // nothing left to do.
            if (m_flushPending)
                flush();
        },
        Qt::QueuedConnection);
}

void Preferences::flush()
{
    // Cleared first, so that a setter called from a handler of the signals below queues a new
    // write.
    m_flushPending = false;
    m_defaults->sync();
    // After an error the status stays set for good; whether this write landed is then read back.
    if (m_defaults->status() == QSettings::NoError || SettingsFile::isSaved(*m_defaults)) {
        // Recovery is announced only after a failure; ordinary writes succeed silently. The error
        // is reset before the signal, so handlers already see it gone.
        if (m_writeError) {
            m_writeError.reset();
            Q_EMIT writeRecovered();
        }
        return;
    }
    m_writeError = SettingsError{m_defaults->fileName()};
    Q_EMIT writeFailed(*m_writeError);
}

// The common path of the setters. `value` is what the field holds and `stored` its form in the
// file, for example `hz48000` and 48000.
template<typename T>
void Preferences::store(T &field, const T &value, const QString &key, const QVariant &stored,
                        void (Preferences::*notify)())
{
    // Compared before the assignment, which would make the two equal. The signal goes out last, so
    // handlers read the new value from the getter and the store.
    const bool changed = !(field == value);
    field = value;
    save(key, stored);
    if (changed)
        Q_EMIT(this->*notify)();
}

// A sample rate the new format doesn't offer goes back to `original`: 96 kHz chosen for `flac` is
// dropped on a change to `mp3`, while 48 kHz is kept. `formatChanged` goes out before that reset.
void Preferences::setFormat(OutputFormat format)
{
    store(m_format, format, kFormat, format.rawValue(), &Preferences::formatChanged);
    if (!m_format.sampleRateOptions().contains(m_sampleRate))
        setSampleRate(AudioSampleRate::original);
}

// Files the id under the current format, so each format remembers its own choice and the format
// has to be set first. The change is made on a copy because `store` compares the new map with the
// old one. The id isn't checked here; `presetID()` does that on reading.
void Preferences::setPresetID(const QString &presetID)
{
    QMap<QString, QString> presets = m_presetByFormat;
    presets.insert(m_format.rawValue(), presetID);
    QVariantMap stored;
    for (auto it = presets.cbegin(); it != presets.cend(); ++it)
        stored.insert(it.key(), it.value());
    store(m_presetByFormat, presets, kPresets, stored, &Preferences::presetByFormatChanged);
}

void Preferences::setResolution(VideoResolution resolution)
{
    store(m_resolution, resolution, kResolution, rawValue(resolution), &Preferences::resolutionChanged);
}

void Preferences::setSampleRate(AudioSampleRate sampleRate)
{
    store(m_sampleRate, sampleRate, kSampleRate, rawValue(sampleRate), &Preferences::sampleRateChanged);
}

void Preferences::setChannels(AudioChannels channels)
{
    store(m_channels, channels, kChannels, rawValue(channels), &Preferences::channelsChanged);
}

void Preferences::setOutputLocation(OutputLocation location)
{
    store(m_outputLocation, location, kOutputLocation, rawValue(location), &Preferences::outputLocationChanged);
}

void Preferences::setOutputFolderPath(const QString &path)
{
    store(m_outputFolderPath, path, kOutputFolder, path, &Preferences::outputFolderPathChanged);
}

void Preferences::setLastAddFolder(const QString &path)
{
    store(m_lastAddFolder, path, kLastAddFolder, path, &Preferences::lastAddFolderChanged);
}

// The second `preserve` becomes a QVariant holding a bool, the one type `readSwitch` accepts. The
// other switches are stored the same way.
void Preferences::setPreserveFolderStructure(bool preserve)
{
    store(m_preserveFolderStructure, preserve, kPreserveFolders, preserve,
          &Preferences::preserveFolderStructureChanged);
}

void Preferences::setMaxConcurrentJobs(int jobs)
{
    store(m_maxConcurrentJobs, jobs, kConcurrency, jobs, &Preferences::maxConcurrentJobsChanged);
}

void Preferences::setHardwareAcceleration(bool on)
{
    store(m_hardwareAcceleration, on, kHardwareAcceleration, on, &Preferences::hardwareAccelerationChanged);
}

void Preferences::setCustomFFmpegPath(const QString &path)
{
    store(m_customFFmpegPath, path, kFFmpegPath, path, &Preferences::customFFmpegPathChanged);
}

void Preferences::setPlaySoundWhenDone(bool on)
{
    store(m_playSoundWhenDone, on, kPlaySound, on, &Preferences::playSoundWhenDoneChanged);
}

void Preferences::setKeepSourceDates(bool on)
{
    store(m_keepSourceDates, on, kKeepSourceDates, on, &Preferences::keepSourceDatesChanged);
}

void Preferences::setSkipAlreadyConverted(bool on)
{
    store(m_skipAlreadyConverted, on, kSkipAlreadyConverted, on, &Preferences::skipAlreadyConvertedChanged);
}

void Preferences::setCopyCompanionFiles(bool on)
{
    store(m_copyCompanionFiles, on, kCopyCompanionFiles, on, &Preferences::copyCompanionFilesChanged);
}

void Preferences::setInstallUpdatesAutomatically(bool on)
{
    store(m_installUpdatesAutomatically, on, kInstallUpdates, on, &Preferences::installUpdatesAutomaticallyChanged);
}

// A missing, non-integer or negative build number reads as 0, and text that is not an ISO time
// reads as an invalid time.
void Preferences::readUpdateRecords(const QSettings &store)
{
    const QVariant build = store.value(kHighestVerifiedBuild);
    m_highestVerifiedBuild = isInteger(build) ? std::max<qlonglong>(build.toLongLong(), 0) : 0;
    const QDateTime checked = QDateTime::fromString(readText(store, kLastSuccessfulUpdateCheck), Qt::ISODateWithMs);
    m_lastSuccessfulUpdateCheck = checked.isValid() ? checked.toUTC() : QDateTime();
}

// Stored as a 64-bit integer, one of the types `isInteger` accepts, so large build numbers are not
// cut.
void Preferences::setHighestVerifiedBuild(qint64 build)
{
    store(m_highestVerifiedBuild, build, kHighestVerifiedBuild, QVariant::fromValue<qlonglong>(build),
          &Preferences::highestVerifiedBuildChanged);
}

// Brings the time to UTC before comparing and storing: 14:00 at two hours ahead of UTC is saved as
// 12:00 with milliseconds and a "Z". An invalid time is stored as a null string, which
// `readUpdateRecords` turns back into an invalid time.
void Preferences::setLastSuccessfulUpdateCheck(const QDateTime &time)
{
    const QDateTime utc = time.isValid() ? time.toUTC() : QDateTime();
    store(m_lastSuccessfulUpdateCheck, utc, kLastSuccessfulUpdateCheck,
          utc.isValid() ? utc.toString(Qt::ISODateWithMs) : QString(), &Preferences::lastSuccessfulUpdateCheckChanged);
}
