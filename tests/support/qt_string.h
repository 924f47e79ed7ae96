// The game's own conversion of its texts to Qt's, by the short name some tests call it.
#pragma once

#include "text_to_qt.h"

namespace testsupport {

inline constexpr auto qs = &game::toQString;

} // namespace testsupport
