/*
 * Keeps one table of legacy encodings and answers from it which choices a cue sheet reader can be
 * given. Listing and name lookup both pass each entry through the same decoder test, so a name
 * that lookup accepts is also one that the list shows. The automatic choice sits outside the table
 * and skips that test.
 */
#include "settings/CueSheetEncoding.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

struct Texts
{
    // Gives tr() the context "CueSheetEncoding", which must stay equal to the one in the table's
    // QT_TRANSLATE_NOOP marks, or the script names are not found in the translations.
    Q_DECLARE_TR_FUNCTIONS(CueSheetEncoding)
};

struct Known
{
    const char *name;
    const char *script; // what the encoding writes, translated for the label
};

// The encodings cue sheets are commonly found in, by the region their rippers worked in.
constexpr Known known[] = {
    {"ISO-8859-1", QT_TRANSLATE_NOOP("CueSheetEncoding", "Western")},
    {"windows-1252", QT_TRANSLATE_NOOP("CueSheetEncoding", "Western")},
    {"windows-1250", QT_TRANSLATE_NOOP("CueSheetEncoding", "Central European")},
    {"windows-1251", QT_TRANSLATE_NOOP("CueSheetEncoding", "Cyrillic")},
    {"KOI8-R", QT_TRANSLATE_NOOP("CueSheetEncoding", "Cyrillic")},
    {"windows-1253", QT_TRANSLATE_NOOP("CueSheetEncoding", "Greek")},
    {"windows-1254", QT_TRANSLATE_NOOP("CueSheetEncoding", "Turkish")},
    {"windows-1255", QT_TRANSLATE_NOOP("CueSheetEncoding", "Hebrew")},
    {"windows-1256", QT_TRANSLATE_NOOP("CueSheetEncoding", "Arabic")},
    {"windows-1257", QT_TRANSLATE_NOOP("CueSheetEncoding", "Baltic")},
    {"Shift_JIS", QT_TRANSLATE_NOOP("CueSheetEncoding", "Japanese")},
    {"GBK", QT_TRANSLATE_NOOP("CueSheetEncoding", "Chinese, Simplified")},
    {"Big5", QT_TRANSLATE_NOOP("CueSheetEncoding", "Chinese, Traditional")},
    {"EUC-KR", QT_TRANSLATE_NOOP("CueSheetEncoding", "Korean")},
};

// How the label writes the encoding's name: "Latin-1" reads better than its IANA name.
QString shownName(const char *name)
{
    if (qstrcmp(name, "ISO-8859-1") == 0)
        return QStringLiteral("Latin-1");
    if (qstrcmp(name, "Shift_JIS") == 0)
        return QStringLiteral("Shift-JIS");
    const QString text = QString::fromLatin1(name);
    // The prefix is eight characters long, so "windows-1251" keeps "1251" and becomes
    // "Windows-1251"; other names, such as "KOI8-R", pass unchanged.
    return text.startsWith(QLatin1String("windows-")) ? QStringLiteral("Windows-") + text.sliced(8) : text;
}

bool decodable(const char *name)
{
    return QStringDecoder(name).isValid();
}

} // namespace

namespace CueSheetEncoding {

QString automatic()
{
    return QStringLiteral("automatic");
}

QList<Choice> offered()
{
    QList<Choice> choices{{automatic(), Texts::tr("Automatic")}};
    for (const Known &encoding : known)
        if (decodable(encoding.name))
            choices.append({QString::fromLatin1(encoding.name),
                            QStringLiteral("%1 (%2)").arg(Texts::tr(encoding.script), shownName(encoding.name))});
    return choices;
}

bool isOffered(const QString &name)
{
    // True for the exact spelling alone: "shift_jis" resolves to "Shift_JIS", which differs from
    // it, and an unknown name gives nullopt, which equals no string.
    return fromName(name) == name;
}

std::optional<QString> fromName(QStringView name)
{
    if (name.compare(automatic(), Qt::CaseInsensitive) == 0)
        return automatic();
    // Returns the table's spelling instead of the caller's, so differently cased inputs end up as
    // one value.
    for (const Known &encoding : known)
        if (name.compare(QLatin1String(encoding.name), Qt::CaseInsensitive) == 0 && decodable(encoding.name))
            return QString::fromLatin1(encoding.name);
    return std::nullopt;
}

} // namespace CueSheetEncoding
