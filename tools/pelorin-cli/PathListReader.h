#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>
#include <optional>

// Reads a list of paths from standard input, a file or a named pipe through the event loop, so
// that signals are still taken in while a producer is slow or a pipe has no writer yet. The
// list is complete at end of file.
class PathListReader : public QObject
{
    Q_OBJECT

public:
    // `source` is a path, or "-" for standard input; entries are separated by line feeds (a
    // carriage return before one is dropped) or, with `nulSeparated`, by NUL bytes.
    PathListReader(QString source, bool nulSeparated, QObject *parent = nullptr);
    ~PathListReader() override;

    // Opens the source; the message when it cannot be opened. A named pipe opens at once,
    // whether or not anything writes to it yet.
    std::optional<QString> open();

    bool isFinished() const { return m_finished; }
    // Set once finished, when reading failed.
    const std::optional<QString> &error() const { return m_error; }
    // The non-empty entries, byte for byte; complete once finished.
    const QList<QByteArray> &entries() const { return m_entries; }

Q_SIGNALS:
    void finished();

private:
    void readAvailable();
    void finish(std::optional<QString> error = std::nullopt);
    void take(QByteArray entry);

    QString m_source;
    char m_separator;
    int m_descriptor = -1;
    bool m_ownsDescriptor = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_pending;
    QList<QByteArray> m_entries;
    bool m_finished = false;
    std::optional<QString> m_error;
};
