#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>

// The finished translations of one context of the program's Qt Linguist catalogues, by
// language (as the catalogue's file name gives it: "de", "pt_BR") and English text.
class Catalogues
{
public:
    // Reads `files` (pelorin_<language>.ts); the English one, which holds only plural forms, is
    // passed over.
    static std::expected<Catalogues, QString> read(const QStringList &files, const QString &context);

    QStringList languages() const { return m_translations.keys(); }
    // The translation of `english` into `language`, or an error naming what is missing.
    std::expected<QString, QString> translate(const QString &language, const QString &english) const;

private:
    QString m_context;
    QMap<QString, QHash<QString, QString>> m_translations;
};
