// pelorin-analyse: describes media files for Pelorin without a process start per file.
//
// Started once and fed paths, it answers each with the same JSON report as
// `ffprobe -print_format json -show_format -show_streams`, limited to the keys Pelorin reads,
// read with the very libraries ffprobe uses. It speaks over its standard input and output:
//   - on start it writes the versions of its libraries, one line each in ffprobe's `-version`
//     form, then an empty line: Pelorin uses it only for an ffprobe reporting the same lines;
//   - each request is an absolute path ended by a NUL byte;
//   - each answer is a line "report N" or "error N" followed by N bytes: the report, or the
//     reason the file could not be read (Pelorin then asks ffprobe, whose message it shows).
// It ends at the end of its input. A file that crashes it costs only this process: Pelorin
// starts another and asks ffprobe about that file.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
}

#include "PcmCodecSearch.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void appendEscaped(std::string &out, std::string_view text)
{
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += char(c);
    }
    out += '"';
}

class JsonObject
{
public:
    explicit JsonObject(std::string &out)
        : m_out(out)
    {
        m_out += '{';
    }
    ~JsonObject() { m_out += '}'; }
    JsonObject(const JsonObject &) = delete;
    JsonObject &operator=(const JsonObject &) = delete;

    std::string &key(std::string_view name)
    {
        if (!m_first)
            m_out += ',';
        m_first = false;
        appendEscaped(m_out, name);
        m_out += ':';
        return m_out;
    }
    void text(std::string_view name, std::string_view value) { appendEscaped(key(name), value); }
    void integer(std::string_view name, int64_t value) { key(name) += std::to_string(value); }
    // ffprobe prints times as seconds with six decimals.
    void seconds(std::string_view name, int64_t ticks, AVRational timeBase)
    {
        if (ticks == AV_NOPTS_VALUE)
            return;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", double(ticks) * av_q2d(timeBase));
        text(name, buffer);
    }
    void rational(std::string_view name, AVRational value)
    {
        text(name, std::to_string(value.num) + '/' + std::to_string(value.den));
    }

private:
    std::string &m_out;
    bool m_first = true;
};

void appendTags(JsonObject &object, const AVDictionary *tags)
{
    if (!tags || av_dict_count(tags) == 0)
        return;
    JsonObject entries(object.key("tags"));
    const AVDictionaryEntry *entry = nullptr;
    while ((entry = av_dict_get(tags, "", entry, AV_DICT_IGNORE_SUFFIX)))
        entries.text(entry->key, entry->value);
}

void appendDisposition(JsonObject &object, int disposition)
{
    static constexpr struct
    {
        int flag;
        const char *name;
    } flags[] = {
        {AV_DISPOSITION_DEFAULT, "default"},
        {AV_DISPOSITION_DUB, "dub"},
        {AV_DISPOSITION_ORIGINAL, "original"},
        {AV_DISPOSITION_COMMENT, "comment"},
        {AV_DISPOSITION_LYRICS, "lyrics"},
        {AV_DISPOSITION_KARAOKE, "karaoke"},
        {AV_DISPOSITION_FORCED, "forced"},
        {AV_DISPOSITION_HEARING_IMPAIRED, "hearing_impaired"},
        {AV_DISPOSITION_VISUAL_IMPAIRED, "visual_impaired"},
        {AV_DISPOSITION_CLEAN_EFFECTS, "clean_effects"},
        {AV_DISPOSITION_ATTACHED_PIC, "attached_pic"},
        {AV_DISPOSITION_TIMED_THUMBNAILS, "timed_thumbnails"},
        {AV_DISPOSITION_CAPTIONS, "captions"},
        {AV_DISPOSITION_DESCRIPTIONS, "descriptions"},
        {AV_DISPOSITION_METADATA, "metadata"},
        {AV_DISPOSITION_DEPENDENT, "dependent"},
        {AV_DISPOSITION_STILL_IMAGE, "still_image"},
    };
    JsonObject entries(object.key("disposition"));
    for (const auto &entry : flags)
        entries.integer(entry.name, (disposition & entry.flag) ? 1 : 0);
}

void appendSideData(JsonObject &object, const AVStream &stream)
{
    if (stream.nb_side_data == 0)
        return;
    std::string &list = object.key("side_data_list");
    list += '[';
    for (int i = 0; i < stream.nb_side_data; ++i) {
        if (i > 0)
            list += ',';
        const AVPacketSideData &data = stream.side_data[i];
        JsonObject entry(list);
        const char *type = av_packet_side_data_name(data.type);
        entry.text("side_data_type", type ? type : "unknown");
        if (data.type == AV_PKT_DATA_DISPLAYMATRIX && data.size >= 9 * 4)
            entry.integer("rotation", int64_t(av_display_rotation_get(reinterpret_cast<const int32_t *>(data.data))));
    }
    list += ']';
}

