// The event loop the program runs on.
#pragma once

#include <QByteArray>
#include <QtGlobal>

// To be called before the application object is made. Qt's loop built on GLib wakes itself with
// a system call for every event posted to it, and a new game posts some sixty (each new control
// asks to be polished, the old ones to be deleted, the window to be repainted): a sixth of the
// game's time. Qt's own loop wakes itself once until it runs again. The program asks nothing of
// GLib's loop (its one dialog is Qt's own message box), so it runs on Qt's, unless QT_NO_GLIB is
// already set: set empty, it keeps GLib's.
inline void preferQtEventLoop()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
}
