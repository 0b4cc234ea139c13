#pragma once

#include <QString>

// A failure the updater detected itself; `message` is the sentence shown to the person.
struct UpdateError
{
    QString message;

    QString errorDescription() const { return message; }
};
