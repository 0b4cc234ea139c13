#pragma once

#include "settings/NamePattern.h"
#include "settings/OptionEnums.h"
#include "settings/OutputFormat.h"
#include "settings/OutputLocation.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// The VA-API encoders that really work on this computer, and the render node they use.
struct HardwareEncoders
{
    QSet<QString> encoders; // subset of "h264_vaapi", "hevc_vaapi"
    QString renderNode; // for example "/dev/dri/renderD128"; empty when `encoders` is empty

    bool contains(const QString &encoder) const { return encoders.contains(encoder); }
    friend bool operator==(const HardwareEncoders &, const HardwareEncoders &) = default;
};

// Everything one batch needs to build its ffmpeg command lines and to finish its outputs; a
// value, copied per batch.
struct ConversionSettings
{
    OutputFormat format = OutputFormat::mp3;
    QString presetID = QStringLiteral("320");
    VideoResolution resolution = VideoResolution::original;
    AudioSampleRate sampleRate = AudioSampleRate::original;
    AudioChannels channels = AudioChannels::original;
    ReplayGainMode replayGain = ReplayGainMode::off;
    // Loudness normalisation while converting: off, or the target; with `normalizeAlbums`, one
    // gain for all files of a source folder, so the album keeps its relative levels.
    LoudnessTarget normalization = LoudnessTarget::off;
    bool normalizeAlbums = false;
    bool hardwareAcceleration = true;
    QSet<QString> softwareEncoders; // which of "libx264", "libx265" the located ffmpeg offers
    HardwareEncoders hardwareEncoders;
    bool keepSourceDates = true;
    bool skipAlreadyConverted = false;
    bool copyCompanionFiles = true;
    // How outputs are named: the pattern's text (a valid one) and whether the names avoid what
    // FAT, exFAT and SMB cannot store, decided for the batch's destination.
    QString namePattern = NamePattern::defaultPattern();
    bool replacesUnsafeCharacters = false;
    // Where outputs go: beside their sources, or into `outputFolder` (a folder URL), recreating
    // the added folders' structure when `preserveFolderStructure`. A batch keeps the destination
    // it started with, so one chosen meanwhile takes the next batch's files.
    OutputLocation outputLocation = OutputLocation::sourceFolder;
    std::optional<QUrl> outputFolder;
    bool preserveFolderStructure = true;

    // Converting with `other` makes the same output, in content and name: the same format,
    // preset and the options that apply to the format, loudness tags and name pattern. What a
    // batch found on this computer (encoders) and what it does beside the output (dates,
    // companions, skipping) do not count.
    bool makesSameOutputAs(const ConversionSettings &other) const;

    friend bool operator==(const ConversionSettings &, const ConversionSettings &) = default;
};
