// The program's own accessibility, set up with Qt in one place.
#pragma once

namespace game {

// Installs the factories of the game log's and the live region's interfaces, and the handler that
// the quiet controls hold events in. Called once where the program starts, and by a test that
// reads those controls as a reader does.
void setUpAccessibility();

} // namespace game
