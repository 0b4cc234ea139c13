#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread. The handler only writes
// the signal number into a pipe (the one thing a handler may safely do); a socket notifier reads
// it back in the event loop. One instance per process: a second one fails to install.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up; the signals then keep their
    // default action.
    bool isInstalled() const { return m_notifier != nullptr; }

Q_SIGNALS:
    // The process was asked to end; `signalNumber` is the signal that asked.
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
