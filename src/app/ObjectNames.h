#pragma once

#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

// Gives each control its object name: the name by which tests, scripts and accessibility tools
// find it. Controls this build does not make (null) are passed over.
inline void nameObjects(std::initializer_list<std::pair<QObject *, const char *>> objects)
{
    for (const auto &[object, name] : objects) {
        if (object)
            object->setObjectName(QString::fromLatin1(name));
    }
}
