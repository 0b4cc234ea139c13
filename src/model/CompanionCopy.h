#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>
#include <optional>

// One companion file written into a new part file on the thread pool, a mebibyte at a time, so
// that the event loop runs meanwhile and a stop ends even a copy of gigabytes at its next chunk
// rather than at its end. A cancelled copy deletes the part file it made.
class CompanionCopy
{
public:
    enum class Ended { copied, cancelled };

    // `contents`, when given, is written instead of the source's bytes (a rewritten cue sheet).
    CompanionCopy(QString source, QString partPath, std::optional<QByteArray> contents = std::nullopt);

    // Runs the copy; fails with the system's text when the source cannot be read or the part
    // file not written. Only once.
    QCoro::Task<std::expected<Ended, QString>> run();
    // From the GUI thread, at any time.
    void cancel();
    // For quitting, which never returns to the event loop: waits for the copy on the pool to
    // end, up to `deadline`. False when it is still running then.
    bool waitForEnd(QDeadlineTimer deadline) const;

private:
    struct Shared;
    // On the pool thread.
    static void copyOnPool(Shared &shared);

    std::shared_ptr<Shared> m_shared;
};
