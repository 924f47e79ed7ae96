// Installing the program's own accessible interfaces.
#pragma once

#include <QAccessible>

// Installs Factory among Qt's factories of accessible interfaces, the first time a widget it
// serves is made. The factory installed last is asked first.
template <QAccessible::InterfaceFactory Factory> void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}
