#pragma once

#include <QCoreApplication>
#include <QString>

// How a conversion job ended when it did not succeed.
class FFmpegError
{
public:
    enum Kind : quint8 {
        failed, // ffmpeg ran and failed; carries the summary of its error output
        cancelled, // stopped on request, whatever the exit status
        launchFailed, // the program could not be started; carries the system's own description
        // it could not be started for want of file descriptors (EMFILE, ENFILE): it may start
        // once running conversions give theirs back
        tooManyOpenFiles,
    };

    static FFmpegError failure(const QString &message) { return FFmpegError(failed, message); }
    static FFmpegError cancellation() { return FFmpegError(cancelled, {}); }
    static FFmpegError launchFailure(const QString &message) { return FFmpegError(launchFailed, message); }
    static FFmpegError descriptorShortage(const QString &message) { return FFmpegError(tooManyOpenFiles, message); }

    Kind kind() const { return m_kind; }
    bool is(Kind kind) const { return m_kind == kind; }
    const QString &message() const { return m_message; }

    QString errorDescription() const
    {
        if (m_kind == cancelled)
            return QCoreApplication::translate("FFmpegError", "Conversion stopped");
        return m_message;
    }

    friend bool operator==(const FFmpegError &, const FFmpegError &) = default;

private:
    FFmpegError(Kind kind, const QString &message)
        : m_kind(kind)
        , m_message(message)
    {}

    Kind m_kind;
    QString m_message;
};
