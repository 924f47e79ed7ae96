// The random source of the table: uniform draws on [0, n), reseeded before every step.
#pragma once

#include <cstdint>

#if !defined(__x86_64__) && !defined(__i386__)
#include <chrono>
#endif

namespace game {

// Everything the table draws goes through this interface, so that a test can replay a game from a
// seed or from a script of draws.
class Random {
public:
    virtual ~Random() = default;
    // Called at each new game and before each step of the phase machine.
    virtual void reseed() = 0;
    // A uniform integer in [0, n); n must be positive.
    virtual std::int32_t draw(std::int32_t n) = 0;
};

// A small, fast generator (splitmix64) with Lemire's unbiased bounded draw. Reseeding costs a few
// instructions, which matters: the table reseeds at every step.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t state = 0) : state_(state) {}
    void seed(std::uint64_t state) { state_ = state; }
    // Inline: the table draws a hundred times a game, through sources defined elsewhere.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += Golden);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A uniform integer in [0, n); n must be positive.
    std::int32_t below(std::int32_t n)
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

    static constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ULL;

private:
    std::uint64_t state_;
};

// Production source: each reseed mixes the high-resolution clock with a count of reseeds, so that
// two reseeds within one clock tick still give different sequences. The clock is read at the
// first draw after a reseed: many steps draw nothing, and the table reseeds before every step.
// All of it is inline: the table calls this class directly, and its draw loops should hold no call
// the compiler cannot see into (the clock is read in the middle of them).
class ClockRandom final : public Random {
public:
    void reseed() override
    {
        ++reseeds_;
        pending_ = true;
    }
    std::int32_t draw(std::int32_t n) override
    {
        if (pending_)
            seedFromClock();
        return generator_.below(n);
    }

private:
    // The processor's time-stamp counter where there is one: it reads in a third of the time of
    // the system clock, and the table reads it at every step.
    static std::uint64_t ticks()
    {
#if defined(__x86_64__) || defined(__i386__)
        return __builtin_ia32_rdtsc(); // what <x86intrin.h>'s __rdtsc() calls, without that header
#else
        return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
#endif
    }
    void seedFromClock()
    {
        pending_ = false;
        // The counter keeps two reseeds in one tick apart, and mixing keeps the streams of
        // successive reseeds from being one stream shifted by a draw.
        generator_.seed(SplitMix(ticks() + reseeds_ * SplitMix::Golden).next());
    }

    SplitMix generator_;
    std::uint64_t reseeds_ = 0;
    bool pending_ = true;
};

// Deterministic source for tests and benchmarks: the same seed replays the same game.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : seed_(seed), generator_(seed) {}
    void reseed() override;
    std::int32_t draw(std::int32_t n) override { return generator_.below(n); }
    std::uint64_t seed() const { return seed_; }

private:
    std::uint64_t seed_;
    SplitMix generator_;
    std::uint64_t reseeds_ = 0;
};

} // namespace game
