/*
 * Builds the result lines of the commands and writes them out. The text form joins fields with
 * tabs, the JSON form makes one compact object, and print() sends either to a stream as UTF-8.
 */
#include "OutcomePrinter.h"

#include "model/ConversionItem.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

QString OutcomePrinter::line(const QString &status, const QString &source, const QString &detail, double seconds,
                             const std::optional<Loudness> &loudness) const
{
    if (!m_json) {
        QStringList fields{status, source};
        // Only a cancelled line may lack this field: a failure with no message still ends in a
        // tab, so a loudness after it stays in the fourth column.
        if (!detail.isEmpty() || status != QLatin1String("cancelled"))
            fields << detail;
        if (loudness)
            fields << loudness->description();
        return fields.join(QLatin1Char('\t'));
    }
    // Unlike the text form, JSON also carries the seconds.
    QJsonObject object{{QStringLiteral("status"), status}, {QStringLiteral("source"), source}};
    const bool failure = status == QLatin1String("failed");
    if (!detail.isEmpty())
        object.insert(failure ? QStringLiteral("message") : QStringLiteral("output"), detail);
    if (seconds >= 0)
        object.insert(QStringLiteral("seconds"), std::round(seconds * 1000) / 1000);
    if (loudness)
        object.insert(QStringLiteral("loudness"),
                      QJsonObject{{QStringLiteral("integrated"), loudness->integrated},
                                  {QStringLiteral("truePeak"),
                                   std::isfinite(loudness->truePeak) ? QJsonValue(loudness->truePeak) : QJsonValue()}});
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void OutcomePrinter::print(FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void OutcomePrinter::printRecovered(const QStringList &outputs)
{
    for (const QString &output : outputs)
        print(stderr, QStringLiteral("note: finished after an interruption: ") + output);
}

QString OutcomePrinter::source(const ConversionItem &item)
{
    // toLocalFile() leaves out the fragment, so a track's number is added back by hand.
    const QString path = item.url().toLocalFile();
    return item.url().hasFragment() ? path + QLatin1Char('#') + item.url().fragment() : path;
}
