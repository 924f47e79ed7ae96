// The deterministic source's reseeding: its seed, a count of reseeds, and a mixing step.
#include "random.h"

namespace game {

void SeededRandom::reseed()
{
    generator_.seed(SplitMix(seed_ + ++reseeds_ * SplitMix::Golden).next());
}

} // namespace game
