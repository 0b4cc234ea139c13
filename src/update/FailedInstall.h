#pragma once

#include <QString>

#include <optional>

// An install that failed, remembered across launches: which build, why, and in which situation of
// the app folder, so that the same build is not downloaded again for nothing while that situation
// lasts, and the person hears of it once at the next launch.
struct FailedInstall
{
    qint64 build = 0;
    QString version;
    QString reason;
    // What the app folder and its parent were like (see `situationOf`).
    QString situation;
    // The banner has said it already.
    bool reported = false;

    QString toText() const;
    // None for empty or unreadable text.
    static std::optional<FailedInstall> fromText(const QString &text);

    // The identity, owner and mode of the app folder `app` and of its parent, and the build
    // running from it: a change to any of them may let the same install succeed.
    static QString situationOf(const QString &app, qint64 runningBuild);
};
