// The program's own accessible interfaces, made known to Qt in one place.
#pragma once

namespace game {

// Installs the factories of the game log's and the live region's interfaces. Called once where the
// program starts, and by a test that reads those controls as a reader does: Qt keeps each factory
// it is given, once for each call.
void installAccessibleFactories();

} // namespace game
