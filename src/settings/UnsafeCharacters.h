#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Whether patterned output names avoid what FAT, exFAT and Windows shares cannot store
// (< > : " | ? * \, names ending in a dot or a space, device names such as CON). `automatic`
// does for a custom destination, which is often such a disk, and not beside the sources.
enum class UnsafeCharacters { automatic, replace, keep };

inline QString rawValue(UnsafeCharacters choice)
{
    switch (choice) {
    case UnsafeCharacters::replace: return QStringLiteral("replace");
    case UnsafeCharacters::keep: return QStringLiteral("keep");
    case UnsafeCharacters::automatic: break;
    }
    return QStringLiteral("automatic");
}

inline std::optional<UnsafeCharacters> unsafeCharactersFromRawValue(QStringView raw)
{
    for (const UnsafeCharacters choice :
         {UnsafeCharacters::automatic, UnsafeCharacters::replace, UnsafeCharacters::keep})
        if (raw == rawValue(choice))
            return choice;
    return std::nullopt;
}
