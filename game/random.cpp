// The random sources' reseeding: the clock, a count of reseeds, and a mixing step.
#include "random.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace game {

namespace {

constexpr std::uint64_t Golden = SplitMix::Golden;

// The processor's time-stamp counter where there is one: it reads in a third of the time of the
// system clock, and the table reads it at every step.
std::uint64_t highResolutionTicks()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
#endif
}

} // namespace

void ClockRandom::seedFromClock()
{
    pending_ = false;
    const std::uint64_t ticks = highResolutionTicks();
    // The counter keeps two reseeds in one tick apart, and mixing keeps the streams of
    // successive reseeds from being one stream shifted by a draw.
    generator_.seed(SplitMix(ticks + reseeds_ * Golden).next());
}

void SeededRandom::reseed()
{
    generator_.seed(SplitMix(seed_ + ++reseeds_ * Golden).next());
}

} // namespace game
