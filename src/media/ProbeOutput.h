#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <expected>
#include <optional>

// Why an ffprobe report could not be decoded.
struct ProbeOutputError
{
    QString message;

    QString errorDescription() const { return message; }
    friend bool operator==(const ProbeOutputError &, const ProbeOutputError &) = default;
};

// The JSON report of `ffprobe -print_format json -show_format -show_streams`, reduced to the
// keys Pelorin reads. Field names are the report's own keys. Numbers the tool prints as
// text stay text here; the probe converts them.
struct ProbeOutput
{
    struct SideData
    {
        std::optional<double> rotation;

        friend bool operator==(const SideData &, const SideData &) = default;
    };

    struct Stream
    {
        qint64 index = 0;
        std::optional<QString> codec_type;
        std::optional<QString> codec_name;
        std::optional<QString> sample_rate;
        std::optional<qint64> channels;
        std::optional<QString> channel_layout;
        std::optional<QString> sample_fmt;
        std::optional<QString> bits_per_raw_sample;
        std::optional<qint64> bits_per_sample;
        std::optional<qint64> width;
        std::optional<qint64> height;
        std::optional<QString> avg_frame_rate;
        std::optional<QString> r_frame_rate;
        std::optional<QString> duration;
        std::optional<QString> nb_frames;
        std::optional<QMap<QString, qint64>> disposition;
        std::optional<QList<SideData>> side_data_list;
        std::optional<QMap<QString, QString>> tags;

        friend bool operator==(const Stream &, const Stream &) = default;
    };

    struct Format
    {
        std::optional<QString> format_name;
        std::optional<QString> duration;
        std::optional<QMap<QString, QString>> tags;

        friend bool operator==(const Format &, const Format &) = default;
    };

    std::optional<QList<Stream>> streams;
    std::optional<Format> format;

    // Strict: a listed key holding the wrong JSON type fails the whole document; a missing
    // key and null are both absent; every stream needs an integral "index".
    static std::expected<ProbeOutput, ProbeOutputError> decode(const QByteArray &json);

    friend bool operator==(const ProbeOutput &, const ProbeOutput &) = default;
};
