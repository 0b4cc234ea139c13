#include "process/ProcessRunner.h"

#include "process/ChildLaunch.h"
#include "process/ChildProcess.h"

#include <QCoreApplication>
#include <QTimer>

namespace ProcessRunner {

namespace {

QString silenceMessage(std::chrono::milliseconds idleLimit)
{
    // Whole seconds choose the plural form; a fraction of a second takes the form of zero.
    const int form = idleLimit.count() % 1000 == 0 ? int(idleLimit.count() / 1000) : 0;
    return QCoreApplication::translate("ProcessRunner", "No output for %1 seconds: the program was stopped", nullptr,
                                       form)
        .arg(QString::number(double(idleLimit.count()) / 1000.0));
}

} // namespace

QCoro::Task<std::expected<ProcessResult, ProcessError>> run(QUrl program, QStringList arguments,
                                                            std::chrono::milliseconds idleLimit)
{
    ChildProcess::Owned process(new QProcess);
    ChildProcess::configure(*process);
    process->setProgram(program.toLocalFile());
    process->setArguments(arguments);

    // Both channels are read as data arrives, so a program that fills one pipe while
    // nobody reads the other cannot stall; `context` ends the connections with this frame.
    ProcessResult result;
    QObject context;
    QProcess *raw = process.get();
    // Any output shows the program is still at work and starts its allowance of silence anew.
    QTimer silence;
    silence.setSingleShot(true);
    bool silenced = false;
    QObject::connect(&silence, &QTimer::timeout, &context, [&silenced, raw] {
        silenced = true;
        raw->kill();
    });
    const auto heard = [&silence, idleLimit] {
        if (idleLimit.count() > 0)
            silence.start(idleLimit);
    };
    QObject::connect(raw, &QProcess::readyReadStandardOutput, &context, [&result, raw, heard] {
        result.standardOutput += raw->readAllStandardOutput();
        heard();
    });
    QObject::connect(raw, &QProcess::readyReadStandardError, &context, [&result, raw, heard] {
        result.standardError += raw->readAllStandardError();
        heard();
    });

    co_await ChildLaunch(*process, ChildProcess::Priority::helper, QIODevice::ReadOnly);
    heard();
    co_await ChildProcess::exit(*process);
    silence.stop();

    if (process->error() == QProcess::FailedToStart)
        co_return std::unexpected(ProcessError{process->error(), process->errorString()});
    if (silenced)
        co_return std::unexpected(ProcessError{QProcess::Timedout, silenceMessage(idleLimit)});

    // Whatever arrived with the end of the process and was not announced yet.
    result.standardOutput += process->readAllStandardOutput();
    result.standardError += process->readAllStandardError();
    result.status = process->exitCode();
    co_return result;
}

} // namespace ProcessRunner
