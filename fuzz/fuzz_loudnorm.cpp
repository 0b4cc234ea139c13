// ffmpeg's error output as loudnorm leaves it with print_format=json: each named filter's block
// read the same however the pipe cuts the output, and a reading is made of numbers.
#include "FuzzSupport.h"

#include "ffmpeg/FFmpegLoudnormReport.h"
#include "ffmpeg/LoudnessNormalization.h"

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

    FFmpegLoudnormReport whole;
    whole.append(output);
    FFmpegLoudnormReport cut;
    for (qsizetype at = 0; at < output.size(); at += chunk)
        cut.append(output.sliced(at, std::min(chunk, output.size() - at)));
    for (int index = 0; index < 4; ++index) {
        for (const QString &name :
             {LoudnessNormalization::measuringName(index), LoudnessNormalization::normalizingName(index)}) {
            const std::optional<LoudnormReading> reading = whole.reading(name);
            Fuzz::require(reading == cut.reading(name), "the same reading however the output is cut");
            if (!reading)
                continue;
            for (const double figure :
                 {reading->inputIntegrated, reading->inputTruePeak, reading->inputRange, reading->inputThreshold,
                  reading->targetOffset, reading->outputIntegrated, reading->outputTruePeak})
                Fuzz::require(!std::isnan(figure), "numbers");
        }
    }
    return 0;
}
