/*
 * Wraps one enumerator in a small value type, so a format can be copied, compared, switched on and
 * hashed like the enum while also answering questions about itself. The text from `rawValue`
 * identifies a format outside the program and `fromRawValue` leads back from it.
 */
#pragma once

#include "settings/OptionEnums.h"
#include "settings/QualityPreset.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The eighteen output formats, ten audio then eight video, in the order every list shows them.
class OutputFormat
{
    Q_DECLARE_TR_FUNCTIONS(OutputFormat)
public:
    // The order carries meaning: `isVideo` tests the position, so audio formats must stay before
    // `mp4` and video formats from it onwards.
    enum Case : quint8 {
        mp3,
        aac,
        alac,
        flac,
        wav,
        aiff,
        ogg,
        opus,
        wma,
        ac3,
        mp4,
        hevc,
        prores,
        mkv,
        webm,
        avi,
        wmv,
        gif
    };

    // Deliberately not explicit: a bare enumerator such as `OutputFormat::flac` converts wherever
    // a format is expected.
    constexpr OutputFormat(Case value = mp3)
        : m_case(value)
    {}

    static std::optional<OutputFormat> fromRawValue(QStringView raw);
    static const QList<OutputFormat> &allCases();
    static const QList<OutputFormat> &audioFormats();
    static const QList<OutputFormat> &videoFormats();

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString displayName() const;
    QString fileExtension() const;
    bool supportsCoverArt() const;
    // `flac` is 3 and `mp4` is 10, so it is audio; `mkv` is 13, so it is video.
    constexpr bool isVideo() const { return m_case >= mp4; }
    // Whether the format keeps every sample as it is given (FLAC, WAV, AIFF, ALAC).
    constexpr bool isLossless() const { return m_case == flac || m_case == wav || m_case == aiff || m_case == alac; }
    QList<QualityPreset> presets() const;
    QString defaultPresetID() const;
    bool hasPreset(QStringView presetID) const;
    QList<AudioSampleRate> sampleRateOptions() const;

    friend constexpr bool operator==(OutputFormat, OutputFormat) = default;

private:
    Case m_case;
};

// Hashes the same value that equality compares, as a QHash key requires.
inline size_t qHash(OutputFormat format, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(format.value()), seed);
}
