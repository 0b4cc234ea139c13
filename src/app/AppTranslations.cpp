/*
 * Loads the application's and Qt's translations for a locale and installs them on the running
 * application. Two translators that live as long as the process hold what is installed, and each
 * call to install() swaps both, even when a load fails and leaves one empty.
 */
#include "AppTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace AppTranslations {

namespace {

const QString folder = QStringLiteral(":/pelorin/i18n");

// The translators installed last; removed when a later call replaces them.
std::unique_ptr<QTranslator> ours;
std::unique_ptr<QTranslator> qts;

// The old translator is taken off the application before the assignment destroys it. A null next
// just clears the slot.
void replace(std::unique_ptr<QTranslator> &slot, std::unique_ptr<QTranslator> next)
{
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
    if (slot)
        QCoreApplication::installTranslator(slot.get());
}

} // namespace

QString install(const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("pelorin"), QStringLiteral("_"), folder)
        && !translator->load(QStringLiteral("pelorin_en"), folder))
        translator.reset();
    // Read before the translator is moved away below. A file that names its language pt-BR gives
    // pt_BR.
    const QString language =
        translator ? translator->language().replace(QLatin1Char('-'), QLatin1Char('_')) : QString();
    replace(ours, std::move(translator));

    auto qtTranslator = std::make_unique<QTranslator>();
    if (!qtTranslator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        qtTranslator.reset();
    replace(qts, std::move(qtTranslator));
    return language;
}

} // namespace AppTranslations
