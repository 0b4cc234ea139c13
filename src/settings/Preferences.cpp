/*
 * Resolves the stored settings into values the rest of the program can use, and carries changes to
 * the file. A setter puts its value into the store and calls `scheduleFlush`, which queues one
 * `flush`; that syncs the store and reports failure or recovery.
 */
#include "Preferences.h"

#include "SettingsFile.h"

#include <QThread>

// `m_store` and `m_processorCount` must stay declared before the settings, whose initializers read
// them.
Preferences::Preferences(QSettings *defaults, int activeProcessorCount, QObject *parent)
    : QObject(parent)
    , m_store(defaults)
    , m_processorCount(activeProcessorCount > 0 ? activeProcessorCount : QThread::idealThreadCount())
{
    // The settings load themselves as members. A remembered preset its format does not have is
    // dropped here, in memory only: nothing is written back while loading.
    PresetMap presets = m_presetByFormat.value();
    // `erase` already returns the next entry, so only kept entries advance. Entries of an unknown
    // format are kept.
    for (auto it = presets.begin(); it != presets.end();) {
        const auto format = OutputFormat::fromRawValue(it.key());
        if (format && !format->hasPreset(it.value()))
            it = presets.erase(it);
        else
            ++it;
    }
    m_presetByFormat.assign(presets);

    // A direct call within `setFormat`, ahead of listeners connected later, so they already see a
    // sample rate the new format offers.
    connect(this, &Preferences::formatChanged, this, &Preferences::dropUnofferedSampleRate);
}

// 4 cores give 2, 7 give 3, 12 give 6 and 32 give 8.
int Preferences::defaultConcurrency(int activeProcessorCount)
{
    if (activeProcessorCount < 6)
        return 2;
    return std::min(activeProcessorCount / 2, 8);
}

QString Preferences::presetID() const
{
    // A format without an entry yields a null string, which the next line rejects.
    const QString stored = presetByFormat().value(format().rawValue());
    return format().hasPreset(stored) && !stored.isNull() ? stored : format().defaultPresetID();
}

void Preferences::setPresetID(const QString &presetID)
{
    PresetMap presets = presetByFormat();
    // The format's own default needs no entry: the map stays empty until a choice differs.
    if (presetID == format().defaultPresetID())
        presets.remove(format().rawValue());
    else
        presets.insert(format().rawValue(), presetID);
    setPresetByFormat(presets);
}

// Emits `sampleRateChanged` at most, not `formatChanged`, so it cannot call itself again.
void Preferences::dropUnofferedSampleRate()
{
    if (!format().sampleRateOptions().contains(sampleRate()))
        setSampleRate(AudioSampleRate::original);
}

ConversionSettings Preferences::conversionSettings() const
{
    ConversionSettings settings;
    settings.format = format();
    settings.presetID = presetID();
    settings.resolution = resolution();
    settings.sampleRate = sampleRate();
    settings.channels = channels();
    settings.replayGain = replayGain();
    settings.normalization = normalization();
    settings.normalizeAlbums = normalizeAlbums();
    settings.hardwareAcceleration = hardwareAcceleration();
    settings.keepSourceDates = keepSourceDates();
    settings.skipAlreadyConverted = skipAlreadyConverted();
    settings.copyCompanionFiles = copyCompanionFiles();
    settings.namePattern = outputNamePattern().text();
    settings.replacesUnsafeCharacters = replacesUnsafeCharacters();
    settings.outputLocation = outputLocation();
    settings.outputFolder = outputFolderURL();
    settings.preserveFolderStructure = preserveFolderStructure();
    return settings;
}

NamePattern Preferences::outputNamePattern() const
{
    // Setting a value does not run its validator, so text that is no pattern can get here during a
    // run.
    if (auto pattern = NamePattern::parse(namePattern()))
        return *pattern;
    // Dereferenced unchecked: the default pattern must always parse.
    return *NamePattern::parse(NamePattern::defaultPattern());
}

bool Preferences::replacesUnsafeCharacters() const
{
    switch (unsafeCharacters()) {
    case UnsafeCharacters::replace: return true;
    case UnsafeCharacters::keep: return false;
    case UnsafeCharacters::automatic: break;
    }
    // `automatic` replaces only when a custom folder is chosen and its path is not empty.
    return outputLocation() == OutputLocation::customFolder && outputFolderURL().has_value();
}

std::optional<QUrl> Preferences::outputFolderURL() const
{
    if (outputFolderPath().isEmpty())
        return std::nullopt;
    QString path = outputFolderPath();
    // With the final slash, a name resolved against the URL lands inside the folder instead of
    // replacing its last part.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QUrl::fromLocalFile(path);
}

Preferences::~Preferences()
{
    if (m_flushPending)
        flush();
}

void Preferences::scheduleFlush()
{
    // A drag over a stepper sets many values in one pass: they reach the file in one write.
    if (m_flushPending)
        return;
    m_flushPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct `flush` may have written everything already; this queued call then does
            // nothing.
            if (m_flushPending)
                flush();
        },
        Qt::QueuedConnection);
}

void Preferences::flush()
{
    // Cleared before the signals below, so a slot that changes a setting can schedule another
    // write.
    m_flushPending = false;
    m_store->sync();
    // After an error the status stays set for good; whether this write landed is then read back.
    if (m_store->status() == QSettings::NoError || SettingsFile::isSaved(*m_store)) {
        if (m_writeError) {
            // Reset before the signal, so its receivers find `writeError()` empty.
            m_writeError.reset();
            Q_EMIT writeRecovered();
        }
        return;
    }
    m_writeError = SettingsError{m_store->fileName()};
    Q_EMIT writeFailed(*m_writeError);
}
