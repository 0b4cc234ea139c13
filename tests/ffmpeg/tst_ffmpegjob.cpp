/*
 * Checks how the output of an ffmpeg run becomes progress reports, a failure message and a log
 * excerpt, and how such a run is started, paused and cancelled. The first tests feed byte strings
 * straight to the parser and the error tail; the later ones start real child processes, nearly all
 * of them shell scripts written into one temporary directory. A run is a coroutine task: a test
 * either waits for it at once, or keeps the task, acts on the live process and then collects the
 * result. Tests that change process-wide settings put them back before their first assertion,
 * because a failed assertion returns from the test immediately.
 */
#include "ffmpeg/FFmpegErrorTail.h"
#include "ffmpeg/FFmpegJob.h"
#include "ffmpeg/FFmpegProgressParser.h"
#include "process/ChildLaunch.h"
#include "process/ChildProcess.h"
#include "process/Detached.h"

#include "TestHelpers.h"
#include "TestProcesses.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One call of the progress handler. An absent speed is distinct from 0, and the defaulted
// comparison lets whole lists be compared, so a surplus or missing report fails a test just as a
// wrong value does.
struct Report
{
    double seconds;
    std::optional<double> speed;
    friend bool operator==(const Report &, const Report &) = default;
};

struct Recorder
{
    QList<Report> reports;
    // The returned handler holds a plain pointer to this recorder, so the recorder has to stay in
    // place and outlive the parser calls or the run that uses it. The tests declare it before they
    // create the task for that reason.
    FFmpegProgressParser::Handler handler()
    {
        return [this](double seconds, std::optional<double> speed) { reports.append({seconds, speed}); };
    }
};

// Awaits `task` and notes its end, so a test can wait for it with a deadline.
QCoro::Task<> noteEnd(QCoro::Task<std::expected<void, FFmpegError>> task,
                      std::optional<std::expected<void, FFmpegError>> *result)
{
    *result = co_await task;
}

} // namespace

namespace QTest {
// QTest uses this to print the two values when a comparison fails. The text is allocated with
// qstrdup because QTest releases it with delete[]. The specialization has to come before the first
// QCOMPARE of reports that would instantiate the general template.
template<>
char *toString(const Report &report)
{
    return qstrdup(qPrintable(QStringLiteral("(%1 s, %2)")
                                  .arg(report.seconds)
                                  .arg(report.speed ? QString::number(*report.speed) : QStringLiteral("no speed"))));
}
} // namespace QTest

// QTest runs the private slots in the order they are declared and pairs each slot with the one of
// the same name ending in _data, which supplies its rows. One object serves all tests, so files in
// m_dir stay there from one test to the next, until the object is destroyed.
class TestFFmpegJob : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A stand-in for ffmpeg: a shell script with `body`.
    QString script(const QString &name, const QByteArray &body)
    {
        const QString path = m_dir.filePath(name);
        // An empty path tells that the script could not be written; a job given that path has no
        // program to run, so the test fails at its result.
        return writeExecutable(path, "#!/bin/sh\n" + body) ? path : QString();
    }

