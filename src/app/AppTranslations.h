#pragma once

#include <QLocale>
#include <QString>

// Pelorin's texts and Qt's own (dialog buttons, shortcuts) in the language of a locale.
namespace AppTranslations {

// Installs on the running application the translation that fits `locale` (its languages in the
// order the desktop prefers them, as LANGUAGE lists them for the system locale), else the English
// one, which holds the English plural forms; and Qt's own translation for that locale where one is
// installed. Replaces what an earlier call installed. Returns the name of the translation used
// ("de", "pt_BR", "en"), empty when none could be loaded.
QString install(const QLocale &locale);

} // namespace AppTranslations
