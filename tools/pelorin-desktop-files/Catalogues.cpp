/*
 * Loads the finished translations of one context from Qt Linguist XML and answers lookups by
 * language and English text. Catalogues::read takes the language from each file name, has
 * messagesOf stream out that context's messages, and keeps those that are finished and not empty.
 * The first failure ends the read with an error, so no partly filled object is returned. translate
 * then works from memory alone.
 */
#include "Catalogues.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

struct Message
{
    QString source;
    QString translation;
    bool finished = true;
};

// The messages of `context` in one catalogue.
std::expected<QList<Message>, QString> messagesOf(const QString &path, const QString &context)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString contextName;
    Message message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"context") {
            contextName.clear();
        } else if (xml.name() == u"name") {
            contextName = xml.readElementText();
        } else if (xml.name() == u"message" && contextName == context) {
            message = {};
        } else if (xml.name() == u"source" && contextName == context) {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation" && contextName == context) {
            // The attributes must be read before readElementText(), which moves the reader on to
            // the end tag. Any type at all, such as "unfinished", makes the message count as not
            // finished.
            const QStringView type = xml.attributes().value(QStringLiteral("type"));
            message.finished = type.isEmpty();
            message.translation = xml.readElementText();
            messages.append(message);
        }
    }
    // The loop also stops on malformed XML, so this check keeps a truncated list from passing as
    // complete.
    if (xml.hasError())
        return std::unexpected(QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString()));
    return messages;
}

} // namespace

std::expected<Catalogues, QString> Catalogues::read(const QStringList &files, const QString &context)
{
    // The captured part is the language: "pelorin_pt_BR.ts" gives "pt_BR".
    static const QRegularExpression fileName(QStringLiteral(R"(^pelorin_([A-Za-z_]+)\.ts$)"));
    Catalogues catalogues;
    catalogues.m_context = context;
    for (const QString &path : files) {
        const QRegularExpressionMatch match = fileName.match(QFileInfo(path).fileName());
        if (!match.hasMatch())
            return std::unexpected(QStringLiteral("%1 is not named pelorin_<language>.ts").arg(path));
        const QString language = match.captured(1);
        if (language == u"en")
            continue;
        const auto messages = messagesOf(path, context);
        if (!messages)
            return std::unexpected(messages.error());
        // operator[] creates the entry even if no message qualifies, so languages() still lists
        // the language and a later translate() reports the gap.
        QHash<QString, QString> &translations = catalogues.m_translations[language];
        for (const Message &message : *messages)
            if (message.finished && !message.translation.isEmpty())
                translations.insert(message.source, message.translation);
    }
    return catalogues;
}

std::expected<QString, QString> Catalogues::translate(const QString &language, const QString &english) const
{
    // An unknown language and an unknown text both come out empty here; as read() stores no empty
    // translation, empty always means missing.
    const QString translation = m_translations.value(language).value(english);
    if (translation.isEmpty())
        return std::unexpected(
            QStringLiteral("no %1 translation of \"%2\" in context %3 (the texts are in src/app/DesktopEntryTexts.h; "
                           "scripts/check-translations --update brings them into the catalogues)")
                .arg(language, english, m_context));
    return translation;
}
