// A random source that plays back a script of draws, for games replayed move by move.
#pragma once

#include "random.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Each draw takes the next value of the script; a value outside [0, n) or a script that runs out
// is a fault of the test, raised so that it stops the game where it went wrong.
class ScriptedRandom final : public game::Random {
public:
    explicit ScriptedRandom(std::vector<std::int32_t> script = {}) : script_(std::move(script)) {}

    void push(std::initializer_list<std::int32_t> values) { script_.insert(script_.end(), values); }
    void reseed() override {}
    std::int32_t draw(std::int32_t n) override
    {
        if (next_ >= script_.size())
            throw std::logic_error("random script ran out at draw " + std::to_string(next_)
                                   + " (n = " + std::to_string(n) + ")");
        const std::int32_t value = script_[next_];
        if (value < 0 || value >= n)
            throw std::logic_error("scripted draw " + std::to_string(next_) + " is " + std::to_string(value)
                                   + ", outside [0, " + std::to_string(n) + ")");
        ++next_;
        bounds_.push_back(n);
        return value;
    }

    std::size_t remaining() const { return script_.size() - next_; }
    // The n of every draw so far, for telling which draw a script is at.
    const std::vector<std::int32_t> &bounds() const { return bounds_; }

private:
    std::vector<std::int32_t> script_;
    std::size_t next_ = 0;
    std::vector<std::int32_t> bounds_;
};

} // namespace testsupport
