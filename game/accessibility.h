// The program's own accessible interfaces, made known to Qt in one place.
#pragma once

namespace game {

// Installs the factories of the game log's and the live region's interfaces, once however often it
// is called. The window calls it as it is made; a test that makes one of those controls alone calls
// it too. (A start-up function in this static library would be dropped from a program that names
// nothing of its file.)
void installAccessibleFactories();

} // namespace game
