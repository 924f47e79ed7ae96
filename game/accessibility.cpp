// The accessible interfaces' factories, made known to Qt.
#include "accessibility.h"

#include "game_log.h"
#include "live_region.h"

#include <QAccessible>

void game::installAccessibleFactories()
{
    QAccessible::installFactory(gameLogAccessible);
    QAccessible::installFactory(liveNoticeAccessible);
}
