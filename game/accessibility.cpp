// The accessible interfaces' factories and the quiet controls' handler, made known to Qt.
#include "accessibility.h"

#include "game_log.h"
#include "live_region.h"
#include "quiet_controls.h"

#include <QAccessible>

void game::setUpAccessibility()
{
    QAccessible::installFactory(gameLogAccessible);
    QAccessible::installFactory(liveNoticeAccessible);
    installQuietControls();
}
