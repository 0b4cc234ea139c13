#pragma once

#include "media/Loudness.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

class ConversionItem;

// One line per outcome: tab-separated fields, or with --json one JSON object.
class OutcomePrinter
{
public:
    explicit OutcomePrinter(bool json)
        : m_json(json)
    {}

    // The status, the source, then the output or the message; `seconds` only when not negative,
    // and the loudness measured last, when it was.
    QString line(const QString &status, const QString &source, const QString &detail = {}, double seconds = -1,
                 const std::optional<Loudness> &loudness = std::nullopt) const;

    // A line in UTF-8, flushed at once so lines of both streams keep their order.
    static void print(FILE *stream, const QString &line);
    // The outputs a killed run had converted and checked, given their names by this start: one
    // note each on standard error.
    static void printRecovered(const QStringList &outputs);
    // A track of an album file is the file with the track's number: "album.flac#03".
    static QString source(const ConversionItem &item);

private:
    bool m_json;
};
