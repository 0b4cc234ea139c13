#include "TestHelpers.h"

#include "media/MediaScanner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exit code means something only when finished is true, so callers check both.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects its output. An empty folder keeps the test's own working
// directory.
Run run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    // A program that reads its input meets the end at once instead of waiting for a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    // False if the program could not start, crashed or took longer than a minute.
    result.finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Without the variable the path is relative to the current folder.
QString buildPath(const QString &relative)
{
    return QDir(qEnvironmentVariable("PELORIN_BUILD_DIR")).filePath(relative);
}

QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(PELORIN_SOURCE_DIR)).filePath(relative);
}

QString cli()
{
    return buildPath(str("tools/pelorin-cli/pelorin-cli"));
}

// A file that cannot be opened reads as empty text, so callers treat empty as missing.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The words a reader sees in a roff page: font changes dropped, escaped hyphens plain.
QString manText(const QString &roff)
{
    // For example, \fB\-\-help\fR loses its font changes to become \-\-help, then its escapes to
    // become --help.
    QString text = roff;
    static const QRegularExpression fonts(QStringLiteral(R"(\\f[BIRP])"));
    text.remove(fonts);
    text.replace(str("\\-"), str("-"));
    text.remove(str("\\&"));
    return text;
}

// A plain word boundary would not do, because a hyphen counts as one. Here neither a hyphen nor a
// word character may touch the word, so -f is not found inside --ffmpeg, nor 1 inside 130.
bool containsWord(const QString &text, const QString &word)
{
    const QRegularExpression pattern(QStringLiteral(R"((?<![\w-])%1(?![\w-]))").arg(QRegularExpression::escape(word)));
    return pattern.match(text).hasMatch();
}

// The formats table of pelorin-cli(1): one "name<TAB>extension<TAB>presets" line per format.
QStringList manFormatRows(const QString &roff)
{
    // Both markers are searched with their newlines, five characters each. Skipping five from the
    // start and stopping at the second marker's newline leaves the lines between, with no empty
    // one at the end. Without a table the result is an empty list, which then fails the
    // comparison.
    const qsizetype start = roff.indexOf(str("\n.TS\n"));
    const qsizetype end = roff.indexOf(str("\n.TE\n"), start);
    if (start < 0 || end < 0)
        return {};
    QStringList rows = roff.mid(start + 5, end - start - 5).split(QLatin1Char('\n'));
    rows = rows.mid(3); // the layout lines and the heading
    return rows;
}

// One completion of pelorin-cli's bash script, as bash computes it when Tab is pressed after
// `words` (the last one being the word under the cursor), in `folder`.
QStringList complete(const QStringList &words, const QString &folder)
{
    // Fills in the variables bash sets before it calls a completion function, then passes the
    // command, the current word and the one before it. For convert, -f and an empty word there are
    // four words, so COMP_CWORD is 3, the current word is empty and the previous one is -f. An
    // unset variable stops the script, and exit code 3 means that sourcing the file registered no
    // completion.
    const QString script = str(R"(
        set -u
        source "$1"
        shift
        complete -p pelorin-cli >/dev/null || exit 3
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _pelorin_cli "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf '%s\n' "${COMPREPLY[@]}"
    )");
    // The first two options keep the user's startup files out. After -c, the word following the
    // script becomes $0; the completion file is $1, and what remains after the shift is the
    // command line to complete.
    QStringList arguments{str("--norc"), str("--noprofile"), str("-c"),
                          script,        str("completion"),  sourcePath(str("packaging/completion/pelorin-cli")),
                          cli()};
    arguments += words.mid(1); // the program's own word is the built one
    const Run result = run(str("/bin/bash"), arguments, folder);
    // The failure takes the place of the replies, so the comparison in the test prints bash's own
    // error text.
    if (!result.finished || result.exitCode != 0)
        return {str("bash failed: ") + result.err};
    // With no replies printf still writes one empty line, which is skipped here. Sorting makes the
    // order of the replies irrelevant, so the expected lists in the rows have to be sorted as
    // well.
    QStringList replies = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    replies.sort();
    return replies;
}

