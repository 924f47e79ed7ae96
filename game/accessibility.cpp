// The accessible interfaces' factories, installed once.
#include "accessibility.h"

#include "game_log.h"
#include "live_region.h"

#include <QAccessible>

void game::installAccessibleFactories()
{
    static const bool installed = [] {
        QAccessible::installFactory(gameLogAccessible);
        QAccessible::installFactory(liveNoticeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
