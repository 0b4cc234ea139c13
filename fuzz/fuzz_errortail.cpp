// What ffmpeg and ffprobe write on standard error, read for the failure message: ffmpeg's
// stream through the error tail, ffprobe's complete output through its failure message.
#include "FuzzSupport.h"

#include "ffmpeg/FFmpegErrorTail.h"
#include "media/MediaProbe.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte is the exit status, the second the chunk size, the rest the output.
    const int exitCode = data[0];
    const qsizetype chunk = 1 + data[1] % 64;
    const QByteArrayView output = Fuzz::bytesOf(data + 2, size - 2);

    const QString whole = FFmpegErrorTail::summaryOf(output, exitCode);
    Fuzz::require(!whole.isEmpty(), "a failure always has a message");
    FFmpegErrorTail tail;
    for (qsizetype at = 0; at < output.size(); at += chunk)
        tail.append(output.sliced(at, std::min(chunk, output.size() - at)));
    Fuzz::require(tail.summary(exitCode) == whole, "the same message however the output is cut");

    MediaProbe::failureMessage(output.toByteArray(), QStringLiteral("/in/a: b.mkv"));
    return 0;
}
