/*
 * Compares the man pages, bash completion, desktop file and metainfo with what the built programs
 * print and with what outside validators say. Built files are looked up under the folder in the
 * PELORIN_BUILD_DIR environment variable, sources under a path compiled in. Programs are started
 * through one helper, which returns how they ended and what they wrote; small text helpers then
 * turn roff or bash output into lists that can be compared. The tests share no state, so they can
 * run in any order, but they need bash, mandoc, desktop-file-validate and appstreamcli, and fail
 * where one is missing.
 */
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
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

} // namespace

class TestPackaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every option and command the program's --help names is in its man page, the page has the
    // sections a reader looks for, and mandoc finds nothing to warn about.
    void manPageFollowsHelp_data()
    {
        // The last column holds the codes that the page's EXIT STATUS section has to mention.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("exitCodes");
        QTest::newRow("pelorin") << buildPath(str("src/app/Pelorin")) << str("pelorin") << strings({"0", "1"});
        QTest::newRow("pelorin-cli") << cli() << str("pelorin-cli") << strings({"0", "1", "2", "130"});
        QTest::newRow("pelorin-publish") << buildPath(str("tools/pelorin-publish/pelorin-publish"))
                                         << str("pelorin-publish") << strings({"0", "1", "2"});
    }

    void manPageFollowsHelp()
    {
        QFETCH(QString, program);
        QFETCH(QString, page);
        QFETCH(QStringList, exitCodes);
        const Run help = run(program, {str("--help")});
        QVERIFY(help.finished);
        QCOMPARE(help.exitCode, 0);
        const QString roffPath = buildPath(str("docs/man/%1.1").arg(page));
        const QString roff = readText(roffPath);
        QVERIFY2(!roff.isEmpty(), qPrintable(roffPath));
        const QString text = manText(roff);

        // The character before an option may not be a letter, digit, underscore, slash or hyphen.
        // That keeps the -cli of pelorin-cli from being taken for one, while "-f, --format" gives
        // both.
        static const QRegularExpression option(QStringLiteral(R"((?<![\w/-])(--?[A-Za-z][\w-]*))"));
        // Matches an indented usage line and takes the word after the program's name: "
        // pelorin-cli convert" gives convert.
        static const QRegularExpression command(QStringLiteral(R"(^ +[\w-]+ ([a-z][\w-]*))"),
                                                QRegularExpression::MultilineOption);
        QSet<QString> named;
        for (const auto &match : option.globalMatch(help.out))
            named.insert(match.captured(1));
        for (const auto &match : command.globalMatch(help.out))
            named.insert(match.captured(1));
        // If the patterns matched nothing, the loop below would pass without checking a word.
        QVERIFY(named.contains(str("--help")));
        for (const QString &word : std::as_const(named))
            QVERIFY2(containsWord(text, word), qPrintable(str("%1 is in --help but not in %2(1)").arg(word, page)));

        // Searched in the raw roff with a newline on both sides, so the heading has to fill its
        // line.
        for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "EXAMPLES"})
            QVERIFY2(roff.contains(str("\n.SH %1\n").arg(QString::fromLatin1(section))), section);
        // Cuts out what lies between this heading and the next, so that a digit elsewhere on the
        // page cannot pass for an exit code.
        const QString exitStatus = text.section(str(".SH EXIT STATUS"), 1).section(str("\n.SH "), 0, 0);
        for (const QString &code : std::as_const(exitCodes))
            QVERIFY2(containsWord(exitStatus, code), qPrintable(code));

        const Run lint = run(str("mandoc"), {str("-T"), str("lint"), str("-W"), str("warning"), roffPath});
        QVERIFY(lint.finished);
        // Any message on standard output fails the test, even with exit code 0.
        QVERIFY2(lint.exitCode == 0 && lint.out.isEmpty(), qPrintable(lint.out + lint.err));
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

    // What software centres and menus read passes the validators they are checked with.
    void desktopFileAndMetainfoValidate()
    {
        const QString id = QStringLiteral(PELORIN_BUNDLE_ID);
        const Run desktop = run(str("desktop-file-validate"), {buildPath(str("packaging/%1.desktop").arg(id))});
        QVERIFY(desktop.finished);
        QVERIFY2(desktop.exitCode == 0 && desktop.out.isEmpty(), qPrintable(desktop.out + desktop.err));
        const QString metainfo = buildPath(str("packaging/%1.metainfo.xml").arg(id));
        // Keeps the check from going to the network, so the result does not depend on a
        // connection.
        const Run appstream = run(str("appstreamcli"), {str("validate"), str("--no-net"), metainfo});
        QVERIFY(appstream.finished);
        // Unlike above, the output is not required to be empty, because appstreamcli also reports
        // a success in words.
        QVERIFY2(appstream.exitCode == 0, qPrintable(appstream.out + appstream.err));
        const QString xml = readText(metainfo);
        // The pattern stops before the end of the tag, so further attributes may follow the
        // version.
        QVERIFY(xml.contains(str("<release version=\"%1\"").arg(QString::fromLatin1(PELORIN_VERSION))));
        // Ties the metainfo to the desktop file checked above by the same id.
        QVERIFY(xml.contains(str("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(id)));
        for (const char *type : {"audio/flac", "video/mp4", "inode/directory"})
            QVERIFY2(xml.contains(str("<mediatype>%1</mediatype>").arg(QString::fromLatin1(type))), type);
    }
};

QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
