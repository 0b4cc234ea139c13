#pragma once

#include <QString>

// Why ffprobe could not describe a file.
class ProbeError
{
public:
    enum class Kind { unreadable, noMediaStreams };

    // ffprobe failed; `message` is its last error line, without the file's path.
    static ProbeError unreadable(const QString &message) { return ProbeError(Kind::unreadable, message); }
    static ProbeError noMediaStreams() { return ProbeError(Kind::noMediaStreams, {}); }

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    QString errorDescription() const;

    friend bool operator==(const ProbeError &, const ProbeError &) = default;

private:
    ProbeError(Kind kind, const QString &message)
        : m_kind(kind)
        , m_message(message)
    {}

    Kind m_kind;
    QString m_message;
};
