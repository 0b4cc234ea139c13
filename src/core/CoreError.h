#pragma once

#include <QString>

// The failure of a core operation, carrying the sentence shown to the person.
struct CoreError
{
    QString description;

    QString errorDescription() const { return description; }
};
