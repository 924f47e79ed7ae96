// The window's game played beside it on a bare table, dealt from the same seed and given the same
// moves: what the table told its view is what the window should show.
#pragma once

#include "moves.h"
#include "random.h"
#include "recording_view.h"
#include "table.h"

#include <cstdint>

namespace testsupport {

class TableBeside {
public:
    explicit TableBeside(std::uint64_t seed) : random_(seed), table_(view_, random_) { table_.init(9); }
    TableBeside(const TableBeside &) = delete;
    TableBeside &operator=(const TableBeside &) = delete;
    ~TableBeside() = default;

    void perform(const Move &move) { testsupport::perform(table_, move); }
    const game::Table &table() const { return table_; }
    // What the table last told its view of each thing.
    const RecordingView &shown() const { return view_; }

private:
    RecordingView view_;
    game::SeededRandom random_;
    game::Table table_;
};

} // namespace testsupport
