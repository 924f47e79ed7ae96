// A view for tests of the table: remembers what a window would show, and can fail picture loads.
#pragma once

#include "view.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Raised in place of the window's picture error.
struct FailedLoad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SeatShown {
    bool exists = false;
    std::string name;
    std::string vote;
    std::string picture; // the file name last asked for, as asked
};

class RecordingView : public game::View {
public:
    std::vector<std::string> log; // oldest first; lines were inserted at the top
    std::string prompt;
    std::string caption = "BtnOK";
    bool enabled = true;
    std::vector<SeatShown> seats;
    std::vector<std::string> events; // every call, in order, for tests of the order of steps
    bool recordEvents = false;
    // Picture names (any case) whose load fails.
    std::set<std::string> failing;

    // The log as a window shows it: newest first.
    std::vector<std::string> top(std::size_t count) const
    {
        std::vector<std::string> lines;
        for (std::size_t k = 0; k < count && k < log.size(); ++k)
            lines.push_back(log[log.size() - 1 - k]);
        return lines;
    }

    static std::string lower(std::string_view text)
    {
        std::string folded(text);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return folded;
    }

    void insertLogLine(std::string_view line) override
    {
        log.emplace_back(line);
        note("log", line);
    }
    void setPrompt(std::string_view text) override
    {
        prompt = text;
        note("prompt", text);
    }
    void setMainCaption(std::string_view text) override
    {
        caption = text;
        note("caption", text);
    }
    void setMainEnabled(bool on) override
    {
        enabled = on;
        note("enabled", on ? "1" : "0");
    }
    void showMainButton() override {}
    void createSeat(std::int32_t seat) override
    {
        if (seats.size() <= static_cast<std::size_t>(seat))
            seats.resize(static_cast<std::size_t>(seat) + 1);
        seats[at(seat)] = SeatShown{true, {}, {}, {}};
        note("create", std::to_string(seat));
    }
    void destroySeat(std::int32_t seat) override
    {
        seats[at(seat)].exists = false;
        note("destroy", std::to_string(seat));
    }
    void setSeatName(std::int32_t seat, std::string_view name) override { seats[at(seat)].name = name; }
    void setSeatVote(std::int32_t seat, std::string_view text) override { seats[at(seat)].vote = text; }
    void setSeatPicture(std::int32_t seat, std::string_view file) override
    {
        note("picture", std::to_string(seat) + " " + std::string(file));
        if (failing.count(lower(file)) != 0)
            throw FailedLoad("cannot load " + std::string(file));
        seats[at(seat)].picture = file;
    }

private:
    static std::size_t at(std::int32_t seat) { return static_cast<std::size_t>(seat); }
    void note(std::string_view what, std::string_view value)
    {
        if (recordEvents)
            events.push_back(std::string(what) + ":" + std::string(value));
    }
};

// Discards everything: for runs of many games where only the table's state matters, and the base
// of views that note one thing only.
class NullView : public game::View {
public:
    void insertLogLine(std::string_view) override {}
    void setPrompt(std::string_view) override {}
    void setMainCaption(std::string_view) override {}
    void setMainEnabled(bool) override {}
    void showMainButton() override {}
    void createSeat(std::int32_t) override {}
    void destroySeat(std::int32_t) override {}
    void setSeatName(std::int32_t, std::string_view) override {}
    void setSeatVote(std::int32_t, std::string_view) override {}
    void setSeatPicture(std::int32_t, std::string_view) override {}
};

} // namespace testsupport
