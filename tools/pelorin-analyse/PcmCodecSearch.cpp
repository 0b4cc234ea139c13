#include "PcmCodecSearch.h"

extern "C" {
#include <libavutil/common.h>
}

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace PcmCodecSearch {

namespace {

// libavformat 59 (ffmpeg 5.1): the search whose steps are followed below.
constexpr bool knownSearch = LIBAVFORMAT_VERSION_MAJOR == 59;

// What the WAV reader asks of its 16-bit PCM stream.
constexpr int searchedPackets = 32;
constexpr int requestedScore = AVPROBE_SCORE_EXTENSION;

// The raw audio streams whose detection can replace the stream's codec while it has a sample
// rate (the others the search knows are video and subtitles, which it then passes over).
constexpr std::array audioDemuxers{"aac", "ac3", "aptx", "dts", "eac3", "loas", "mp3", "truehd"};

bool sameSearchAsBuilt()
{
    return knownSearch && avformat_version() == LIBAVFORMAT_VERSION_INT;
}

// Whether one look over `data` could find another codec.
bool lookFinds(std::vector<uint8_t> &data, std::size_t size)
{
    if (size == 0)
        return false;
    // The search looks past an ID3 tag at the start, scoring differently: left to it.
    if (size > 10 && std::memcmp(data.data(), "ID3", 3) == 0)
        return true;
    AVProbeData probe{};
    probe.filename = "";
    probe.buf = data.data();
    probe.buf_size = int(size);
    for (const char *name : audioDemuxers) {
        const AVInputFormat *demuxer = av_find_input_format(name);
        if (demuxer && demuxer->read_probe && demuxer->read_probe(&probe) >= requestedScore)
            return true;
    }
    return false;
}

} // namespace

bool worthTrying(const char *path)
{
    if (!sameSearchAsBuilt())
        return false;
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    unsigned char header[12] = {};
    const bool whole = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    const bool riff = std::memcmp(header, "RIFF", 4) == 0 || std::memcmp(header, "RF64", 4) == 0
        || std::memcmp(header, "BW64", 4) == 0;
    return whole && riff && std::memcmp(header + 8, "WAVE", 4) == 0;
}

void shorten(AVDictionary **options)
{
    av_dict_set(options, "max_probe_packets", "0", 0);
}

bool isPlainPcm(const AVFormatContext &context)
{
    if (std::strcmp(context.iformat->name, "wav") != 0 || context.nb_streams != 1)
        return false;
    const AVCodecParameters &stream = *context.streams[0]->codecpar;
    return stream.codec_type == AVMEDIA_TYPE_AUDIO && stream.codec_id == AV_CODEC_ID_PCM_S16LE
        && stream.sample_rate > 0;
}

// The full search takes the stream's packets as the demuxer gives them (a PCM stream has no
// parser, so they are the packets read here) and looks at the first, at each packet that takes
// the gathered size past a power of two, and at the 32nd or at the end of the file.
bool staysPcm(AVFormatContext &context)
{
    // The gathered data, followed by the zeroed padding every probe may read into.
    std::vector<uint8_t> gathered(AVPROBE_PADDING_SIZE, 0);
    std::size_t size = 0;
    AVPacket *packet = av_packet_alloc();
    if (!packet)
        return false;
    bool pcm = true;
    for (int packets = 0; pcm && packets < searchedPackets;) {
        const int status = av_read_frame(&context, packet);
        if (status < 0) {
            // Only the end of the file ends the search the same way; anything else is left to it.
            pcm = status == AVERROR_EOF && !lookFinds(gathered, size);
            break;
        }
        const std::size_t before = size;
        size += std::size_t(packet->size);
        gathered.resize(size + AVPROBE_PADDING_SIZE);
        std::memcpy(gathered.data() + before, packet->data, std::size_t(packet->size));
        std::memset(gathered.data() + size, 0, AVPROBE_PADDING_SIZE);
        av_packet_unref(packet);
        ++packets;
        if (packets == searchedPackets || av_log2(unsigned(size)) != av_log2(unsigned(before)))
            pcm = !lookFinds(gathered, size);
    }
    av_packet_free(&packet);
    return pcm;
}

} // namespace PcmCodecSearch
