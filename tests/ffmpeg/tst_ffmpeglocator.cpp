/*
 * Tests FFmpegLocator from two sides: which folder its ffmpeg and ffprobe are taken from, and what
 * it learns by running the tool. The lookup tests lay out small shell scripts in a temporary
 * folder and hand the paths to locate(). The running tests use fakeFFmpeg(), a script that logs
 * its arguments before it answers, so that recordedCalls() can show afterwards what was asked. The
 * parsing tests pass captured text straight to the static functions and start no process. The
 * temporary folder is shared by the test functions, so they keep to subfolders of their own, and
 * the call log is cleared whenever a new fake is made.
 */
#include "ffmpeg/FFmpegLocator.h"

#include "TestProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QVERIFY leaves the function with a plain return, so this must return void. A failure here marks
// the running test as failed but ends this helper alone: the calling test goes on to its next
// line.
void writeFile(const QString &path, const QByteArray &content, bool executable = true)
{
    if (executable) {
        QVERIFY(writeExecutable(path, content));
        return;
    }
    // QFile::open() creates a file but not the folders above it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Both tools are needed for a folder to count as a find; a script with nothing but its first line
// is enough, as the lookup tests do not run it.
void writePair(const QString &folder)
{
    writeFile(folder + QStringLiteral("/ffmpeg"), "#!/bin/sh\n");
    writeFile(folder + QStringLiteral("/ffprobe"), "#!/bin/sh\n");
}

QUrl url(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// Doubles as parser input and as the output of a fake tool. hardwareEncoders_data() puts it
// between single quotes in a shell script, so it must not contain a single quote.
const QByteArray sampleListing = "Encoders:\n"
                                 " V..... = Video\n"
                                 " A..... = Audio\n"
                                 " ------\n"
                                 " V....D libx264              libx264 H.264 / AVC\n"
                                 " V....D h264_vaapi           H.264/AVC (VAAPI) (codec h264)\n"
                                 " V....D hevc_vaapi           H.265/HEVC (VAAPI) (codec hevc)\n"
                                 " A....D aac                  AAC (Advanced Audio Coding)\n";

} // namespace

class TestFFmpegLocator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // A stand-in for ffmpeg that records its arguments (one call per line, NUL between
    // arguments) and then runs `body`.
    QUrl fakeFFmpeg(const QByteArray &body)
    {
        const QString program = path(QStringLiteral("fake/ffmpeg"));
        // The script appends to the log, so calls left by an earlier fake would otherwise be
        // counted with the new ones.
        QFile::remove(calls());
        // "for a" walks the script's own arguments. The doubled backslash leaves \0 for the
        // shell's printf, which writes a NUL after each argument, and echo then ends the line. The
        // braces gather the whole call under one append to the log. It comes before the body, so a
        // call is recorded even when the body exits early or kills the script.
        writeFile(program,
                  "#!/bin/sh\n{ for a; do printf '%s\\0' \"$a\"; done; echo; } >> '" + calls().toUtf8() + "'\n" + body);
        return url(program);
    }

    QString calls() const { return path(QStringLiteral("calls")); }

    // Reads the log back into one argument list per call, in the order the calls were made. If the
    // log does not exist the fake has not been run, and the list is empty.
    QList<QStringList> recordedCalls() const
    {
        QFile file(calls());
        QList<QStringList> list;
        if (!file.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // The line break after the last call leaves an empty piece behind. A call without
            // arguments would look the same and be dropped too.
            if (line.isEmpty())
                continue;
            QStringList arguments;
            for (const QByteArray &argument : line.split('\0'))
                arguments.append(QString::fromUtf8(argument));
            // A NUL follows the last argument as well, so the split ends in an empty piece:
            // "-hide_banner", NUL, "-encoders", NUL gives three pieces for two arguments.
            arguments.removeLast();
            list.append(arguments);
        }
        return list;
    }

private slots:
    // Complete pairs lie in all four folders, so the position of a candidate alone decides. The
    // calls then take candidates away from the front: custom path, bundled folder, standard
    // folders.
    void candidateOrder()
    {
        const QString custom = path(QStringLiteral("order/custom"));
        const QString bundled = path(QStringLiteral("order/bundled"));
        const QString first = path(QStringLiteral("order/standard1"));
        const QString second = path(QStringLiteral("order/standard2"));
        for (const QString &folder : {custom, bundled, first, second})
            writePair(folder);
        const QStringList standard{first, second};

        QCOMPARE(FFmpegLocator::locate(custom, url(bundled), standard)->ffmpeg,
                 url(custom + QStringLiteral("/ffmpeg")));
        QCOMPARE(FFmpegLocator::locate(QString(), url(bundled), standard)->ffprobe,
                 url(bundled + QStringLiteral("/ffprobe")));
        QCOMPARE(FFmpegLocator::locate(QString(), std::nullopt, standard)->ffmpeg,
                 url(first + QStringLiteral("/ffmpeg")));
        // The same two folders the other way round, to show that the order of the list counts and
        // not that of the names.
        QCOMPARE(FFmpegLocator::locate(QString(), std::nullopt, {second, first})->ffmpeg,
                 url(second + QStringLiteral("/ffmpeg")));
        QVERIFY(!FFmpegLocator::locate(QString(), std::nullopt, {}));
    }

    // A custom path may point at a file. Its folder is then searched for tools with the usual
    // names, so the result is ffmpeg beside the chosen file and not my-ffmpeg-copy itself.
    void customFileMeansItsFolder()
    {
        const QString folder = path(QStringLiteral("renamed"));
        writePair(folder);
        writeFile(folder + QStringLiteral("/my-ffmpeg-copy"), "#!/bin/sh\n");
        const auto tools = FFmpegLocator::locate(folder + QStringLiteral("/my-ffmpeg-copy"), std::nullopt, {});
        QVERIFY(tools);
        QCOMPARE(tools->ffmpeg, url(folder + QStringLiteral("/ffmpeg")));
        QCOMPARE(tools->ffprobe, url(folder + QStringLiteral("/ffprobe")));
    }

    // The words in capitals are placeholders that the test replaces with real paths below the
    // temporary folder; "~" has none and goes to locate() as it stands.
    void unusableCandidatesArePassedOver_data()
    {
        QTest::addColumn<QString>("custom");
        QTest::newRow("custom path missing") << QStringLiteral("MISSING");
        QTest::newRow("tilde is not expanded") << QStringLiteral("~");
        // A complete pair does exist in the folder behind GOOD. If the leading space were trimmed,
        // that pair would be found instead of the fallback and the comparison would fail.
        QTest::newRow("spaces are not trimmed") << QStringLiteral(" GOOD");
        QTest::newRow("ffprobe missing") << QStringLiteral("ONLY_FFMPEG");
        QTest::newRow("ffprobe not executable") << QStringLiteral("NOT_EXECUTABLE");
        QTest::newRow("ffprobe is a folder") << QStringLiteral("FOLDER");
    }

    void unusableCandidatesArePassedOver()
    {
        QFETCH(QString, custom);
        const QString fallback = path(QStringLiteral("fallback"));
        writePair(fallback);
        writePair(path(QStringLiteral("good")));
        writeFile(path(QStringLiteral("onlyffmpeg/ffmpeg")), "#!/bin/sh\n");
        writeFile(path(QStringLiteral("notexec/ffmpeg")), "#!/bin/sh\n");
        // Written without the executable flag, so ffmpeg in this folder can be run but ffprobe
        // cannot.
        writeFile(path(QStringLiteral("notexec/ffprobe")), "#!/bin/sh\n", false);
        writeFile(path(QStringLiteral("folder/ffmpeg")), "#!/bin/sh\n");
        // Folders usually carry the executable permission too, so checking for that alone would
        // take this ffprobe for a program.
        QDir().mkpath(path(QStringLiteral("folder/ffprobe")));
        custom.replace(QStringLiteral("MISSING"), path(QStringLiteral("does/not/exist")));
        custom.replace(QStringLiteral("GOOD"), path(QStringLiteral("good")));
        custom.replace(QStringLiteral("ONLY_FFMPEG"), path(QStringLiteral("onlyffmpeg")));
        custom.replace(QStringLiteral("NOT_EXECUTABLE"), path(QStringLiteral("notexec")));
        custom.replace(QStringLiteral("FOLDER"), path(QStringLiteral("folder")));

        // The fallback is the sole standard folder, and no bundled one is given. Getting its
        // ffmpeg therefore means that the custom candidate was turned down and the search went on
        // after it.
        const auto tools = FFmpegLocator::locate(custom, std::nullopt, {fallback});
        QVERIFY(tools);
        QCOMPARE(tools->ffmpeg, url(fallback + QStringLiteral("/ffmpeg")));
    }

    void bundledCopy()
    {
        const QString appDir = QCoreApplication::applicationDirPath();
        QCOMPARE(FFmpegLocator::bundledDirectory(), url(appDir));
        // The outer parentheses keep the commas between the braces from being read as separators
        // of macro arguments.
        QVERIFY((FFmpegTools{url(appDir + QStringLiteral("/ffmpeg")), url(appDir + QStringLiteral("/ffprobe"))}
                     .isBundled()));
        // The path is compared in its cleaned form: "x/.." drops out although no folder x is made
        // here. ffprobe is left empty, so the answer has to come from ffmpeg's place.
        QVERIFY((FFmpegTools{url(appDir + QStringLiteral("/x/../ffmpeg")), {}}.isBundled()));
        QVERIFY(!(
            FFmpegTools{url(QStringLiteral("/usr/bin/ffmpeg")), url(QStringLiteral("/usr/bin/ffprobe"))}.isBundled()));

        // Reached through the custom path, the application's own folder still counts as its own.
        const QString own = path(QStringLiteral("own"));
        writePair(own);
        // The same folder is given as custom path, with a trailing "/./", and as bundled folder.
        // The custom candidate comes first, so the tools are reached by that spelling.
        const auto tools = FFmpegLocator::locate(own + QStringLiteral("/./"), url(own), {});
        QVERIFY(tools);
        // Removing the file name leaves a URL that ends in a slash, while url(own) has none; the
        // two must still count as the same folder.
        QVERIFY(FFmpegLocator::isBundledFolder(tools->ffmpeg.adjusted(QUrl::RemoveFilename), url(own)));
        // Without a bundled folder there is nothing to belong to, so the answer is no.
        QVERIFY(!FFmpegLocator::isBundledFolder(url(own), std::nullopt));
    }

    // The folders of PATH come first, in order, each once; then the usual ones.
    void standardFolders_data()
    {
        QTest::addColumn<QByteArray>("path");
        // What the result must begin with. The test works out the remainder itself from the usual
        // folders.
        QTest::addColumn<QStringList>("first");
        const QString local = QDir::homePath() + QStringLiteral("/.local/bin");
        QTest::newRow("no PATH") << QByteArray() << QStringList();
        QTest::newRow("own folders first")
            << QByteArray("/home/x/bin:/opt/media/bin")
            << QStringList{QStringLiteral("/home/x/bin"), QStringLiteral("/opt/media/bin")};
        // ".", the empty entry and "bin" would depend on the current folder and are left out. The
        // last entry loses its trailing slash.
        QTest::newRow("relative and empty entries are passed over")
            << QByteArray(".::bin:/opt/media/bin/") << QStringList{QStringLiteral("/opt/media/bin")};
        // /usr/bin is also a usual folder. It keeps its first place from PATH and must not turn up
        // again, which leaves /usr/local/bin and the one in the home folder to follow.
        QTest::newRow("a usual folder stays where PATH puts it")
            << QByteArray("/usr/bin:/home/x/bin")
            << QStringList{QStringLiteral("/usr/bin"), QStringLiteral("/home/x/bin")};
    }
    void standardFolders()
    {
        // This local variable hides the member function path() for the rest of the test.
        QFETCH(QByteArray, path);
        QFETCH(QStringList, first);
        const QByteArray saved = qgetenv("PATH");
        qputenv("PATH", path);
        const QStringList folders = FFmpegLocator::standardDirectories();
        // PATH belongs to the whole process. It is put back before the first comparison because a
        // failing QCOMPARE returns at once and would leave the changed value to later tests.
        qputenv("PATH", saved);
        QCOMPARE(folders.mid(0, first.size()), first);
        QStringList usual{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"),
                          QDir::homePath() + QStringLiteral("/.local/bin")};
        QStringList rest = folders.mid(first.size());
        // Folders that PATH already named are taken out of the expected remainder. Comparing what
        // is left in full also catches duplicates and unexpected extras.
        for (const QString &folder : first)
            usual.removeAll(folder);
        QCOMPARE(rest, usual);
    }

    // An ffmpeg installed in a folder of PATH is found there before the usual folders.
    void foundOnPath()
    {
        // The space in the name checks that PATH is split at colons alone.
        const QString own = path(QStringLiteral("own bin"));
        writePair(own);
        const QByteArray saved = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(own) + ":/usr/bin");
        // The other arguments keep their defaults, so this has to run while PATH is changed. The
        // value is restored before anything is verified.
        const auto tools = FFmpegLocator::locate(QString());
        qputenv("PATH", saved);
        QVERIFY(tools);
        QCOMPARE(tools->ffmpeg, url(own + QStringLiteral("/ffmpeg")));
    }

    void versionText_data()
    {
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<std::optional<QString>>("version");
        // The third word of the line is the version; the build details on the next line play no
        // part.
        QTest::newRow("usual") << QByteArray("ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026\nbuilt with gcc\n")
                               << std::optional<QString>(QStringLiteral("5.1.9-0+deb12u1"));
        // Empty lines are skipped, and a run of spaces counts as one separator.
        QTest::newRow("blank lines first")
            << QByteArray("\n\nffmpeg  version   n7.0\n") << std::optional<QString>(QStringLiteral("n7.0"));
        // With fewer than three words the whole line is given back. The words of the second line
        // are not drawn on to fill it up.
        QTest::newRow("two words") << QByteArray("ffmpeg custom\nmore words on this line\n")
                                   << std::optional<QString>(QStringLiteral("ffmpeg custom"));
        QTest::newRow("empty") << QByteArray() << std::optional<QString>();
        QTest::newRow("newlines only") << QByteArray("\n\n") << std::optional<QString>();
        // The byte 0xff cannot occur in UTF-8. It becomes the replacement character and the rest
        // of the version is kept.
        QTest::newRow("invalid UTF-8") << QByteArray("ffmpeg version 6\xff\n")
                                       << std::optional<QString>(QStringLiteral("6\uFFFD"));
    }

    void versionText()
    {
        QFETCH(QByteArray, output);
        QFETCH(std::optional<QString>, version);
        QCOMPARE(FFmpegLocator::versionFromOutput(output), version);
    }

    void encoderListing_data()
    {
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QStringList>("names");
        // The name is the second word of a line. Both legend lines therefore yield "=", once in a
        // set, while the heading and the dashes have a single word and yield nothing.
        QTest::newRow("usual") << sampleListing
                               << QStringList{QStringLiteral("="), QStringLiteral("libx264"),
                                              QStringLiteral("h264_vaapi"), QStringLiteral("hevc_vaapi"),
                                              QStringLiteral("aac")};
        // After the CR and LF forms come vertical tab, form feed, and the UTF-8 bytes of next
        // line, line separator and paragraph separator. A break that went unnoticed would run two
        // entries into one line, and the second name would be lost.
        QTest::newRow("every line break")
            << QByteArray(" V a\r\n V b\r V c\v V d\f V e\xc2\x85 V f\xe2\x80\xa8 V g\xe2\x80\xa9 V h")
            << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                           QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")};
        // Words are parted by spaces alone, so "V", the tab and "libx264" make one first word and
        // "x" is taken as the name.
        QTest::newRow("tabs are not separators") << QByteArray("V\tlibx264 x\n") << QStringList{QStringLiteral("x")};
    }

    void encoderListing()
    {
        QFETCH(QByteArray, listing);
        QFETCH(QStringList, names);
        QCOMPARE(FFmpegLocator::listedEncoders(listing), QSet<QString>(names.begin(), names.end()));
    }

    void readsFromTheTool()
    {
        // The script looks at its second argument because -hide_banner comes first. flac is listed
        // with an A for audio and must not appear among the software encoders.
        const QUrl ffmpeg = fakeFFmpeg("case \"$2\" in\n"
                                       "-version) echo 'ffmpeg version 9.9 Copyright';;\n"
                                       "-encoders) printf ' V..... libx265  H.265\\n A..... flac  FLAC\\n';;\n"
                                       "esac\n");
        QCOMPARE(QCoro::waitFor(FFmpegLocator::version(ffmpeg)), QStringLiteral("9.9"));
        QCOMPARE(QCoro::waitFor(FFmpegLocator::softwareEncoders(ffmpeg)), QSet<QString>{QStringLiteral("libx265")});
        QCOMPARE(recordedCalls(),
                 (QList<QStringList>{{QStringLiteral("-hide_banner"), QStringLiteral("-version")},
                                     {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")}}));
    }

    void failingToolGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("script");
        // The output would be readable, both as a version and as a listing. The exit status has to
        // be what rejects it.
        QTest::newRow("non-zero status") << QByteArray("echo 'ffmpeg version 1 x'; echo ' V libx264 x'; exit 1");
        QTest::newRow("killed") << QByteArray("echo 'ffmpeg version 1 x'; kill -KILL $$");
        QTest::newRow("missing program") << QByteArray("MISSING");
        // The tool succeeds here and lists a video encoder, but mpeg4 is not among those that
        // count.
        QTest::newRow("no software encoders") << QByteArray("printf ' V..... mpeg4 MPEG-4\\n'");
    }

    void failingToolGivesNothing()
    {
        QFETCH(QByteArray, script);
        const QUrl ffmpeg = script == "MISSING" ? url(path(QStringLiteral("none/ffmpeg"))) : fakeFFmpeg(script);
        QVERIFY(QCoro::waitFor(FFmpegLocator::softwareEncoders(ffmpeg)).isEmpty());
        // The remaining script ends normally and prints a line, so the version is asked for in the
        // failing cases alone.
        if (script.contains("exit") || script.contains("kill") || script == "MISSING")
            QVERIFY(!QCoro::waitFor(FFmpegLocator::version(ffmpeg)));
    }

    void hardwareEncoders_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("working");
        // Answers the listing call and exits; other calls fall through to what a row appends. A
        // test frame call has the render node as its second argument, so the two cannot be
        // confused.
        const QByteArray listing = "if [ \"$2\" = -encoders ]; then printf '%s' '" + sampleListing + "'; exit 0; fi\n";
        // renderD129 is given first, yet renderD128 is expected in the result: the lower node is
        // chosen, not the first one created.
        QTest::newRow("both work") << QStringList{QStringLiteral("renderD129"), QStringLiteral("renderD128")}
                                   << listing + "exit 0"
                                   << QStringList{QStringLiteral("h264_vaapi"), QStringLiteral("hevc_vaapi")};
        // The loop searches the arguments for hevc_vaapi and fails that call alone, so one
        // encoder's failure must not cost the other its place.
        QTest::newRow("test frame fails for one")
            << QStringList{QStringLiteral("renderD128")}
            << listing + "for a; do [ \"$a\" = hevc_vaapi ] && exit 1; done; exit 0"
            << QStringList{QStringLiteral("h264_vaapi")};
        QTest::newRow("every test frame fails")
            << QStringList{QStringLiteral("renderD128")} << listing + "exit 234" << QStringList{};
        QTest::newRow("not listed") << QStringList{QStringLiteral("renderD128")}
                                    << QByteArray("printf ' V..... libx264 H.264\\n'") << QStringList{};
        QTest::newRow("listing fails") << QStringList{QStringLiteral("renderD128")} << QByteArray("exit 1")
                                       << QStringList{};
        QTest::newRow("no render node") << QStringList{QStringLiteral("card0")} << listing + "exit 0" << QStringList{};
    }

    void hardwareEncoders()
    {
        QFETCH(QStringList, nodes);
        QFETCH(QByteArray, script);
        QFETCH(QStringList, working);
        QTemporaryDir dri;
        // Empty ordinary files stand in for the device nodes. Their names are enough, so the test
        // needs no graphics hardware.
        for (const QString &node : nodes)
            writeFile(dri.filePath(node), QByteArray(), false);
        const QUrl ffmpeg = fakeFFmpeg(script);

        const HardwareEncoders found = QCoro::waitFor(FFmpegLocator::hardwareEncoders(ffmpeg, dri.path()));
        QCOMPARE(found.encoders, QSet<QString>(working.begin(), working.end()));
        // The node is reported together with working encoders; when none works it stays empty even
        // though the folder holds one.
        QCOMPARE(found.renderNode, working.isEmpty() ? QString() : dri.filePath(QStringLiteral("renderD128")));

        const QList<QStringList> calls = recordedCalls();
        if (!nodes.contains(QStringLiteral("renderD128"))) {
            QVERIFY(calls.isEmpty()); // without a node, ffmpeg is not even asked
            return;
        }
        QCOMPARE(calls.first(), (QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-encoders")}));
        // The calls after the listing are test encodes. Their 15 arguments are checked in blocks:
        // 2 for the device, 6 for input and filter, 2 for the encoder and 5 for the output.
        for (const QStringList &call : calls.mid(1)) {
            QCOMPARE(call.size(), 15);
            QCOMPARE(call.mid(0, 2),
                     (QStringList{QStringLiteral("-vaapi_device"), dri.filePath(QStringLiteral("renderD128"))}));
            QCOMPARE(call.mid(2, 6),
                     (QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("color=black:s=256x144:d=0.1"), QStringLiteral("-vf"),
                                  QStringLiteral("format=nv12,hwupload")}));
            QCOMPARE(call.at(8), QStringLiteral("-c:v"));
            QVERIFY(call.at(9) == QStringLiteral("h264_vaapi") || call.at(9) == QStringLiteral("hevc_vaapi"));
            QCOMPARE(call.mid(10),
                     (QStringList{QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                                  QStringLiteral("null"), QStringLiteral("-")}));
        }
    }

    // A folder that does not exist gives an empty result, just like one without a render node.
    void missingNodeFolder()
    {
        const QUrl ffmpeg = fakeFFmpeg("exit 0");
        const HardwareEncoders found =
            QCoro::waitFor(FFmpegLocator::hardwareEncoders(ffmpeg, path(QStringLiteral("no-dri"))));
        QVERIFY(found.encoders.isEmpty());
        QVERIFY(found.renderNode.isEmpty());
    }
};

// The tests need an application object, for its folder and for running processes, but no window
// system. The moc include follows because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFFmpegLocator)
#include "tst_ffmpeglocator.moc"