// The languages the program speaks besides English, as its catalogues name them.
QStringList languages()
{
    QStringList names;
    const QDir folder(sourcePath(str("src/app/translations")));
    for (const QString &file : folder.entryList({str("pelorin_*.ts")}, QDir::Files, QDir::Name)) {
        const QString language = file.mid(8).chopped(3);
        if (language != u"en")
            names << language;
    }
    return names;
}

QString desktopEntry()
{
    return readText(buildPath(str("packaging/%1.desktop").arg(QStringLiteral(PELORIN_BUNDLE_ID))));
}

QString metainfo()
{
    return readText(buildPath(str("packaging/%1.metainfo.xml").arg(QStringLiteral(PELORIN_BUNDLE_ID))));
}

// The value of `key` in the desktop entry, empty when it has none.
QString desktopValue(const QString &entry, const QString &key)
{
    const QRegularExpression line(str("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}

// The untranslated `element`s inside the releases (NEWS is English only).
qsizetype releaseItems(const QString &xml, const char *element)
{
    const QString releases = xml.section(str("<releases>"), 1).section(str("</releases>"), 0, 0);
    return releases.count(str("<%1>").arg(QString::fromLatin1(element)));
}

// The entries of a man page's OPTIONS section, each the spellings of one option its tag line
// names ("-f", "--format").
QList<QStringList> manOptions(const QString &roff)
{
    const QString options = roff.section(str("\n.SH OPTIONS\n"), 1).section(str("\n.SH "), 0, 0);
    static const QRegularExpression tagLine(QStringLiteral(R"(^\.TP\n(\.B[IR]? .*)$)"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression flag(QStringLiteral(R"((?<![\w\\-])(\\-(?:\\-)?[A-Za-z0-9](?:[\w]|\\-)*))"));
    QList<QStringList> entries;
    for (const auto &tag : tagLine.globalMatch(options)) {
        QStringList spellings;
        for (const auto &match : flag.globalMatch(tag.captured(1)))
            spellings << match.captured(1).replace(str("\\-"), str("-"));
        if (!spellings.isEmpty())
            entries << spellings;
    }
    return entries;
}

} // namespace

class TestPackaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every option and command the program's --help names is in its man page, the page has the
    // sections a reader looks for, and mandoc finds nothing to warn about.
    void manPageFollowsHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("exitCodes");
        QTest::addColumn<QStringList>("sections"); // besides those every page has
        QTest::newRow("pelorin") << buildPath(str("src/app/Pelorin")) << str("pelorin") << strings({"0", "1"})
                                 << strings({"ENVIRONMENT", "FILES"});
        QTest::newRow("pelorin-cli") << cli() << str("pelorin-cli") << strings({"0", "1", "2", "130"})
                                     << strings({"ENVIRONMENT", "FILES"});
        QTest::newRow("pelorin-publish") << buildPath(str("tools/pelorin-publish/pelorin-publish"))
                                         << str("pelorin-publish") << strings({"0", "1", "2"}) << QStringList();
    }

    void manPageFollowsHelp()
    {
        QFETCH(QString, program);
        QFETCH(QString, page);
        QFETCH(QStringList, exitCodes);
        QFETCH(QStringList, sections);
        const Run help = run(program, {str("--help")});
        QVERIFY(help.finished);
        QCOMPARE(help.exitCode, 0);
        const QString roffPath = buildPath(str("docs/man/%1.1").arg(page));
        const QString roff = readText(roffPath);
        QVERIFY2(!roff.isEmpty(), qPrintable(roffPath));
        const QString text = manText(roff);

        static const QRegularExpression option(QStringLiteral(R"((?<![\w/-])(--?[A-Za-z][\w-]*))"));
        static const QRegularExpression command(QStringLiteral(R"(^ +[\w-]+ ([a-z][\w-]*))"),
                                                QRegularExpression::MultilineOption);
        QSet<QString> named;
        for (const auto &match : option.globalMatch(help.out))
            named.insert(match.captured(1));
        for (const auto &match : command.globalMatch(help.out))
            named.insert(match.captured(1));
        QVERIFY(named.contains(str("--help")));
        for (const QString &word : std::as_const(named))
            QVERIFY2(containsWord(text, word), qPrintable(str("%1 is in --help but not in %2(1)").arg(word, page)));

        // ... and every option the page lists is one the program still takes, by one of its
        // spellings (--help shows "-f FORMAT" for "-f, --format").
        const QList<QStringList> listed = manOptions(roff);
        QVERIFY(!listed.isEmpty());
        for (const QStringList &entry : listed) {
            const bool taken = std::any_of(entry.cbegin(), entry.cend(), [&help](const QString &spelling) {
                return containsWord(help.out, spelling);
            });
            QVERIFY2(taken, qPrintable(str("%1(1) lists %2, which --help does not name").arg(page, entry.join(u' '))));
        }

        sections += strings({"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES"});
        for (const QString &section : std::as_const(sections))
            QVERIFY2(roff.contains(str("\n.SH %1\n").arg(section)), qPrintable(section));
        const QString exitStatus = text.section(str(".SH EXIT STATUS"), 1).section(str("\n.SH "), 0, 0);
        for (const QString &code : std::as_const(exitCodes))
            QVERIFY2(containsWord(exitStatus, code), qPrintable(code));

        const Run lint = run(str("mandoc"), {str("-T"), str("lint"), str("-W"), str("warning"), roffPath});
        QVERIFY(lint.finished);
        QVERIFY2(lint.exitCode == 0 && lint.out.isEmpty(), qPrintable(lint.out + lint.err));
    }

    // The pages describe how files are analysed now, and where the analyses, the journal and the
    // preferences are kept, with the variables that move them.
    void manPagesDescribeAnalysisAndFiles_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("words");
        const QStringList shared = strings({"pelorin-analyse", "ffprobe", "~/.cache/Pelorin/analyses",
                                            "~/.local/share/Pelorin/journal", "XDG_CACHE_HOME", "XDG_DATA_HOME"});
        QTest::newRow("pelorin") << str(
            "pelorin") << shared + strings({"~/.config/Pelorin/Pelorin.json", "XDG_CONFIG_HOME", "PELORIN_SERVER"});
        QTest::newRow("pelorin-cli") << str("pelorin-cli") << shared;
    }

    void manPagesDescribeAnalysisAndFiles()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, words);
        const QString text = manText(readText(buildPath(str("docs/man/%1.1").arg(page))));
        QVERIFY(!text.isEmpty());
        for (const QString &word : std::as_const(words))
            QVERIFY2(text.contains(word), qPrintable(str("%1(1) does not mention %2").arg(page, word)));
        // ffprobe is what the helper stands in for, not what analyses every file.
        static const QRegularExpression oldClaim(QStringLiteral(R"(analysed with\s+\.BR ffprobe)"));
        QVERIFY2(!oldClaim.match(text).hasMatch(), qPrintable(page));
    }

    // The formats table of pelorin-cli(1) is what `pelorin-cli formats` says, default preset first;
    // so are the outcome lines the page describes.
    void cliManPageListsFormatsAndOutcomes()
    {
        const Run formats = run(cli(), {str("formats")});
        QVERIFY(formats.finished && formats.exitCode == 0);
        QStringList expected;
        for (const QString &line : formats.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            // Guards the field numbers used below: 0 is the name, 2 the extension and 3 the
            // presets.
            QCOMPARE(fields.size(), 5);
            QStringList presets = fields.at(3).split(QLatin1Char(','));
            // The program marks the default preset with a trailing star. As an example,
            // "lt,standard*,hq" finds it at 1, moves it to the front and drops the star, which
            // gives "standard, lt, hq".
            const qsizetype starred = presets.indexOf(QRegularExpression(str(R"(.*\*$)")));
            QVERIFY(starred >= 0);
            presets.move(starred, 0);
            presets.first().chop(1);
            expected << fields.at(0) + QLatin1Char('\t') + fields.at(2) + QLatin1Char('\t') + presets.join(str(", "));
        }
        // The same count as the list of formats in completion_data(), so a new format means a
        // change in both places. It also keeps two empty lists from comparing equal.
        QCOMPARE(expected.size(), 18);
        const QString roff = readText(buildPath(str("docs/man/pelorin-cli.1")));
        // The order counts too: the page lists the formats as the program prints them.
        QCOMPARE(manFormatRows(roff), expected);
        for (const char *outcome : {"done", "failed", "cancelled"})
            QVERIFY2(roff.contains(str("\n.BI %1 \"").arg(QString::fromLatin1(outcome))), outcome);
        // The quotes keep the trailing space in the bold part, so this line has another form than
        // the three outcomes above.
        QVERIFY(roff.contains(str(".BI \"skipped: \"")));
    }

    void completion_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        const QStringList all = strings({"aac", "ac3", "aiff", "alac", "avi", "flac", "gif", "hevc", "mkv", "mp3",
                                         "mp4", "ogg", "opus", "prores", "wav", "webm", "wma", "wmv"});
        // An empty last word stands for a cursor after a space, where nothing of the word has been
        // typed yet.
        QTest::newRow("commands") << strings({"pelorin-cli", ""})
                                  << strings({"--help", "--version", "convert", "formats", "help", "probe"});
        QTest::newRow("every format after -f") << strings({"pelorin-cli", "convert", "-f", ""}) << all;
        QTest::newRow("formats by their beginning")
            << strings({"pelorin-cli", "convert", "--format", "m"}) << strings({"mkv", "mp3", "mp4"});
        QTest::newRow("presets of the chosen format") << strings({"pelorin-cli", "convert", "-f", "prores", "-p", ""})
                                                      << strings({"hq", "lt", "proxy", "standard"});
        // The format has to be found under its long name and behind another option with a value of
        // its own.
        QTest::newRow("presets of a format chosen with --format")
            << strings({"pelorin-cli", "convert", "-o", "out", "--format", "mp3", "--preset", "v"})
            << strings({"v0", "v2"});
        QTest::newRow("sample rates of the chosen format")
            << strings({"pelorin-cli", "convert", "-f", "opus", "--sample-rate", ""}) << strings({"0"});
        QTest::newRow("resolutions") << strings({"pelorin-cli", "convert", "--resolution", "p1"})
                                     << strings({"p1080", "p1440"});
        QTest::newRow("channels") << strings({"pelorin-cli", "convert", "--channels", ""})
                                  << strings({"mono", "original", "stereo"});
        QTest::newRow("options") << strings({"pelorin-cli", "convert", "-f", "mp3", "--s"})
                                 << strings({"--sample-rate", "--shard", "--skip-existing", "--software"});
        QTest::newRow("files and folders")
            << strings({"pelorin-cli", "convert", "-f", "mp3", ""}) << strings({"-dash.wav", "a b.wav", "album"});
        // The two files in the folder must not be offered here, as the output goes into a folder.
        QTest::newRow("folders for the output") << strings({"pelorin-cli", "convert", "-o", ""}) << strings({"album"});
        // After -- a leading hyphen no longer means an option, so the file is offered and the
        // options are not.
        QTest::newRow("paths after --") << strings({"pelorin-cli", "convert", "-f", "mp3", "--", "-"})
                                        << strings({"-dash.wav"});
        QTest::newRow("probe options") << strings({"pelorin-cli", "probe", "--"})
                                       << strings({"--", "--ffmpeg", "--help"});
    }

    void completion()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(str("album")));
        // One name has a space and would fall apart if the script split words; the other begins
        // with a hyphen and looks like an option. Opening a file for writing is enough to create
        // it.
        for (const char *name : {"a b.wav", "-dash.wav"}) {
            QFile file(folder.filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The folder becomes bash's working directory, so the replies are names relative to it.
        QCOMPARE(complete(words, folder.path()), expected);
    }

    // moc's output for the programs includes each header through an include folder: a way up
    // from the build folder ("../../../src/x.h") would reach the debug information, and a build
    // in another folder would give other programs.
    void mocIncludesHeadersByIncludePath()
    {
        int files = 0;
        for (const char *folder : {"src", "tools"}) {
            QDirIterator mocs(buildPath(QString::fromLatin1(folder)), {str("moc_*.cpp")}, QDir::Files,
                              QDirIterator::Subdirectories);
            while (mocs.hasNext()) {
                const QString path = mocs.next();
                ++files;
                QVERIFY2(!readText(path).contains(str("#include \"../")), qPrintable(path));
            }
        }
        QVERIFY(files > 20);
    }

    // What software centres and menus read passes the validators they are checked with.
    void desktopFileAndMetainfoValidate()
    {
        const QString id = QStringLiteral(PELORIN_BUNDLE_ID);
        const Run desktop = run(str("desktop-file-validate"), {buildPath(str("packaging/%1.desktop").arg(id))});
        QVERIFY(desktop.finished);
        QVERIFY2(desktop.exitCode == 0 && desktop.out.isEmpty(), qPrintable(desktop.out + desktop.err));
        const QString metainfo = buildPath(str("packaging/%1.metainfo.xml").arg(id));
        const Run appstream = run(str("appstreamcli"), {str("validate"), str("--no-net"), metainfo});
        QVERIFY(appstream.finished);
        QVERIFY2(appstream.exitCode == 0, qPrintable(appstream.out + appstream.err));
        const QString xml = readText(metainfo);
        QVERIFY(xml.contains(str("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(id)));
        QVERIFY(xml.contains(str("<translation type=\"qt\">pelorin</translation>")));
        for (const char *url : {"homepage", "bugtracker", "help", "vcs-browser", "contact"})
            QVERIFY2(xml.contains(str("<url type=\"%1\">https://").arg(QString::fromLatin1(url))), url);
        QVERIFY(xml.contains(str("<update_contact>")));
    }

    // Installing Pelorin must not make it the program that opens folders, and a file manager
    // hands it files on a mounted share by their local paths.
    void desktopEntryOpensMediaFilesOnly()
    {
        const QString entry = desktopEntry();
        QVERIFY(!entry.isEmpty());
        QCOMPARE(desktopValue(entry, str("Exec")), str("pelorin %F"));
        const QStringList types = desktopValue(entry, str("MimeType")).split(u';', Qt::SkipEmptyParts);
        QVERIFY(!types.isEmpty());
        for (const QString &type : types)
            QVERIFY2(type.startsWith(u"audio/") || type.startsWith(u"video/") || type.startsWith(u"application/"),
                     qPrintable(type));
        QVERIFY(!types.contains(str("inode/directory")));
    }

    // Every extension the scanner accepts has a type the desktop entry names, so "Open With"
    // offers Pelorin for every file it would take, but for no file it refuses: a type that also
    // names playlists is not claimed. The metainfo provides the same types.
    void everyScannedExtensionHasADesktopType()
    {
        const QStringList named = desktopValue(desktopEntry(), str("MimeType")).split(u';', Qt::SkipEmptyParts);
        const QMimeDatabase database;
        static const QRegularExpression simpleGlob(str(R"(^\*\.[\w+-]+$)"));
        const auto accepts = [](const QString &glob) { return MediaScanner::isMediaFile(str("file") + glob.mid(1)); };
        // A type is about the files of its first extension: audio/x-mpegurl is ".m3u" (a playlist)
        // although the scanner takes its ".vlc".
        const auto refusesSome = [&](const QMimeType &type) {
            const QString first = type.globPatterns().value(0);
            return simpleGlob.match(first).hasMatch() && !accepts(first.toLower());
        };
        // The scanner's own extensions, and every other the database gives a type it takes as media.
        QStringList patterns = MediaScanner::audioNamePatterns() + MediaScanner::videoNamePatterns();
        QVERIFY(patterns.size() > 50);
        for (const QMimeType &type : database.allMimeTypes())
            for (const QString &glob : type.globPatterns())
                if (simpleGlob.match(glob).hasMatch() && accepts(glob))
                    patterns << glob.toLower();
        int typed = 0;
        for (const QString &pattern : std::as_const(patterns)) {
            const QList<QMimeType> types = database.mimeTypesForFileName(str("file") + pattern.mid(1));
            if (types.isEmpty())
                continue; // the database has no name for it, so no desktop can hand it over by type
            ++typed;
            const bool namedOne = std::any_of(types.cbegin(), types.cend(),
                                              [&named](const QMimeType &type) { return named.contains(type.name()); });
            const bool mayNot = std::all_of(types.cbegin(), types.cend(), refusesSome);
            QVERIFY2(
                namedOne || mayNot,
                qPrintable(str("%1 is %2, which the desktop entry does not name").arg(pattern, types.first().name())));
        }
        QVERIFY(typed > 60);
        for (const QString &name : named) {
            const QMimeType type = database.mimeTypeForName(name);
            QVERIFY2(type.isValid() && !refusesSome(type), qPrintable(name));
        }
        QVERIFY(!named.contains(str("audio/x-mpegurl")));
        const QString xml = metainfo();
        for (const QString &type : named)
            QVERIFY2(xml.contains(str("<mediatype>%1</mediatype>").arg(type)), qPrintable(type));
        for (const char *type :
             {"audio/mp2", "audio/x-aifc", "audio/basic", "audio/vnd.dts", "application/vnd.ms-asf", "video/dv",
              "application/mxf", "audio/x-musepack", "application/vnd.rn-realmedia", "audio/x-gsm", "audio/x-voc",
              "audio/x-tta", "audio/AMR", "audio/x-dsf", "audio/x-dff"})
            QVERIFY2(named.contains(QString::fromLatin1(type)), type);
    }

    // The menu entry and the software centre's page speak every language the program speaks.
    void desktopEntryAndMetainfoAreTranslated_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &language : languages())
            QTest::newRow(qPrintable(language)) << language;
    }

    void desktopEntryAndMetainfoAreTranslated()
    {
        QFETCH(QString, language);
        const QString entry = desktopEntry();
        for (const char *key : {"GenericName", "Comment", "Keywords"}) {
            const QString english = desktopValue(entry, QString::fromLatin1(key));
            const QString translated = desktopValue(entry, str("%1[%2]").arg(QString::fromLatin1(key), language));
            QVERIFY2(!translated.isEmpty() && translated != english, key);
        }
        QVERIFY(desktopValue(entry, str("Keywords[%1]").arg(language)).endsWith(u';'));

        const QString xml = metainfo();
        for (const char *element : {"summary", "p", "li", "caption"}) {
            const QString english = str("<%1>").arg(QString::fromLatin1(element));
            const QString translated = str("<%1 xml:lang=\"%2\">").arg(QString::fromLatin1(element), language);
            QVERIFY2(xml.count(english) > 0 && xml.count(translated) == xml.count(english) - releaseItems(xml, element),
                     element);
        }
    }

    // The metainfo's releases are NEWS's, newest first, each with its items.
    void releasesComeFromNews()
    {
        const QString news = readText(sourcePath(str("NEWS")));
        static const QRegularExpression heading(QStringLiteral(R"(^Pelorin (\S+) \((\d{4}-\d{2}-\d{2})\)$)"),
                                                QRegularExpression::MultilineOption);
        QStringList releases;
        for (const auto &match : heading.globalMatch(news))
            releases << str("<release version=\"%1\" date=\"%2\">").arg(match.captured(1), match.captured(2));
        QVERIFY(!releases.isEmpty());
        QVERIFY2(releases.first().contains(str("\"%1\"").arg(QString::fromLatin1(PELORIN_VERSION))),
                 "NEWS's newest entry is this version");
        const QString xml = metainfo();
        qsizetype at = 0;
        for (const QString &release : std::as_const(releases)) {
            at = xml.indexOf(release, at);
            QVERIFY2(at >= 0, qPrintable(release));
        }
        QCOMPARE(xml.count(str("<release ")), releases.size());
        static const QRegularExpression item(str("^\\* "), QRegularExpression::MultilineOption);
        QCOMPARE(releaseItems(xml, "li"), news.count(item));
    }
};

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