private Q_SLOTS:
    // ---- The progress report ----

    void blockSplitInsideTheTimeLine()
    {
        FFmpegProgressParser parser;
        Recorder recorder;
        // The value is cut after "1500" and finished by "000" in the next call. Taken too early it
        // would read as 0.0015 s instead of 1.5 s, so an unfinished line has to be carried over
        // between calls.
        parser.consume("frame=10\nout_time_us=1500", recorder.handler());
        QVERIFY(recorder.reports.isEmpty());
        parser.consume("000\nspeed=2.5x\n", recorder.handler());
        // Position and speed are both complete by now, but they are only handed on when the
        // progress line closes the block.
        QVERIFY(recorder.reports.isEmpty());
        parser.consume("progress=continue\n", recorder.handler());
        QCOMPARE(recorder.reports, (QList<Report>{{1.5, 2.5}}));
    }

    void anyChunkingGivesTheSameReports()
    {
        // The blocks in turn: a negative time before any good one gives 0; 250000 µs gives 0.25
        // with a padded speed; "abc" keeps 0.25 but still takes the new speed 3; "N/A" clears the
        // speed, and progress=end reports like progress=continue. The last block has no final line
        // break, so its closing line is never complete and 9 s must not appear.
        const QByteArray report = "frame=1\nout_time_us=-5000\nout_time=N/A\nspeed=N/A\nprogress=continue\n"
                                  "out_time_us=250000\nspeed= 0.5x\nprogress=continue\n"
                                  "out_time_us=abc\nspeed=\t3x \nprogress=continue\n"
                                  "out_time_us=1000000\nspeed=N/A\nprogress=end\n"
                                  "out_time_us=9000000\nprogress=continue";
        const QList<Report> expected{{0, std::nullopt}, {0.25, 0.5}, {0.25, 3.0}, {1.0, std::nullopt}};
        // Size 1 cuts at every possible place, and the full size delivers everything in one call.
        // Parser and recorder are made anew for each size, since a leftover partial line or
        // position would leak into the next round.
        for (int chunkSize : {1, 2, 7, 64, int(report.size())}) {
            FFmpegProgressParser parser;
            Recorder recorder;
            // The last chunk is usually shorter, and sliced() must not be asked for more bytes
            // than are left, hence the minimum.
            for (qsizetype at = 0; at < report.size(); at += chunkSize)
                parser.consume(QByteArrayView(report).sliced(at, std::min<qsizetype>(chunkSize, report.size() - at)),
                               recorder.handler());
            QCOMPARE(recorder.reports, expected);
        }
    }

    void negativeSpeedIsUnknown()
    {
        FFmpegProgressParser parser;
        Recorder recorder;
        // The number itself is readable here, unlike "N/A", yet a speed below zero is reported as
        // absent while the position of 1 s still counts.
        parser.consume("out_time_us=1000000\nspeed=  -36x\nprogress=continue\n", recorder.handler());
        QCOMPARE(recorder.reports, (QList<Report>{{1.0, std::nullopt}}));
    }

    void unreadableValuesKeepTheLastPosition_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("negative") << QByteArray("out_time_us=-1200\n");
        QTest::newRow("not a number") << QByteArray("out_time_us=N/A\n");
        QTest::newRow("empty") << QByteArray("out_time_us=\n");
        QTest::newRow("infinite") << QByteArray("out_time_us=inf\n");
    }
    void unreadableValuesKeepTheLastPosition()
    {
        QFETCH(QByteArray, line);
        FFmpegProgressParser parser;
        Recorder recorder;
        parser.consume("out_time_us=2000000\nspeed=1x\nprogress=continue\n", recorder.handler());
        // The second block holds nothing but the unreadable position. The report expected for it
        // is (2.0, 1.0), so both the position and a speed the block does not mention carry over
        // from the block before.
        parser.consume(line + "progress=continue\n", recorder.handler());
        QCOMPARE(recorder.reports.last(), (Report{2.0, 1.0}));
    }

    // ---- The failure message ----

    void errorSummary_data()
    {
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Four lines come in. "Conversion failed!" says nothing about the cause and goes first,
        // then the last two of the remaining three are joined with a dash, so "first" falls away.
        QTest::newRow("closing line dropped, last two kept")
            << QByteArray("first\nsecond\nthird\nConversion failed!\n") << 1 << QStringLiteral("second \u2014 third");
        QTest::newRow("empty output gives the exit code")
            << QByteArray() << 254 << QStringLiteral("ffmpeg exited with an error (code 254)");
        // Lines are trimmed before they are judged, so one of spaces and tabs counts as blank.
        // With nothing left, the exit code is all the message can tell.
        QTest::newRow("only blank and closing lines") << QByteArray("  \t\n\r\nConversion failed!\n") << 1
                                                      << QStringLiteral("ffmpeg exited with an error (code 1)");
        QTest::newRow("one line, trimmed, no final break")
            << QByteArray("\t Unknown encoder 'x' ") << 8 << QStringLiteral("Unknown encoder 'x'");
        // The lines are a, b, c and d. The break between \r and \n leaves at most a blank line,
        // which is not counted, and the closing \v does not become part of "d".
        QTest::newRow("carriage returns and form feeds split lines")
            << QByteArray("a\r\nb\rc\fd\v") << 1 << QStringLiteral("c \u2014 d");
        // The bytes e2 80 a8 are U+2028 and c2 85 is U+0085. Both are line breaks only once
        // decoded, so a search for single break bytes would miss them.
        QTest::newRow("unicode line separators split lines")
            << QByteArray("one\xe2\x80\xa8two\xc2\x85three") << 1 << QStringLiteral("two \u2014 three");
        QTest::newRow("invalid UTF-8 is replaced")
            << QByteArray("bad \xff byte\n") << 1 << QStringLiteral("bad \ufffd byte");
        // 0xd3 opens a two-byte sequence, but 0x1a cannot continue it. Only the lead byte is
        // replaced; 0x1a stays as a character of its own and is not trimmed, as it is no white
        // space.
        QTest::newRow("a lead byte before a byte that cannot continue it")
            << QByteArray("x\xd3\x1a") << 45 << QStringLiteral("x\ufffd\x1a");
        // A three-byte sequence that ends after two bytes gives one replacement character for each
        // of them, not one for the pair.
        QTest::newRow("a sequence cut short at the end")
            << QByteArray("cut \xe2\x80") << 1 << QStringLiteral("cut \ufffd\ufffd");
        const QByteArray tagMissing(
            "[mp4 @ 0x5590] Could not find tag for codec ffv1 in stream #0, codec not currently "
            "supported in container\n");
        const QByteArray header(
            "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument\n");
        const QByteArray initializing("Error initializing output stream 0:1 -- \n");
        // The header, initializing and closing lines only say that something failed. They are
        // passed over although they come last, which brings out the line with the cause, and its
        // "[mp4 @ 0x5590] " prefix is shortened to "mp4: ".
        QTest::newRow("generic closing lines give way to the cause")
            << tagMissing + header + initializing + "Conversion failed!\n"
            << 1
            << QStringLiteral("mp4: Could not find tag for codec ffv1 in stream #0, codec not currently "
                              "supported in container");
        QTest::newRow("two causes before the generic lines")
            << "Invalid channel layout 2.1\n" + tagMissing + initializing << 1
            << QStringLiteral("Invalid channel layout 2.1 \u2014 mp4: Could not find tag for codec ffv1 in "
                              "stream #0, codec not currently supported in container");
        // The prefix is only rewritten for a name followed by a hexadecimal address. "0xzz" is
        // none, and the second bracket has no address at all, so both lines stay word for word.
        QTest::newRow("bracketed text that is no component address stays")
            << QByteArray("[x @ 0xzz] odd\n[not an address] kept\n") << 1
            << QStringLiteral("[x @ 0xzz] odd \u2014 [not an address] kept");
        // Shortening this line would leave a name with no text behind it, so it is kept as it
        // came.
        QTest::newRow("a component address alone stays")
            << QByteArray("[libopus @ 0x1f]\n") << 1 << QStringLiteral("[libopus @ 0x1f]");
        // Once lines carry a level, info, verbose and even warning lines are no cause of failure.
        // None remains here, and the message falls back to the exit code.
        QTest::newRow("tagged lines below error level say nothing")
            << QByteArray("[info] Output #0, mp3, to 'x.mp3':\n[verbose] Output file #0 (x.mp3):\n"
                          "[warning] Output file is empty, nothing was encoded\n[info]   Metadata:\n")
            << 1 << QStringLiteral("ffmpeg exited with an error (code 1)");
        // The level follows the component, so both prefixes have to be recognised in that order. A
        // fatal line counts like an error, but "Conversion failed!" is still dropped under its
        // tag.
        QTest::newRow("tags give way to the component and its text")
            << QByteArray("[info] Stream mapping:\n[mp4 @ 0x5590] [error] Could not find tag for codec ffv1\n"
                          "[error] Invalid channel layout 2.1\n[verbose] Total: 0 packets (0 bytes) muxed\n"
                          "[fatal] Conversion failed!\n")
            << 1 << QStringLiteral("mp4: Could not find tag for codec ffv1 \u2014 Invalid channel layout 2.1");
        // An untagged line takes the level of the tagged one above it: the ": two" line goes with
        // its info line, while " cause, continued" belongs to an error. It also counts as a line
        // of its own, so it and "second" fill both places and "first cause" is pushed out.
        QTest::newRow("an untagged line continues the tagged line before it")
            << QByteArray("[error] first cause\n[info]     comment         : one\n"
                          "                    : two\n[error] second\n cause, continued\n")
            << 1 << QStringLiteral("second \u2014 cause, continued");
        const QByteArray decoding(
            "[error] Error while decoding stream #0:0: Invalid data found when processing input\n");
        QTest::newRow("a line repeated is said once")
            << decoding + decoding + decoding << 1
            << QStringLiteral("Error while decoding stream #0:0: Invalid data found when processing input");
        // Counted one by one, the two equal lines would take both places. Counted once, they leave
        // the second place to the cause.
        QTest::newRow("a line repeated leaves room for the cause before it")
            << "[error] first cause\n" + decoding + decoding << 1
            << QStringLiteral(
                   "first cause \u2014 Error while decoding stream #0:0: Invalid data found when processing input");
        // The generic lines are only passed over while something better exists. Here they are all
        // there is, so they are used after all, trimmed like any other line.
        QTest::newRow("generic lines alone still explain")
            << header + initializing << 1
            << QStringLiteral(
                   "Could not write header for output file #0 (incorrect codec parameters ?): Invalid argument "
                   "\u2014 Error initializing output stream 0:1 --");
    }
    void errorSummary()
    {
        QFETCH(QByteArray, errorOutput);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Both ways in have to agree: the whole output at once, and the same bytes appended to a
        // tail below.
        QCOMPARE(FFmpegErrorTail::summaryOf(errorOutput, exitCode), message);

        // The same text arriving one byte at a time, multi-byte characters cut in half.
        FFmpegErrorTail tail;
        // Each call delivers a single byte, so line breaks, tags and multi-byte characters all
        // have to be put together across calls.
        for (char byte : errorOutput)
            tail.append(QByteArrayView(&byte, 1));
        QCOMPARE(tail.summary(exitCode), message);
    }

    // ---- The log shown with a failed file's details ----

    void readableTail_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("shown");
        // The "Total" line has no tag and goes with the verbose line it continues. Unlike the
        // failure message, this text keeps warnings, component addresses and the closing line;
        // only the level tags are removed.
        QTest::newRow("verbose statistics and their continuations left out")
            << QByteArray("[info] Output #0, mp3, to 'x.mp3':\n[verbose] Output file #0 (x.mp3):\n"
                          "  Total: 0 packets (0 bytes) muxed\n[mp3 @ 0x55] [warning] Output file is empty\n"
                          "[error] Conversion failed!\n")
            << QStringLiteral("Output #0, mp3, to 'x.mp3':\n[mp3 @ 0x55] Output file is empty\nConversion failed!");
        // Lines before the first tag have no level to inherit and are shown. Each carriage return
        // starts a new line, so a status line that rewrote itself appears once for each rewrite.
        QTest::newRow("an untagged start and status rewrites are kept")
            << QByteArray("ffmpeg version 5.1\rsize=1kB time=00:00:01\rsize=2kB time=00:00:02\n")
            << QStringLiteral("ffmpeg version 5.1\nsize=1kB time=00:00:01\nsize=2kB time=00:00:02");
        QTest::newRow("debug chatter between errors")
            << QByteArray("[error] first\n[debug] noise\n[trace] more\n[fatal] last\n")
            << QStringLiteral("first\nlast");
    }
    void readableTail()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, shown);
        QCOMPARE(FFmpegJob::readableTail(log), shown);
    }

    void readableTailKeepsTheLastLines()
    {
        QByteArray log;
        for (int i = 0; i < 30; ++i)
            log += "[warning] line " + QByteArray::number(i) + "\n[verbose] stats\n";
        const QStringList lines = FFmpegJob::readableTail(log).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.first(), QStringLiteral("line 10"));
        QCOMPARE(lines.last(), QStringLiteral("line 29"));
    }

    void errorOutputIsBounded()
    {
        FFmpegErrorTail tail;
        // The same 1 MiB block is appended 64 times without a break, so the tail has to cap a line
        // while it is still growing; waiting for its end would mean holding all of it.
        const QByteArray noise(1 << 20, 'x');
        for (int i = 0; i < 64; ++i)
            tail.append(noise); // one 64 MiB line
        tail.append("\nreal error\n");
        const QString message = tail.summary(1);
        // The endless line still counts as a line, cut to maxLineLength characters with no mark
        // where it was cut, and the break after it starts a fresh line as usual.
        QCOMPARE(message,
                 QString(FFmpegErrorTail::maxLineLength, QLatin1Char('x')) + QStringLiteral(" \u2014 real error"));
    }

    void cancelledDescription()
    {
        QCOMPARE(FFmpegError::cancellation().errorDescription(), QStringLiteral("Conversion stopped"));
        QCOMPARE(FFmpegError::failure(QStringLiteral("boom")).errorDescription(), QStringLiteral("boom"));
    }

    // ---- Running a process ----

    void succeedsAndReportsProgress()
    {
        // The text on the error stream must neither turn an exit with 0 into a failure nor get
        // into the progress, which is read from standard output.
        const QString fake = script(QStringLiteral("ok.sh"),
                                    "printf 'out_time_us=500000\\nspeed=N/A\\nprogress=continue\\n'\n"
                                    "echo 'ignored warning' >&2\n"
                                    "printf 'out_time_us=1000000\\nspeed=1.5x\\nprogress=end\\n'\n");
        FFmpegJob job(fake, {});
        Recorder recorder;
        const auto result = QCoro::waitFor(job.run(recorder.handler()));
        QVERIFY(result.has_value());
        QCOMPARE(recorder.reports, (QList<Report>{{0.5, std::nullopt}, {1.0, 1.5}}));
    }

    void argumentsArePassedAsTheyAre()
    {
        const QString output = m_dir.filePath(QStringLiteral("args.txt"));
        // The script writes each of its arguments on a line into the file named by the first one,
        // so the path itself is in the list too. Any shell between the job and the program would
        // expand $HOME, split "a b" or trip over the quotes and the pipe sign.
        const QString fake =
            script(QStringLiteral("args.sh"), "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$1\"\n");
        const QStringList arguments{output, QStringLiteral("a b"), QStringLiteral("$HOME"), QStringLiteral("'\";|&")};
        FFmpegJob job(fake, arguments);
        QVERIFY(QCoro::waitFor(job.run({})).has_value());
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), arguments);
    }

    void failureCarriesTheLastErrorLines()
    {
        const QString fake =
            script(QStringLiteral("fail.sh"), "printf 'first\\nsecond\\nthird\\nConversion failed!\\n' >&2\nexit 3\n");
        FFmpegJob job(fake, {});
        const auto result = QCoro::waitFor(job.run({}));
        QVERIFY(!result.has_value());
        // The exit code 3 is not mentioned, because there are lines that explain the failure
        // better.
        QCOMPARE(result.error(), FFmpegError::failure(QStringLiteral("second \u2014 third")));
    }

    // The log is taken in pieces, with each progress report and at the end: no line may be lost
    // or read twice on the way.
    void logTakenBetweenReportsIsWhole()
    {
        // The format pads a zero to 1000 digits, so a line is about 1010 bytes and the whole log
        // about 300 kB, many times what the tail keeps. That forces it to drop old text again and
        // again while new pieces come in.
        const QString fake = script(QStringLiteral("long-log.sh"),
                                    "i=0\n"
                                    "while [ $i -lt 300 ]; do\n"
                                    "  printf 'line %d %01000d\\n' $i 0 >&2\n"
                                    "  [ $((i % 50)) -eq 0 ] && printf 'out_time_us=%d\\nprogress=continue\\n' $i\n"
                                    "  i=$((i + 1))\n"
                                    "done\n"
                                    "printf 'almost\\nConversion failed!\\n' >&2\n"
                                    "exit 1\n");
        FFmpegJob job(fake, {});
        Recorder recorder;
        const auto result = QCoro::waitFor(job.run(recorder.handler()));
        QVERIFY(!result.has_value());
        // A report is printed when i is a multiple of 50: at 0, 50, 100, 150, 200 and 250.
        QCOMPARE(recorder.reports.size(), 6);
        const QString zeros(1000, QLatin1Char('0'));
        QCOMPARE(result.error(),
                 FFmpegError::failure(QStringLiteral("line 299 ") + zeros + QStringLiteral(" \u2014 almost")));
        // The tail keeps the last 16 KiB: whole lines, in order, up to the end.
        QStringList tail = job.outputTail().split(QLatin1Char('\n'));
        QVERIFY(tail.size() > 10);
        QCOMPARE(tail.mid(tail.size() - 2),
                 (QStringList{QStringLiteral("almost"), QStringLiteral("Conversion failed!")}));
        // The two closing lines are checked already; without them, only numbered lines remain.
        tail.resize(tail.size() - 2);
        for (qsizetype i = 1; i < tail.size(); ++i)
            QCOMPARE(tail.at(i), QStringLiteral("line %1 ").arg(300 - tail.size() + i) + zeros);
    }

    // The ReplayGain meter logs a line for every tenth of a second: an hour's worth of them
    // would push everything else out of the tail the failure details show, while the summary
    // they end with still gives the loudness.
    void meterFramesStayOutOfTheTail()
    {
        // The frames are tagged verbose and come to far more than the tail can hold. The summary
        // is tagged info, and its untagged lines belong to it, so they survive the filtering that
        // removes the frames.
        const QString fake = script(QStringLiteral("meter.sh"),
                                    "printf '[info] Stream mapping:\\n' >&2\n"
                                    "i=0\n"
                                    "while [ $i -lt 2000 ]; do\n"
                                    "  printf '[ebur128@loudness0 @ 0x55d3c5177680] [verbose] t: %d.09998    "
                                    "TARGET:-23 LUFS    M: -21.1 S:-120.7     I: -21.1 LUFS       LRA:   0.0 LU  "
                                    "FTPK: -18.1 dBFS  TPK: -18.1 dBFS\\n' $i >&2\n"
                                    "  i=$((i + 1))\n"
                                    "done\n"
                                    "printf '[ebur128@loudness0 @ 0x55d3c5177680] [info] Summary:\\n\\n"
                                    "  Integrated loudness:\\n    I:         -21.1 LUFS\\n\\n"
                                    "  True peak:\\n    Peak:      -18.1 dBFS\\n' >&2\n");
        FFmpegJob job(fake, {});
        QVERIFY(QCoro::waitFor(job.run({})).has_value());
        // "Stream mapping:" was written before all the frames. It can only still be at the front
        // if the frames were left out before the tail was cut to size, not afterwards.
        QVERIFY2(job.outputTail().startsWith(QStringLiteral("Stream mapping:")), qPrintable(job.outputTail()));
        const std::optional<Loudness> loudness = job.loudness(0);
        QVERIFY(loudness);
        QCOMPARE(loudness->integrated, -21.1);
    }

    // ffmpeg exits with 0 for some muxers although the disk filled while it wrote the end.
    void successfulExitWithAWriteFailureFails_data()
    {
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<QString>("expectedFailure");
        // An empty expected failure marks the row in which the run has to succeed.
        QTest::newRow("warnings only") << QByteArray("[mp3 @ 0x55d0c8a1e2c0] Estimating duration from bitrate\n")
                                       << QString();
        QTest::newRow("trailer not written")
            << QByteArray("Error writing trailer of /out/a.mkv: No space left on device\n"
                          "Error closing file /out/a.mkv: No space left on device\n")
            << QStringLiteral("Error writing trailer of /out/a.mkv: No space left on device \u2014 "
                              "Error closing file /out/a.mkv: No space left on device");
        QTest::newRow("trailer not written, as tagged by level")
            << QByteArray("[info] video:0kB audio:12kB\n[error] Error writing trailer of /out/a.mkv: No space left on "
                          "device\n")
            << QStringLiteral("Error writing trailer of /out/a.mkv: No space left on device");
        // The text ends without a line break, so the unfinished last line has to be looked at as
        // well when the process ends.
        QTest::newRow("file not closed, last line unended")
            << QByteArray("Error closing file /out/a.ogg: Input/output error")
            << QStringLiteral("Error closing file /out/a.ogg: Input/output error");
    }
    void successfulExitWithAWriteFailureFails()
    {
        QFETCH(QByteArray, errorOutput);
        QFETCH(QString, expectedFailure);
        // The output is passed as an argument and printed through '%s', so percent signs and
        // backslashes in it mean nothing to printf and no line break is added at the end.
        const QString fake = script(QStringLiteral("exit0.sh"), "printf '%s' \"$1\" >&2\nexit 0\n");
        FFmpegJob job(fake, {QString::fromUtf8(errorOutput)});
        const auto result = QCoro::waitFor(job.run({}));
        if (expectedFailure.isEmpty()) {
            QVERIFY(result.has_value());
            return;
        }
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), FFmpegError::failure(expectedFailure));
    }

    void conversionPriority_data()
    {
        QTest::addColumn<bool>("lowers");
        QTest::newRow("the window lowers its encoders") << true;
        QTest::newRow("a batch from a terminal keeps its own priority") << false;
    }
    void conversionPriority()
    {
        QFETCH(bool, lowers);
        // In /proc/<pid>/stat, field 19 is the niceness and field 41 the scheduling policy.
        // Cutting at spaces only finds them because the script's name, which is field 2, contains
        // none. The values go to the error stream with exit code 1, so they come back as the
        // failure message.
        const QString fake = script(QStringLiteral("niceness.sh"),
                                    "sleep 0.3\nprintf 'niceness %s policy %s\\n' \"$(cut -d' ' -f19 /proc/$$/stat)\" "
                                    "\"$(cut -d' ' -f41 /proc/$$/stat)\" >&2\nexit 1\n");
        ChildProcess::setLowersChildren(lowers);
        FFmpegJob job(fake, {});
        const auto result = QCoro::waitFor(job.run({}));
        // The switch applies to the whole process, so it is set back before anything is asserted;
        // otherwise a failing row would leave it changed for the tests that follow.
        ChildProcess::setLowersChildren(true);
        QVERIFY(!result.has_value());
        // The test may itself run at a raised niceness, which its children inherit. Lowering never
        // makes a child more urgent: at an own niceness of 0 the script should see 10, at 15 it
        // should see 15.
        const int own = ::getpriority(PRIO_PROCESS, 0);
        // Policy 3 is SCHED_BATCH, 0 the normal one.
        const QString expected = lowers ? QStringLiteral("niceness %1 policy 3").arg(std::max(10, own))
                                        : QStringLiteral("niceness %1 policy 0").arg(own);
        QCOMPARE(result.error().message(), expected);
    }

    void failureWithoutOutputNamesTheExitCode()
    {
        FFmpegJob job(script(QStringLiteral("silent.sh"), "exit 254\n"), {});
        const auto result = QCoro::waitFor(job.run({}));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error().errorDescription(), QStringLiteral("ffmpeg exited with an error (code 254)"));
    }

    void missingProgramIsALaunchFailure()
    {
        FFmpegJob job(m_dir.filePath(QStringLiteral("no-such-ffmpeg")), {});
        const auto result = QCoro::waitFor(job.run({}));
        QVERIFY(!result.has_value());
        // A program that never ran has a kind of its own, so that callers can tell it from one
        // that ran and failed.
        QCOMPARE(result.error().kind(), FFmpegError::launchFailed);
        QVERIFY(!result.error().errorDescription().isEmpty());
    }

    // A start that fails part-way for want of descriptors holds its file back, whichever step
    // fails: the descriptors free at the start are only what the row says, taken after the check.
    // The message handler looks for an absent file, as the logging does when it first reads its
    // settings, which changes errno while Qt warns of a pipe it could not make.
    void startShortOfDescriptorsIsTold_data()
    {
        // Each number is the sum of what the earlier steps use: the null input takes 1, the output
        // pipe 2, the log file 1 and the start report pipe 2. So with 3 free the log file is the
        // first to go without, and with 6 the process descriptor. A step that opens more or fewer
        // descriptors moves all rows below it.
        QTest::addColumn<int>("free");
        QTest::newRow("null input") << 0;
        QTest::newRow("output pipe") << 1;
        QTest::newRow("log file") << 3;
        QTest::newRow("start report pipe") << 4;
        QTest::newRow("process descriptor") << 6;
    }
    void startShortOfDescriptorsIsTold()
    {
        QFETCH(int, free);
        // The script leaves a file named after itself with ".started" added, which would give it
        // away if it ran in spite of the reported failure.
        FFmpegJob job(script(QStringLiteral("short.sh"), "touch \"$0.started\"\n"), {});
        // Taken on the launcher thread once its check has passed, all but `free` of them.
        const auto held = std::make_shared<std::vector<int>>();
        // The hook runs on another thread and shares ownership of the list, so the list lives as
        // long as either side needs it. It opens descriptors until none can be had, then gives
        // back `free` of them; this way the count does not depend on how many were open before.
        ChildLaunch::setBeforeStart([free, held] {
            for (int fd = ::open("/", O_PATH | O_CLOEXEC); fd >= 0; fd = ::open("/", O_PATH | O_CLOEXEC))
                held->push_back(fd);
            for (int i = 0; i < free && !held->empty(); ++i) {
                ::close(held->back());
                held->pop_back();
            }
        });
        rlimit original{};
        ::getrlimit(RLIMIT_NOFILE, &original);
        rlimit lowered = original;
        // A soft limit of 256 keeps the number of descriptors to use up small. The hard limit is
        // left alone, so the old soft limit can be set again without privileges.
        lowered.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {
                (void)::access("/nonexistent/qtlogging.ini", F_OK);
            });
        // The hook is removed first, so that no later start uses up descriptors again, and the
        // held ones are closed so that the tests after this one can open files.
        const auto restore = [&] {
            ChildLaunch::setBeforeStart({});
            qInstallMessageHandler(previous);
            for (const int fd : *held)
                ::close(fd);
            held->clear();
            ::setrlimit(RLIMIT_NOFILE, &original);
        };
        // The guard covers an early exit from the wait. In the normal case it is dismissed and the
        // same steps run by hand, because the assertions below look for a file and may print
        // messages and should have descriptors to do so.
        auto restoreOnFailure = qScopeGuard(restore);
        const auto result = QCoro::waitFor(job.run({}));
        restoreOnFailure.dismiss();
        restore();
        QVERIFY(!result.has_value());
        QVERIFY2(result.error().is(FFmpegError::tooManyOpenFiles), qPrintable(result.error().errorDescription()));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("short.sh.started"))));
    }

    void cancelBeforeRunStartsNothing()
    {
        const QString marker = m_dir.filePath(QStringLiteral("started"));
        FFmpegJob job(script(QStringLiteral("marker.sh"), "touch \"$1\"\n"), {marker});
        // The cancel comes before there is a process to signal, so the job has to remember it
        // until run() is called.
        job.cancel();
        const auto result = QCoro::waitFor(job.run({}));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), FFmpegError::cancellation());
        // The id stays 0 when no process was ever started.
        QCOMPARE(job.processId(), 0);
        // Nothing was handed to the launcher, so nothing can start later either.
        QVERIFY(!QFile::exists(marker));
    }

    // A cancel that comes while the process is being started, before `run` has it back.
    void cancelDuringTheStart_data()
    {
        QTest::addColumn<bool>("andWait");
        QTest::newRow("cancel") << false;
        QTest::newRow("cancel and wait") << true;
    }
    void cancelDuringTheStart()
    {
        QFETCH(bool, andWait);
        const QString pidFile = m_dir.filePath(QStringLiteral("sleeper.pid"));
        // exec replaces the shell without changing the process id, so the number in the file is
        // also that of the sleep.
        FFmpegJob job(script(QStringLiteral("sleeper.sh"), "echo $$ > \"$1\"\nexec sleep 30\n"), {pidFile});
        QElapsedTimer timer;
        timer.start();
        // A QCoro task starts running when it is called, not when it is awaited. The start is
        // therefore under way when cancel() follows, and no event loop has turned in between to
        // tell the job about the new process.
        auto task = job.run({});
        job.cancel();
        if (andWait)
            job.waitForStop(QDeadlineTimer(5000));
        const auto result = QCoro::waitFor(std::move(task));
        QCOMPARE(result.error(), FFmpegError::cancellation());
        // The program would sleep for 30 s, so finishing within 5 shows that the cancel reached it
        // and was not lost in the start.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly)) // the script may have been stopped before it wrote
            QTRY_VERIFY(!isAlive(file.readAll().trimmed().toLongLong()));
    }

    // Cancels that arrive while the starts still wait their turn on the launcher thread: those
    // programs never run. Each one would leave its mark at once and ignores SIGTERM, so every
    // start that went ahead shows; with twenty queued, the last ones are still waiting.
    void cancelQueuedBehindTheStartsStartsNothing()
    {
        // The redirection of ":" creates the mark within the shell itself, with no other program
        // to start first.
        const QString program = script(QStringLiteral("mark.sh"), "trap '' TERM\n: > \"$1\"\n");
        // The jobs are held by pointer, so they do not move as the vector grows while their runs
        // are going on. They are declared before the runs, so the tasks are destroyed first.
        std::vector<std::unique_ptr<FFmpegJob>> jobs;
        std::vector<QCoro::Task<std::expected<void, FFmpegError>>> runs;
        for (int i = 0; i < 20; ++i) {
            jobs.push_back(
                std::make_unique<FFmpegJob>(program, QStringList{m_dir.filePath(QStringLiteral("mark%1").arg(i))}));
            runs.push_back(jobs.back()->run({}));
        }
        // All twenty starts are requested before the first cancel; cancelling inside the loop
        // above would hardly let a queue build up.
        for (const auto &job : jobs)
            job->cancel();
        for (auto &run : runs) {
            const auto result = QCoro::waitFor(std::move(run));
            QCOMPARE(result.error(), FFmpegError::cancellation());
        }
        int marks = 0;
        for (int i = 0; i < 20; ++i)
            marks += QFile::exists(m_dir.filePath(QStringLiteral("mark%1").arg(i))) ? 1 : 0;
        // The first starts may well have gone ahead before their cancel, so the number of marks is
        // not fixed. Only a full twenty proves that no cancel took a waiting start out of the
        // queue.
        QVERIFY2(marks < 20, "every queued start went ahead despite its cancel");
    }

    void cancelDecidesWhateverTheExitStatus_data()
    {
        QTest::addColumn<QByteArray>("onTerm");
        // With no trap, the signal's default action ends the shell. The other rows end with exit
        // codes 1 and 0, and all three must give the same cancellation.
        QTest::newRow("killed by the signal") << QByteArray();
        QTest::newRow("exits with an error") << QByteArray("trap 'echo stopping >&2; exit 1' TERM\n");
        QTest::newRow("exits cleanly") << QByteArray("trap 'exit 0' TERM\n");
    }
    void cancelDecidesWhateverTheExitStatus()
    {
        QFETCH(QByteArray, onTerm);
        // The trap is set before the progress is printed, so it is in place once the first report
        // arrives. The 30 s are slept in steps of 0.1 s because a shell runs a trap only after its
        // current command has ended; one long sleep would hold the exit back.
        const QString fake = script(QStringLiteral("long.sh"),
                                    onTerm
                                        + "printf 'out_time_us=0\\nprogress=continue\\n'\n"
                                          "i=0; while [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n");
        FFmpegJob job(fake, {});
        Recorder recorder;
        auto task = job.run(recorder.handler());
        QVERIFY(QTest::qWaitFor([&] { return !recorder.reports.isEmpty(); }, 30000));
        QElapsedTimer timer;
        timer.start();
        job.cancel();
        const auto result = QCoro::waitFor(std::move(task));
        QVERIFY(!result.has_value());
        QCOMPARE(result.error(), FFmpegError::cancellation());
        QVERIFY(timer.elapsed() < 5000);
    }

    // A paused program is held by the kernel (state T) until it is resumed; cancelling a paused
    // program continues it, so the termination is not left pending.
    void pauseHoldsTheProcessAndCancelStillEndsIt()
    {
        // A lone progress line is enough for a report and tells the test that the program runs.
        // exec makes the sleep the job's own process, so the state read below is that of the
        // process that was paused.
        FFmpegJob job(script(QStringLiteral("pausable.sh"), "printf 'progress=continue\\n'\nexec sleep 30\n"), {});
        Recorder recorder;
        auto task = job.run(recorder.handler());
        QVERIFY(QTest::qWaitFor([&] { return !recorder.reports.isEmpty(); }, 30000));
        const auto state = [&job] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(job.processId()));
            if (!stat.open(QIODevice::ReadOnly))
                return QChar();
            const QByteArray line = stat.readAll();
            // A line such as "1234 (sleep) S 1" has the state two characters after the bracket.
            // The last bracket is searched for, as the name inside may hold brackets and spaces
            // itself.
            return QChar::fromLatin1(line.at(line.lastIndexOf(')') + 2));
        };
        job.setPaused(true);
        // Signals take effect a moment after they are sent, so the state is polled instead of read
        // once.
        QTRY_COMPARE(state(), QLatin1Char('T'));
        job.setPaused(false);
        QTRY_VERIFY(state() != QLatin1Char('T'));
        job.setPaused(true);
        QTRY_COMPARE(state(), QLatin1Char('T'));
        job.cancel();
        // The cancel also clears the paused flag at once, without waiting for the process to end.
        QVERIFY(!job.isPaused());
        const auto result = QCoro::waitFor(std::move(task));
        QCOMPARE(result.error(), FFmpegError::cancellation());
    }

    // Someone else stopped ffmpeg (SIGSTOP): a cancel continues it so that its termination is
    // delivered, and kills one that still runs the kill delay later.
    void cancelEndsAProgramSomeoneElseStopped_data()
    {
        QTest::addColumn<bool>("ignoresTermination");
        QTest::newRow("ffmpeg") << false;
        QTest::newRow("deaf to SIGTERM") << true;
    }
    void cancelEndsAProgramSomeoneElseStopped()
    {
        QFETCH(bool, ignoresTermination);
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty())
            QSKIP("ffmpeg is not installed");
        // A minute of tone at its real pace, written nowhere; a stand-in that ignores SIGTERM
        // (an ignored signal stays ignored across exec).
        const QString program = ignoresTermination
            ? script(QStringLiteral("deaf.sh"), "trap '' TERM\nprintf 'progress=continue\\n'\nexec sleep 60\n")
            : ffmpeg;
        const QStringList arguments = ignoresTermination
            ? QStringList()
            : QStringList{QStringLiteral("-nostdin"),  QStringLiteral("-re"),    QStringLiteral("-f"),
                          QStringLiteral("lavfi"),     QStringLiteral("-i"),     QStringLiteral("sine=d=60"),
                          QStringLiteral("-progress"), QStringLiteral("pipe:1"), QStringLiteral("-f"),
                          QStringLiteral("null"),      QStringLiteral("-")};
        FFmpegJob job(program, arguments);
        Recorder recorder;
        std::optional<std::expected<void, FFmpegError>> result;
        // The run goes on by itself and leaves its end in `result`, so the wait below can give up
        // after 15 s. Waiting for the task directly would hang for as long as the stopped process
        // does.
        startDetached(noteEnd(job.run(recorder.handler()), &result));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.reports.isEmpty(); }, 30000));
        // The signal goes to the process directly, past setPaused(), so the job has no note of the
        // stop when it is cancelled.
        QCOMPARE(::kill(pid_t(job.processId()), SIGSTOP), 0);
        QElapsedTimer timer;
        timer.start();
        job.cancel();
        QVERIFY2(QTest::qWaitFor([&] { return result.has_value(); }, 15000), "the stopped program never ended");
        QCOMPARE(result->error(), FFmpegError::cancellation());
        // The limit is the kill delay plus 3 s of slack. The deaf program needs the whole delay,
        // as only the kill ends it.
        QVERIFY2(timer.elapsed() < FFmpegJob::killDelay.count() + 3000, qPrintable(QString::number(timer.elapsed())));
    }

    void cancelThenWaitReturnsWhenTheProcessStops()
    {
        FFmpegJob job(script(QStringLiteral("stoppable.sh"), "printf 'progress=continue\\n'\nexec sleep 30\n"), {});
        Recorder recorder;
        auto task = job.run(recorder.handler());
        QVERIFY(QTest::qWaitFor([&] { return !recorder.reports.isEmpty(); }, 30000));
        QElapsedTimer timer;
        timer.start();
        job.cancel();
        job.waitForStop(QDeadlineTimer(5000));
        // The wait was allowed 5 s, so returning within 1 s shows that the end of the process woke
        // it and not the deadline.
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        // The blocking wait does not finish the coroutine; the task still has to be waited for to
        // get its result.
        const auto result = QCoro::waitFor(std::move(task));
        QCOMPARE(result.error(), FFmpegError::cancellation());
    }

    void cancelThenWaitGivesUpAtItsDeadline()
    {
        // An ignored signal is inherited by the programs the shell starts, so neither the loop nor
        // its sleeps react to SIGTERM. 300 steps of 0.05 s keep it alive for 15 s or more, far
        // past the deadline below.
        const QString fake = script(QStringLiteral("stubborn.sh"),
                                    "trap '' TERM\nprintf 'progress=continue\\n'\n"
                                    "i=0; while [ $i -lt 300 ]; do sleep 0.05; i=$((i+1)); done\n");
        FFmpegJob job(fake, {});
        Recorder recorder;
        auto task = job.run(recorder.handler());
        QVERIFY(QTest::qWaitFor([&] { return !recorder.reports.isEmpty(); }, 30000));
        QElapsedTimer timer;
        timer.start();
        job.cancel();
        // False means that the deadline passed with the process still running.
        QVERIFY(!job.waitForStop(QDeadlineTimer(300)));
        const qint64 waited = timer.elapsed();
        // The lower bound shows that the whole 300 ms were waited, the upper one that the call did
        // not hang on much longer than asked.
        QVERIFY2(waited >= 300 && waited < 1000, qPrintable(QString::number(waited)));
        QVERIFY(isAlive(job.processId()));

        // Nothing stronger was sent; stop it here so the run can end.
        ::kill(pid_t(job.processId()), SIGKILL);
        // The process died from a signal the test sent, but the job was cancelled before that, so
        // the result is still a cancellation.
        const auto result = QCoro::waitFor(std::move(task));
        QCOMPARE(result.error(), FFmpegError::cancellation());
    }
};

// Builds a main() with a QCoreApplication, whose event loop the coroutines and timed waits need,
// but without any GUI. The moc output is included below because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFFmpegJob)
#include "tst_ffmpegjob.moc"
