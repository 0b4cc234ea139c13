/*
 * Tests the reading of ffmpeg's closing statistics. FFmpegMuxReport takes the error output piece
 * by piece through append, and streams(file) then gives the kind and muxed bytes of each stream of
 * one output file. It has two ways to say nothing: no value when the file's header line was not
 * seen, and an empty list when it was seen without usable stream lines. Each text of the table is
 * fed in twice, whole and byte by byte, and must give the same answer.
 */
#include "ffmpeg/FFmpegMuxReport.h"

#include <QTest>

using Streams = QList<WrittenStream>;
// Lets the type serve as a column of the test table. The declaration belongs at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<Streams>)

namespace {

// ffmpeg 5.1's closing statistics for one output, under "-loglevel level+verbose".
const QByteArray mp3Report("[info] video:0kB audio:47kB subtitle:0kB other streams:0kB global headers:0kB "
                           "muxing overhead: 0.531250%\n"
                           "[verbose] Input file #0 (/in/tone.wav):\n"
                           "[verbose]   Input stream #0:0 (audio): 47 packets read (192000 bytes); "
                           "47 frames decoded (48000 samples); \n"
                           "[verbose]   Total: 47 packets (192000 bytes) demuxed\n"
                           "[verbose] Output file #0 (/out/.tone.pelorin-part-1.mp3):\n"
                           "[verbose]   Output stream #0:0 (audio): 42 frames encoded (48000 samples); "
                           "43 packets muxed (48120 bytes); \n"
                           "[verbose]   Output stream #0:1 (video): 1 packets muxed (5120 bytes); \n"
                           "[verbose]   Total: 44 packets (53240 bytes) muxed\n"
                           "[AVIOContext @ 0x55af60e55cc0] [verbose] Statistics: 48381 bytes written, 2 seeks\n");

} // namespace

class TestFFmpegMuxReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void streams_data()
    {
        QTest::addColumn<QByteArray>("errorOutput");
        QTest::addColumn<int>("file");
        QTest::addColumn<std::optional<Streams>>("streams");
        // The sizes come from "packets muxed": 48120 and 5120, together the 53240 of the Total
        // line. The 192000 bytes read and the 48381 bytes written must not be taken for them.
        const Streams audioAndCover{{QStringLiteral("audio"), 48120}, {QStringLiteral("video"), 5120}};
        QTest::newRow("audio with its cover") << mp3Report << 0 << std::optional(audioAndCover);
        QTest::newRow("a file it did not name") << mp3Report << 1 << std::optional<Streams>();
        QTest::newRow("an ffmpeg that says less")
            << QByteArray("[error] Header missing\n") << 0 << std::optional<Streams>();
        // The size counts, not the packet: one packet of 0 bytes gives 0.
        QTest::newRow("nothing muxed, a header packet of no bytes")
            << QByteArray("[verbose] Output file #0 (x.flac):\n"
                          "[verbose]   Output stream #0:0 (audio): 0 frames encoded (0 samples); "
                          "1 packets muxed (0 bytes); \n")
            << 0 << std::optional(Streams{{QStringLiteral("audio"), 0}});
        QTest::newRow("a file without streams") << QByteArray("[verbose] Output file #0 (x.gif):\n[verbose]   Total: 0 "
                                                              "packets (0 bytes) muxed\n")
                                                << 0 << std::optional(Streams{});
        QTest::newRow("a stream copied without encoding")
            << QByteArray("[verbose] Output file #0 (x.mkv):\n"
                          "[verbose]   Output stream #0:0 (video): 250 packets muxed (1048576 bytes); \n")
            << 0 << std::optional(Streams{{QStringLiteral("video"), 1048576}});
        // Asking for file 1 must give its own 0 bytes and not the 10 of file 0, though one text
        // holds both.
        QTest::newRow("second of two outputs")
            << QByteArray("[verbose] Output file #0 (a.mp3):\n"
                          "[verbose]   Output stream #0:0 (audio): 1 frames encoded; 1 packets muxed (10 bytes); \n"
                          "[verbose] Output file #1 (b.mp3):\n"
                          "[verbose]   Output stream #1:0 (audio): 0 frames encoded; 0 packets muxed (0 bytes); \n")
            << 1 << std::optional(Streams{{QStringLiteral("audio"), 0}});
        // A source path with a line break can hold any text; the real header that follows it
        // starts the file's list again.
        QTest::newRow("figures inside an input file's name")
            << QByteArray("[verbose] Input file #0 (/in/a\n[verbose] Output file #0 (x):\n"
                          "[verbose]   Output stream #0:0 (audio): 1 packets muxed (99 bytes); \n.wav):\n"
                          "[verbose] Output file #0 (/out/x.mp3):\n"
                          "[verbose]   Output stream #0:0 (audio): 0 packets muxed (0 bytes); \n")
            << 0 << std::optional(Streams{{QStringLiteral("audio"), 0}});
        // The three stream lines have the right wording but the wrong start: [info], a component
        // before the level, no level at all. The header is valid, so the list is empty rather than
        // missing.
        QTest::newRow("figures said at another level or by a component")
            << QByteArray("[verbose] Output file #0 (x.mp3):\n"
                          "[info]   Output stream #0:0 (audio): 1 packets muxed (99 bytes); \n"
                          "[mp3 @ 0x1] [verbose]   Output stream #0:0 (audio): 1 packets muxed (99 bytes); \n"
                          "  Output stream #0:0 (audio): 1 packets muxed (99 bytes); \n")
            << 0 << std::optional(Streams{});
        // The number before the colon in "#1:0" names the file, and it must match the one asked
        // for.
        QTest::newRow("a stream of another file under this one's header")
            << QByteArray("[verbose] Output file #0 (x.mp3):\n"
                          "[verbose]   Output stream #1:0 (audio): 1 packets muxed (99 bytes); \n")
            << 0 << std::optional(Streams{});
    }
    void streams()
    {
        QFETCH(QByteArray, errorOutput);
        QFETCH(int, file);
        QFETCH(std::optional<Streams>, streams);
        FFmpegMuxReport whole;
        whole.append(errorOutput);
        QCOMPARE(whole.streams(file), streams);
        // The pipe may cut the output anywhere.
        FFmpegMuxReport bytewise;
        // A line may be complete only many calls later, so the report must hold its beginning
        // over. The view points at the loop variable, which is gone after the call, so held bytes
        // have to be copied.
        for (const char byte : errorOutput)
            bytewise.append(QByteArrayView(&byte, 1));
        QCOMPARE(bytewise.streams(file), streams);
    }

    void overlongLinesAreNotFigures()
    {
        FFmpegMuxReport report;
        report.append("[verbose] Output file #0 (x.mp3):\n[verbose]   Output stream #0:0 (audio): ");
        // Puts the figure on a line of more than 100000 characters, which is dropped whole: the
        // ending from the third call must not be read as a line of its own. The header was
        // complete in the first call, so the list is empty rather than missing.
        report.append(QByteArray(100000, ' '));
        report.append("1 packets muxed (99 bytes); \n");
        QCOMPARE(report.streams(0), std::optional(Streams{}));
    }
};

QTEST_GUILESS_MAIN(TestFFmpegMuxReport)
#include "tst_ffmpegmuxreport.moc"
