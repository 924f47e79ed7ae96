// Seeds that give a wanted deal, found by dealing on a bare table.
#pragma once

#include "random.h"
#include "recording_view.h"
#include "table.h"

#include <cstdint>

namespace testsupport {

// The first seed whose first deal gives the player the role. A window built with a SeededRandom of
// this seed deals the same in its first game, so a test knows the player's picture beforehand.
inline std::uint64_t seedDealing(std::uint8_t role)
{
    NullView view;
    for (std::uint64_t seed = 1;; ++seed) {
        game::SeededRandom random(seed);
        game::Table table(view, random);
        table.init(9);
        if (table.Roles[0] == role)
            return seed;
    }
}

} // namespace testsupport
