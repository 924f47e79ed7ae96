// A table set to a chosen position, for the tests of counting, eliminations and the computer players.
#pragma once

#include "qt_text.h"
#include "recording_view.h"
#include "scripted_random.h"
#include "table.h"
#include "texts.h"

#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The player's texts, written out here rather than taken from the game, so that a changed text fails.
inline constexpr std::array<const char *, 3> RoleWords{"honest", "krevel", "commissar"};
// The pictures' names are the files' own, named once for the build and the game.
inline constexpr std::array<std::string_view, 3> RolePictureFiles = game::text::RolePictures;
inline constexpr std::string_view DeadPicture = game::text::PictureEliminated;

// Passes each draw on to the source the test chose: a position dealt from a seed can then go on from
// a script, which proves by running out that a call draws no more than the script allows.
class Relay final : public game::Random {
public:
    explicit Relay(game::Random *to) : to_(to) {}
    void use(game::Random *to) { to_ = to; }
    void reseed() override { to_->reseed(); }
    std::int32_t draw(std::int32_t n) override { return to_->draw(n); }

private:
    game::Random *to_;
};

// One table of nine seats whose roles, alive flags and votes a test writes directly.
struct Position {
    RecordingView view;
    game::SeededRandom seeded;
    ScriptedRandom script;
    Relay random{&seeded};
    game::Table table{view, random};

    explicit Position(std::uint64_t seed = 1) : seeded(seed) { table.init(9); }

    // roles: a letter a seat, h honest, k krevel, c commissar; alive: 1 or 0 a seat. Dead seats show
    // the picture an elimination left, living ones none; votes, vote boxes, the found krevel and the
    // log start empty.
    void set(std::string_view roles, std::string_view alive = "111111111")
    {
        if (roles.size() != 9 || alive.size() != 9)
            throw std::invalid_argument("a position names nine seats");
        for (std::size_t i = 0; i < 9; ++i) {
            const char r = roles[i];
            if (r != 'h' && r != 'k' && r != 'c')
                throw std::invalid_argument("role letters are h, k and c");
            table.Roles[i] = r == 'k' ? game::Krevel : r == 'c' ? game::Commissar : game::Honest;
            table.Alive[i] = alive[i] == '1' ? 1 : 0;
            table.Votes[i] = -1;
            view.seats[i].vote.clear();
            view.seats[i].picture = table.Alive[i] ? "" : DeadPicture;
        }
        table.KnownKrevel.clear();
        view.log.clear();
        view.events.clear();
    }

    // From now on every draw comes from this script.
    void play(std::vector<std::int32_t> draws)
    {
        script = ScriptedRandom(std::move(draws));
        random.use(&script);
    }

    std::string name(std::int32_t seat) const { return table.seatName(seat); }
};

// A position in a few words, for the message of a failed randomised case.
inline QString describe(const game::Table &table)
{
    QString roles;
    QString alive;
    for (std::size_t i = 0; i < 9; ++i) {
        roles += QLatin1Char("hkc"[table.Roles[i]]);
        alive += QLatin1Char(table.Alive[i] ? '1' : '0');
    }
    return QStringLiteral("roles %1 alive %2 found {%3}").arg(roles, alive, joined(table.KnownKrevel));
}

} // namespace testsupport
