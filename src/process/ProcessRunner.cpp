#include "process/ProcessRunner.h"

#include "process/ChildProcess.h"

namespace ProcessRunner {

QCoro::Task<std::expected<ProcessResult, ProcessError>> run(QUrl program, QStringList arguments)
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
    QObject::connect(raw, &QProcess::readyReadStandardOutput, &context,
                     [&result, raw] { result.standardOutput += raw->readAllStandardOutput(); });
    QObject::connect(raw, &QProcess::readyReadStandardError, &context,
                     [&result, raw] { result.standardError += raw->readAllStandardError(); });

    process->start(QIODevice::ReadOnly);
    co_await ChildProcess::exit(*process);

    if (process->error() == QProcess::FailedToStart)
        co_return std::unexpected(ProcessError{process->error(), process->errorString()});

    // Whatever arrived with the end of the process and was not announced yet.
    result.standardOutput += process->readAllStandardOutput();
    result.standardError += process->readAllStandardError();
    result.status = process->exitCode();
    co_return result;
}

} // namespace ProcessRunner
