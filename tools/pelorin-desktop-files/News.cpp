/*
 * Parses the NEWS text line by line into entries, kept in the order of the file. A heading opens
 * an entry, and the item and continuation lines after it add to the last one. A line that fits
 * none of these forms stops the read with its path and line number.
 */
#include "News.h"

#include <QFile>
#include <QRegularExpression>

namespace News {

std::expected<QList<NewsEntry>, QString> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::unexpected(QStringLiteral("%1: %2").arg(path, file.errorString()));
    static const QRegularExpression heading(QStringLiteral(R"(^Pelorin ([0-9A-Za-z.+-]+) \((\d{4}-\d{2}-\d{2})\)$)"));
    QList<NewsEntry> entries;
    int lineNumber = 0;
    const auto failure = [&](const QString &what) {
        return std::unexpected(QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(what));
    };
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        ++lineNumber;
        if (line.trimmed().isEmpty())
            continue;
        if (const QRegularExpressionMatch match = heading.match(line); match.hasMatch()) {
            // The pattern checks only the digits' layout: 2024-02-30 matches it but is no valid
            // date.
            const QDate date = QDate::fromString(match.captured(2), Qt::ISODate);
            if (!date.isValid())
                return failure(QStringLiteral("no such date"));
            entries.append({match.captured(1), date, {}});
        } else if (entries.isEmpty()) {
            // Rejecting text before the first heading here also means the branches below can call
            // entries.last() safely.
            return failure(QStringLiteral("expected a heading \"Pelorin VERSION (YYYY-MM-DD)\""));
        } else if (line.startsWith(u"* ")) {
            entries.last().items.append(line.mid(2).trimmed());
        } else if (line.startsWith(u"  ") && !entries.last().items.isEmpty()) {
            // A wrapped item becomes one string: "* Faster" followed by "  start" gives "Faster
            // start".
            entries.last().items.last() += QLatin1Char(' ') + line.trimmed();
        } else {
            return failure(QStringLiteral("expected an item \"* …\" or its continuation indented by two spaces"));
        }
    }
    if (entries.isEmpty())
        return std::unexpected(QStringLiteral("%1 names no release").arg(path));
    // Whether an entry stayed empty is known only once every line has been read.
    for (const NewsEntry &entry : std::as_const(entries))
        if (entry.items.isEmpty())
            return std::unexpected(QStringLiteral("%1: the entry of %2 has no items").arg(path, entry.version));
    return entries;
}

} // namespace News
