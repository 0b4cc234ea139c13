/*
 * Splits one log line into its level, a flag for a leading component, and the text without the
 * level tag. The first bracket is tried as a level, then a second one behind a component; a line
 * that fits neither form is kept whole as untagged.
 */
#include "FFmpegLogLine.h"

#include <array>
#include <optional>
#include <utility>

namespace {

using Level = FFmpegLogLine::Level;

// "[name] " at the start of `text`: the name, or nothing.
std::optional<QStringView> bracketed(QStringView text)
{
    if (!text.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The space is part of the match, so a bracket closing at the very end of the line does not
    // count.
    const qsizetype close = text.indexOf(QLatin1String("] "));
    if (close < 0)
        return std::nullopt;
    return text.sliced(1, close - 1);
}

std::optional<Level> levelNamed(QStringView name)
{
    static const std::array<std::pair<QLatin1StringView, Level>, 8> levels{{
        {QLatin1StringView("panic"), Level::panic},
        {QLatin1StringView("fatal"), Level::fatal},
        {QLatin1StringView("error"), Level::error},
        {QLatin1StringView("warning"), Level::warning},
        {QLatin1StringView("info"), Level::info},
        {QLatin1StringView("verbose"), Level::verbose},
        {QLatin1StringView("debug"), Level::debug},
        {QLatin1StringView("trace"), Level::trace},
    }};
    for (const auto &[word, level] : levels)
        if (name == word)
            return level;
    return std::nullopt;
}

} // namespace

FFmpegLogLine FFmpegLogLine::parse(QStringView line)
{
    // The 3 covers both brackets and the space: for "[error] text" the text starts at 5 + 3 = 8.
    if (const auto first = bracketed(line)) {
        if (const auto level = levelNamed(*first))
            return {*level, false, line.sliced(first->size() + 3).toString()};
        // The component's own bracket may be followed by the level's.
        const QStringView rest = line.sliced(first->size() + 3);
        // Without " @ " in the first bracket, "[note] [error] x" stays untagged. With it, "[mp4 @
        // 0x55] [error] x" becomes "[mp4 @ 0x55] x".
        if (const auto second = bracketed(rest); second && first->contains(QLatin1String(" @ ")))
            if (const auto level = levelNamed(*second))
                return {*level, true,
                        line.first(first->size() + 3).toString() + rest.sliced(second->size() + 3).toString()};
    }
    return {Level::untagged, false, line.toString()};
}
