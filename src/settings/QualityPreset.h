#pragma once

#include <QString>

// One entry of a format's quality picker; `id` is what the preferences store and
// the command builders read.
struct QualityPreset
{
    QString id;
    QString label;

    friend bool operator==(const QualityPreset &, const QualityPreset &) = default;
};