void appendStream(std::string &out, const AVStream &stream)
{
    const AVCodecParameters &parameters = *stream.codecpar;
    JsonObject object(out);
    object.integer("index", stream.index);
    if (const AVCodecDescriptor *descriptor = avcodec_descriptor_get(parameters.codec_id))
        object.text("codec_name", descriptor->name);
    if (const char *type = av_get_media_type_string(parameters.codec_type))
        object.text("codec_type", type);

    switch (parameters.codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        object.integer("width", parameters.width);
        object.integer("height", parameters.height);
        break;
    case AVMEDIA_TYPE_AUDIO: {
        if (const char *format = av_get_sample_fmt_name(AVSampleFormat(parameters.format)))
            object.text("sample_fmt", format);
        object.text("sample_rate", std::to_string(parameters.sample_rate));
        object.integer("channels", parameters.ch_layout.nb_channels);
        if (parameters.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
            char layout[256];
            if (av_channel_layout_describe(&parameters.ch_layout, layout, sizeof layout) >= 0)
                object.text("channel_layout", layout);
        }
        object.integer("bits_per_sample", av_get_bits_per_sample(parameters.codec_id));
        break;
    }
    case AVMEDIA_TYPE_SUBTITLE:
        if (parameters.width)
            object.integer("width", parameters.width);
        if (parameters.height)
            object.integer("height", parameters.height);
        break;
    default: break;
    }

    object.rational("r_frame_rate", stream.r_frame_rate);
    object.rational("avg_frame_rate", stream.avg_frame_rate);
    object.seconds("duration", stream.duration, stream.time_base);
    if (parameters.bits_per_raw_sample > 0)
        object.text("bits_per_raw_sample", std::to_string(parameters.bits_per_raw_sample));
    if (stream.nb_frames)
        object.text("nb_frames", std::to_string(stream.nb_frames));
    appendDisposition(object, stream.disposition);
    appendTags(object, stream.metadata);
    appendSideData(object, stream);
}

// The file at `path` opened and its stream information read, or nothing with the reason in
// `error`. `shortSearch` cuts libavformat's search of 16-bit PCM for another codec short.
AVFormatContext *open(const char *path, bool shortSearch, std::string &error)
{
    AVFormatContext *context = nullptr;
    AVDictionary *options = nullptr;
    // As ffprobe does: every program of an MPEG transport stream is looked at.
    av_dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    if (shortSearch)
        PcmCodecSearch::shorten(&options);
    int status = avformat_open_input(&context, path, nullptr, &options);
    av_dict_free(&options);
    if (status >= 0) {
        status = avformat_find_stream_info(context, nullptr);
        if (status < 0)
            avformat_close_input(&context);
    }
    if (status < 0) {
        char message[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(status, message, sizeof message);
        error = message;
        return nullptr;
    }
    return context;
}

void writeReport(const AVFormatContext &context, std::string &out)
{
    out.clear();
    JsonObject report(out);
    std::string &streams = report.key("streams");
    streams += '[';
    for (unsigned i = 0; i < context.nb_streams; ++i) {
        if (i > 0)
            streams += ',';
        appendStream(streams, *context.streams[i]);
    }
    streams += ']';
    JsonObject format(report.key("format"));
    format.text("format_name", context.iformat->name);
    format.seconds("duration", context.duration, AV_TIME_BASE_Q);
    appendTags(format, context.metadata);
}

// The report of the file at `path`, or the reason it could not be read.
bool describe(const char *path, std::string &out)
{
    if (PcmCodecSearch::worthTrying(path)) {
        if (AVFormatContext *context = open(path, true, out)) {
            bool settled = false;
            if (PcmCodecSearch::isPlainPcm(*context)) {
                writeReport(*context, out);
                settled = PcmCodecSearch::staysPcm(*context);
            }
            avformat_close_input(&context);
            if (settled)
                return true;
        }
    }
    AVFormatContext *context = open(path, false, out);
    if (!context)
        return false;
    writeReport(*context, out);
    avformat_close_input(&context);
    return true;
}

void writeVersion(const char *name, unsigned built, unsigned running)
{
    std::printf("lib%-11s %2u.%3u.%3u / %2u.%3u.%3u\n", name, AV_VERSION_MAJOR(built), AV_VERSION_MINOR(built),
                AV_VERSION_MICRO(built), AV_VERSION_MAJOR(running), AV_VERSION_MINOR(running),
                AV_VERSION_MICRO(running));
}

void answer(const char *kind, const std::string &body)
{
    std::printf("%s %zu\n", kind, body.size());
    std::fwrite(body.data(), 1, body.size(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **)
{
    if (argc != 1) {
        std::fputs("pelorin-analyse takes no arguments: Pelorin starts it and writes paths to it\n", stderr);
        return 64;
    }
    // Damaged files make the libraries talk; nobody reads it, and the answer carries the reason.
    av_log_set_level(AV_LOG_QUIET);

    writeVersion("avutil", LIBAVUTIL_VERSION_INT, avutil_version());
    writeVersion("avcodec", LIBAVCODEC_VERSION_INT, avcodec_version());
    writeVersion("avformat", LIBAVFORMAT_VERSION_INT, avformat_version());
    std::printf("\n");
    std::fflush(stdout);

    std::string path;
    std::string report;
    for (int c; (c = std::getchar()) != EOF;) {
        if (c != '\0') {
            path += char(c);
            continue;
        }
        // Only absolute paths: a relative one could start with "-" or name a protocol.
        if (path.empty() || path.front() != '/')
            answer("error", "not an absolute path");
        else if (describe(path.c_str(), report))
            answer("report", report);
        else
            answer("error", report);
        path.clear();
    }
    return 0;
}
