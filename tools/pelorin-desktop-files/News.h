#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>

// The upstream NEWS file: one entry per release, newest first, each a heading line
// "Pelorin VERSION (YYYY-MM-DD)" followed by items ("* " and their text, continued on lines
// indented by two spaces).
struct NewsEntry
{
    QString version;
    QDate date;
    QStringList items;
};

namespace News {

std::expected<QList<NewsEntry>, QString> read(const QString &path);

} // namespace News
