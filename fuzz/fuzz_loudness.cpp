// ffmpeg's error output as the ReplayGain meter leaves it: its frame lines taken out and its
// summary read, the same however the pipe cuts the output; nothing but whole frame lines is
// taken out, and a loudness read is made of numbers.
#include "FuzzSupport.h"

#include "ffmpeg/FFmpegLoudnessReport.h"
#include "ffmpeg/FFmpegMeterFrames.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte is the chunk size, the rest the output.
    const qsizetype chunk = 1 + data[0] % 64;
    const QByteArrayView output = Fuzz::bytesOf(data + 1, size - 1);

    FFmpegMeterFrames wholeFrames;
    const QByteArray kept = wholeFrames.filter(output);
    FFmpegMeterFrames cutFrames;
    QByteArray keptCut;
    for (qsizetype at = 0; at < output.size(); at += chunk)
        keptCut += cutFrames.filter(output.sliced(at, std::min(chunk, output.size() - at)));
    Fuzz::require(kept == keptCut, "the same lines kept however the output is cut");
    Fuzz::require(kept.size() <= output.size(), "nothing added");
    // What is taken out is whole frame lines: every line kept is a line of the output, in order.
    qsizetype from = 0;
    for (qsizetype at = 0; at < kept.size();) {
        qsizetype end = at;
        while (end < kept.size() && kept[end] != '\n' && kept[end] != '\r')
            ++end;
        const QByteArrayView line = QByteArrayView(kept).sliced(at, std::min(end + 1, kept.size()) - at);
        const qsizetype found = output.indexOf(line, from);
        Fuzz::require(found >= 0, "a kept line is a line of the output");
        from = found + line.size();
        at += line.size();
    }

    FFmpegLoudnessReport whole;
    whole.append(output);
    FFmpegLoudnessReport cut;
    for (qsizetype at = 0; at < output.size(); at += chunk)
        cut.append(output.sliced(at, std::min(chunk, output.size() - at)));
    for (int index = 0; index < 4; ++index) {
        const std::optional<Loudness> loudness = whole.loudness(index);
        Fuzz::require(loudness == cut.loudness(index), "the same loudness however the output is cut");
        if (!loudness)
            continue;
        Fuzz::require(!std::isnan(loudness->integrated) && !std::isnan(loudness->truePeak), "numbers");
    }
    return 0;
}
