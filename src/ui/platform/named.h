// Gives a widget (or any object) its name, the one the windows' code, their
// tests and the accessibility tools know it by, and returns it.
#pragma once

#include <QLatin1String>
#include <QObject>

template <class W>
W *named(W *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}
