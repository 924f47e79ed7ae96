// The random sources: splitmix64 with an unbiased bounded draw.
#include "random.h"

#include <cassert>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace game {

namespace {
constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;
}

std::uint64_t SplitMix::next()
{
    std::uint64_t z = (state_ += Golden);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int32_t SplitMix::below(std::int32_t n)
{
    assert(n > 0);
    // Lemire's multiply-and-reject: uniform without the bias of a plain modulo.
    const auto bound = static_cast<std::uint32_t>(n);
    std::uint64_t product = (next() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0U - bound) % bound;
        while (low < threshold) {
            product = (next() >> 32) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::int32_t>(product >> 32);
}

namespace {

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
