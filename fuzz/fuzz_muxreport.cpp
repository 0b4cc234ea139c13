// ffmpeg's closing statistics on standard error, read to learn what each output holds: the
// same figures however the pipe cuts the output, never a negative byte count, and a verdict
// on the figures for every format's needs.
#include "FuzzSupport.h"

#include "ffmpeg/FFmpegMuxReport.h"
#include "media/OutputVerification.h"

#include <QFile>

namespace {

// A small file standing for a finished output, so the verdict goes past the file's own checks.
QString writtenOutput()
{
    static const QString path = [] {
        QString name = QStringLiteral("/tmp/pelorin-fuzz-muxreport-out.mkv");
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray(64, 'x'));
        return name;
    }();
    return path;
}

} // namespace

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

    FFmpegMuxReport whole;
    whole.append(output);
    FFmpegMuxReport cut;
    for (qsizetype at = 0; at < output.size(); at += chunk)
        cut.append(output.sliced(at, std::min(chunk, output.size() - at)));

    for (int file = 0; file < 4; ++file) {
        const auto streams = whole.streams(file);
        Fuzz::require(streams == cut.streams(file), "the same figures however the output is cut");
        if (!streams)
            continue;
        for (const WrittenStream &stream : *streams)
            Fuzz::require(stream.bytes >= 0, "no negative byte count");
        using OutputVerification::Needs;
        for (const Needs needs : {Needs{true, false}, Needs{false, true}, Needs{true, true}}) {
            // Whatever was counted, an output that is not there holds nothing.
            Fuzz::require(!OutputVerification::judgeWritten(QStringLiteral("/nonexistent/out.mkv"), *streams, needs),
                          "a missing output is never good");
            OutputVerification::judgeWritten(writtenOutput(), *streams, needs);
        }
    }
    return 0;
}
