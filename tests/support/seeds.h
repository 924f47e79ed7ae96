// Seeds: those that give a wanted deal, found by dealing on a bare table, and the player's.
#pragma once

#include "random.h"
#include "recording_view.h"
#include "table.h"

#include <cstdint>

namespace testsupport {

// The seed of the random source that makes the player's choices in a game dealt from seed: apart
// from the table's, so that the two streams are not one.
inline std::uint64_t chooserSeed(std::uint64_t seed)
{
    return seed * 0x9E3779B97F4A7C15ULL + 17;
}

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
