// pelorin-desktop-files: makes, at build time, what menus, software centres and the Debian
// package read about Pelorin, from the sources that hold it once:
//   desktop TEMPLATE OUT TS...            the desktop entry, with the media types of every
//                                         extension the scanner accepts and the translated keys
//   metainfo TEMPLATE NEWS VERSION OUT TS...  the AppStream metainfo, with the same media types,
//                                         the translated texts and the releases from NEWS
//   changelog NEWS VERSION BUILD MAINTAINER OUT  the Debian changelog, one entry per release
// Translations come from the Qt Linguist catalogues (context "DesktopEntry"), so a language the
// program speaks is spoken in the menu too; a text without a finished translation fails.

#include "Catalogues.h"
#include "MediaTypes.h"
#include "News.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

#include <cstdio>

namespace {

const QString context = QStringLiteral("DesktopEntry");

std::expected<QStringList, QString> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::unexpected(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::expected<void, QString> write(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(QStringLiteral("%1: %2").arg(path, file.errorString()));
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        return std::unexpected(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return {};
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QStringLiteral("&quot;"), QStringLiteral("\""));
}

QString xmlUnescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The desktop entry: Key[language]= after each translatable key (the name is the program's own
// in every language), and the media types on the MimeType line the template leaves empty.
std::expected<QStringList, QString> desktopEntry(const QStringList &lines, const Catalogues &catalogues)
{
    static const QRegularExpression translatable(QStringLiteral(R"(^(GenericName|Comment|Keywords)=(.+)$)"));
    QStringList out;
    bool typed = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue; // notes for whoever edits the template
        if (line == u"MimeType=") {
            out << line + MediaTypes::ofScannedExtensions().join(QLatin1Char(';')) + QLatin1Char(';');
            typed = true;
            continue;
        }
        out << line;
        const QRegularExpressionMatch match = translatable.match(line);
        if (!match.hasMatch())
            continue;
        for (const QString &language : catalogues.languages()) {
            const auto translation = catalogues.translate(language, match.captured(2));
            if (!translation)
                return std::unexpected(translation.error());
            out << QStringLiteral("%1[%2]=%3").arg(match.captured(1), language, *translation);
        }
    }
    if (!typed)
        return std::unexpected(QStringLiteral("the template has no empty MimeType= line to fill in"));
    return out;
}

std::expected<NewsEntry, QString> entryOf(const QList<NewsEntry> &news, const QString &version)
{
    for (const NewsEntry &entry : news)
        if (entry.version == version)
            return entry;
    return std::unexpected(
        QStringLiteral("NEWS has no entry for Pelorin %1: add one, the releases of the metainfo and the package's "
                       "changelog come from it")
            .arg(version));
}

// The releases up to `version`, newest first.
QList<NewsEntry> releasesUpTo(const QList<NewsEntry> &news, const QString &version)
{
    QList<NewsEntry> releases = news;
    while (!releases.isEmpty() && releases.first().version != version)
        releases.removeFirst();
    return releases;
}

// The metainfo: a translated copy after every one-line summary, paragraph, list item and
// caption; the media types and the releases where the template's comments ask for them.
std::expected<QStringList, QString> metainfo(const QStringList &lines, const QList<NewsEntry> &releases,
                                             const Catalogues &catalogues)
{
    static const QRegularExpression translatable(
        QStringLiteral(R"(^(\s*)<(summary|p|li|caption)>(.+)</(summary|p|li|caption)>\s*$)"));
    QStringList out;
    for (const QString &line : lines) {
        const QString indent = line.left(line.size() - line.trimmed().size());
        if (line.trimmed() == u"<!-- media types -->") {
            for (const QString &type : MediaTypes::ofScannedExtensions())
                out << indent + QStringLiteral("<mediatype>%1</mediatype>").arg(type);
            continue;
        }
        if (line.trimmed() == u"<!-- releases -->") {
            for (const NewsEntry &release : releases) {
                out << indent
                        + QStringLiteral("<release version=\"%1\" date=\"%2\">")
                              .arg(release.version, release.date.toString(Qt::ISODate));
                out << indent + QStringLiteral("  <description>") << indent + QStringLiteral("    <ul>");
                for (const QString &item : release.items)
                    out << indent + QStringLiteral("      <li>%1</li>").arg(xmlEscaped(item));
                out << indent + QStringLiteral("    </ul>") << indent + QStringLiteral("  </description>");
                out << indent + QStringLiteral("</release>");
            }
            continue;
        }
        out << line;
        const QRegularExpressionMatch match = translatable.match(line);
        if (!match.hasMatch() || match.captured(2) != match.captured(4))
            continue;
        for (const QString &language : catalogues.languages()) {
            const auto translation = catalogues.translate(language, xmlUnescaped(match.captured(3)));
            if (!translation)
                return std::unexpected(translation.error());
            out << QStringLiteral("%1<%2 xml:lang=\"%3\">%4</%2>")
                       .arg(match.captured(1), match.captured(2), language, xmlEscaped(*translation));
        }
    }
    return out;
}

// `text` as the lines of one changelog item: "  * " first, continued with four spaces, each
// line at most 80 characters where the words allow.
QStringList changelogItem(const QString &text)
{
    QStringList lines;
    QString line = QStringLiteral("  *");
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (line.size() + 1 + word.size() > 80 && line.trimmed().size() > 1) {
            lines << line;
            line = QStringLiteral("   ");
        }
        line += QLatin1Char(' ') + word;
    }
    lines << line;
    return lines;
}

// The Debian changelog: an entry per release up to `version`; the newest carries the build
// number as its Debian revision, the older ones their first.
QStringList changelog(const QList<NewsEntry> &releases, const QString &build, const QString &maintainer)
{
    QStringList out;
    bool newest = true;
    for (const NewsEntry &release : releases) {
        out << QStringLiteral("pelorin (%1-%2) unstable; urgency=medium")
                   .arg(release.version, newest ? build : QStringLiteral("1"));
        out << QString();
        for (const QString &item : release.items)
            out << changelogItem(item);
        out << QString();
        const QDateTime midnight(release.date, QTime(0, 0), QTimeZone::utc());
        out << QStringLiteral(" -- %1  %2")
                   .arg(maintainer, QLocale::c().toString(midnight, u"ddd, dd MMM yyyy HH:mm:ss +0000"));
        out << QString();
        newest = false;
    }
    out.removeLast();
    return out;
}

int failWith(const QString &message)
{
    std::fprintf(stderr, "pelorin-desktop-files: %s\n", qPrintable(message));
    return 1;
}

int usage()
{
    return failWith(QStringLiteral("usage: pelorin-desktop-files desktop TEMPLATE OUT TS... | metainfo TEMPLATE NEWS "
                                   "VERSION OUT TS... | changelog NEWS VERSION BUILD MAINTAINER OUT"));
}

int run(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    if (command == u"desktop" && arguments.size() >= 3) {
        const auto lines = readLines(arguments.at(1));
        const auto catalogues = Catalogues::read(arguments.mid(3), context);
        if (!lines || !catalogues)
            return failWith(!lines ? lines.error() : catalogues.error());
        const auto entry = desktopEntry(*lines, *catalogues);
        if (!entry)
            return failWith(entry.error());
        const auto written = write(arguments.at(2), *entry);
        return written ? 0 : failWith(written.error());
    }
    if (command == u"metainfo" && arguments.size() >= 5) {
        const auto lines = readLines(arguments.at(1));
        const auto news = News::read(arguments.at(2));
        const auto catalogues = Catalogues::read(arguments.mid(5), context);
        if (!lines || !news || !catalogues)
            return failWith(!lines ? lines.error() : !news ? news.error() : catalogues.error());
        if (const auto current = entryOf(*news, arguments.at(3)); !current)
            return failWith(current.error());
        const auto document = metainfo(*lines, releasesUpTo(*news, arguments.at(3)), *catalogues);
        if (!document)
            return failWith(document.error());
        const auto written = write(arguments.at(4), *document);
        return written ? 0 : failWith(written.error());
    }
    if (command == u"changelog" && arguments.size() == 6) {
        const auto news = News::read(arguments.at(1));
        if (!news)
            return failWith(news.error());
        if (const auto current = entryOf(*news, arguments.at(2)); !current)
            return failWith(current.error());
        const auto written =
            write(arguments.at(5), changelog(releasesUpTo(*news, arguments.at(2)), arguments.at(3), arguments.at(4)));
        return written ? 0 : failWith(written.error());
    }
    return usage();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    return run(QCoreApplication::arguments().mid(1));
}
