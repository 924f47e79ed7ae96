// The random source of the table: uniform draws on [0, n), reseeded before every step.
#pragma once

#include <cstdint>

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

// A small generator (splitmix64) with Lemire's unbiased bounded draw; cheap to reseed, which the
// table does at every step.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t state = 0) : state_(state) {}
    void seed(std::uint64_t state) { state_ = state; }
    std::uint64_t next();
    // A uniform integer in [0, n); n must be positive.
    std::int32_t below(std::int32_t n);

private:
    std::uint64_t state_;
};

// Production source: each reseed reads the clock and mixes in a count of reseeds, so that two
// reseeds within one clock tick still give different sequences.
class ClockRandom final : public Random {
public:
    ClockRandom();
    void reseed() override;
    std::int32_t draw(std::int32_t n) override { return generator_.below(n); }

private:
    SplitMix generator_;
    std::uint64_t reseeds_ = 0;
};

// Deterministic source for tests and benchmarks: the same seed replays the same game.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : seed_(seed), generator_(seed) {}
    void reseed() override;
    std::int32_t draw(std::int32_t n) override { return generator_.below(n); }

private:
    std::uint64_t seed_;
    SplitMix generator_;
    std::uint64_t reseeds_ = 0;
};

} // namespace game
