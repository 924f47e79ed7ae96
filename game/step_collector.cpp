// Collects the table's view calls of one step into one value.
#include "step_collector.h"

#include "pictures.h"
#include "text_to_qt.h"
#include "texts.h"

#include <utility>

using game::toQString;

namespace {

// What a screen reader says of a seat's picture: the role when one is shown, or that it is out.
QString describePicture(const QString &file)
{
    if (file.compare(toQString(game::text::PictureEliminated), Qt::CaseInsensitive) == 0)
        return toQString(game::text::AccessibleEliminated);
    for (std::size_t role = 0; role < game::text::RolePictures.size(); ++role) {
        if (file.compare(toQString(game::text::RolePictures[role]), Qt::CaseInsensitive) == 0)
            return toQString(game::text::RoleNames[role]);
    }
    // Any other file gives an empty text, which setSeatPicture still stores as a set description,
    // so the old role or elimination is cleared.
    return {};
}

} // namespace

// Brings existed_ up to date from the finished step before handing the value over, since
// destroySeat in the next step relies on it.
StepChanges StepCollector::take()
{
    for (std::size_t at = 0; at < changes_.seats.size(); ++at) {
        const SeatChanges &seat = changes_.seats[at];
        if (existed_.size() <= at)
            existed_.resize(at + 1, false);
        // Made is tested first because a seat replaced within the step is both gone and made, and
        // ends it with controls.
        if (seat.made)
            existed_[at] = true;
        else if (seat.gone)
            existed_[at] = false;
    }
    return std::exchange(changes_, StepChanges{});
}

// Grows the list on demand: seat 4 in an empty step makes five entries, the first four unchanged.
// A later call may grow it again and invalidate the reference.
SeatChanges &StepCollector::seat(std::int32_t seat)
{
    const auto at = static_cast<std::size_t>(seat);
    if (changes_.seats.size() <= at)
        changes_.seats.resize(at + 1);
    return changes_.seats[at];
}

void StepCollector::insertLogLine(std::string_view line)
{
    changes_.lines.emplace_back(line);
}

void StepCollector::setPrompt(std::string_view text)
{
    changes_.prompt = toQString(text);
}

void StepCollector::setMainCaption(std::string_view caption)
{
    changes_.caption = toQString(caption);
}

void StepCollector::setMainEnabled(bool enabled)
{
    changes_.enabled = enabled;
}

void StepCollector::showMainButton()
{
    changes_.mainShown = true;
}

void StepCollector::createSeat(std::int32_t at)
{
    SeatChanges &changes = seat(at);
    // A destroySeat earlier in the step must survive the reset, or the old controls' going would
    // be lost.
    const bool gone = changes.gone;
    // New controls show nothing until they are told.
    changes = SeatChanges{};
    changes.gone = gone;
    changes.made = true;
}

void StepCollector::destroySeat(std::int32_t at)
{
    SeatChanges &changes = seat(at);
    const auto index = static_cast<std::size_t>(at);
    // Asks about the last take, not this step: a seat created and destroyed since then ends up
    // with no change at all.
    const bool existed = index < existed_.size() && existed_[index];
    changes = SeatChanges{};
    changes.gone = existed;
}

void StepCollector::setSeatName(std::int32_t at, std::string_view name)
{
    seat(at).name = toQString(name);
}

void StepCollector::setSeatVote(std::int32_t at, std::string_view text)
{
    seat(at).vote = toQString(text);
}

void StepCollector::setSeatPicture(std::int32_t at, std::string_view file)
{
    const QString name = toQString(file);
    // Loaded before the seat's entry is touched, so a failure leaves its picture and description
    // as they were.
    QImage picture = game::loadPicture(name);
    SeatChanges &changes = seat(at);
    changes.picture = std::move(picture);
    changes.description = describePicture(name);
}
