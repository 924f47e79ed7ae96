// What the table shows, and nothing else: the one way from the rules to a window.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The table never reads any of this back; it keeps what it needs to know itself. Any call may
// raise the picture error of the window (setSeatPicture), which ends the running step there.
class View {
public:
    virtual ~View() = default;

    virtual void insertLogLine(std::string_view line) = 0; // at the top of the game log
    virtual void setPrompt(std::string_view text) = 0;
    virtual void setMainCaption(std::string_view caption) = 0;
    virtual void setMainEnabled(bool enabled) = 0;
    virtual void showMainButton() = 0;

    // A seat's button, name box and vote box, created together at the seat's place in the grid.
    virtual void createSeat(std::int32_t seat) = 0;
    virtual void destroySeat(std::int32_t seat) = 0;
    virtual void setSeatName(std::int32_t seat, std::string_view name) = 0;
    virtual void setSeatVote(std::int32_t seat, std::string_view text) = 0;
    // Loads the named picture file onto the seat's button; raises when it cannot be loaded.
    virtual void setSeatPicture(std::int32_t seat, std::string_view file) = 0;
};

} // namespace game
