// The view the table talks to: it collects a step's calls into one value, handed on at the step's end.
#pragma once

#include "step_changes.h"
#include "view.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The last setting of each thing wins: a vote box set a dozen times in a press is one change. It
// knows no widget, so the window, the tests and the benchmark collect the same way.
class StepCollector final : public game::View {
public:
    // What was collected since the last take, which starts the next value.
    StepChanges take();

    void insertLogLine(std::string_view line) override;
    void setPrompt(std::string_view text) override;
    void setMainCaption(std::string_view caption) override;
    void setMainEnabled(bool enabled) override;
    void showMainButton() override;
    void createSeat(std::int32_t seat) override;
    void destroySeat(std::int32_t seat) override;
    void setSeatName(std::int32_t seat, std::string_view name) override;
    void setSeatVote(std::int32_t seat, std::string_view text) override;
    // Loads the picture now, where the rules ask for it, so that a picture that fails ends the step
    // here; what the step collected before it stands.
    void setSeatPicture(std::int32_t seat, std::string_view file) override;

private:
    SeatChanges &seat(std::int32_t seat);

    StepChanges changes_;
    // Which seats have controls at the end of the last value taken: a seat made and gone within one
    // step was never there.
    std::vector<bool> existed_;
};
