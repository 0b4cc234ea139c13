// ffmpeg's "-progress" report as it arrives on the pipe, in chunks of any size.
#include "FuzzSupport.h"

#include "ffmpeg/FFmpegProgressParser.h"

#include <QList>

#include <cmath>
#include <optional>
#include <utility>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Fuzz::start(argc, argv);
    return 0;
}

namespace {

using Report = std::pair<double, std::optional<double>>;

bool sameReports(const QList<Report> &a, const QList<Report> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // NaN is never reported, so plain equality is the test.
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the chunk size, the rest is the stream.
    const qsizetype chunk = 1 + data[0] % 64;
    const QByteArrayView stream = Fuzz::bytesOf(data + 1, size - 1);

    QList<Report> whole;
    FFmpegProgressParser once;
    once.consume(stream, [&](double seconds, std::optional<double> speed) {
        Fuzz::require(std::isfinite(seconds) && seconds >= 0, "a finite position, not below zero");
        Fuzz::require(!speed || (std::isfinite(*speed) && *speed >= 0), "a finite speed, not below zero");
        whole.append({seconds, speed});
    });

    QList<Report> pieces;
    FFmpegProgressParser piecewise;
    for (qsizetype at = 0; at < stream.size(); at += chunk) {
        piecewise.consume(stream.sliced(at, std::min(chunk, stream.size() - at)),
                          [&](double seconds, std::optional<double> speed) {
                              pieces.append({seconds, speed});
                          });
    }
    Fuzz::require(sameReports(whole, pieces), "the same reports however the stream is cut");
    return 0;
}
