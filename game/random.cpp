// The generators behind the random sources: splitmix64, its bounded draw, and the two ways to reseed.
#include "random.h"

#include <chrono>

namespace game {

namespace {

constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;

// A seed for a fresh sequence: hashing keeps the sequences of neighbouring seeds from being one
// sequence shifted by a draw.
std::uint64_t mixed(std::uint64_t seed)
{
    return SplitMix(seed).next();
}

} // namespace

std::uint64_t SplitMix::next()
{
    std::uint64_t z = (state_ += Golden);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::int32_t SplitMix::below(std::int32_t n)
{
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

ClockRandom::ClockRandom()
{
    reseed();
}

void ClockRandom::reseed()
{
    // The count keeps two reseeds within one tick of the clock apart.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    generator_.seed(mixed(ticks + ++reseeds_ * Golden));
}

void SeededRandom::reseed()
{
    generator_.seed(mixed(seed_ + ++reseeds_ * Golden));
}

} // namespace game
