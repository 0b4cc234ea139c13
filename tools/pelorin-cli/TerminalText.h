#pragma once

#include <QString>

// Text for one line of a terminal, which counts columns, not characters.
namespace TerminalText {

// How many columns the code point takes: two for wide East Asian characters and most emoji,
// none for combining marks, one otherwise.
int columnsOf(char32_t codePoint);

// `text` made safe for one terminal line and cut to at most `columns` columns: control
// characters (a file name may hold a line break) become "?", and a cut ends in "…".
QString fitted(const QString &text, qsizetype columns);

} // namespace TerminalText
