// ffprobe's description of a file, which carries whatever tags and values the file holds:
// decoded, reduced to the media description, shown as the summary line, judged as an output
// and turned into ffmpeg command lines.
#include "FuzzSupport.h"

#include "ffmpeg/FFmpegCommand.h"
#include "media/MediaProbe.h"
#include "media/MediaSummary.h"
#include "media/OutputVerification.h"
#include "media/ProbeOutput.h"
#include "settings/ConversionSettings.h"
#include "settings/OptionEnums.h"
#include "settings/OutputFormat.h"

#include <QLocale>
#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json = Fuzz::bytesOf(data, size).toByteArray();
    const auto output = ProbeOutput::decode(json);
    if (!output)
        return 0;

    const auto info = MediaProbe::mediaInfo(*output);
    OutputVerification::judge(*output, {true, true});
    if (!info)
        return 0;
    summary(*info, QLocale::c());
    summary(*info, QLocale(QLocale::German, QLocale::Germany));

    // The last bytes pick the settings, so every format and option meets every description
    // over the run.
    const auto pick = [&](size_t fromEnd, const auto &choices) {
        return choices.at(size < fromEnd ? 0 : data[size - fromEnd] % choices.size());
    };
    const OutputFormat format = pick(1, OutputFormat::allCases());
    OutputVerification::judge(*output, OutputVerification::needs(format, *info));
    ConversionSettings settings;
    settings.format = format;
    const QList<QualityPreset> presets = format.presets();
    settings.presetID = presets.isEmpty() ? format.defaultPresetID() : pick(2, presets).id;
    settings.resolution = pick(3, allVideoResolutions());
    settings.sampleRate = pick(4, allAudioSampleRates());
    settings.channels = pick(5, allAudioChannels());
    settings.softwareEncoders = {QStringLiteral("libx264"), QStringLiteral("libx265")};
    if (size > 0 && data[0] % 2 == 0)
        settings.hardwareEncoders = {{QStringLiteral("h264_vaapi"), QStringLiteral("hevc_vaapi")},
                                     QStringLiteral("/dev/dri/renderD128")};
    const QUrl input = QUrl::fromLocalFile(QStringLiteral("/in/source.mkv"));
    const QUrl target = QUrl::fromLocalFile(QStringLiteral("/out/.result.pelorin-part-1.") + format.fileExtension());
    FFmpegCommand::arguments(input, target, *info, settings, EncoderProfile::vaapi);
    return 0;
}
