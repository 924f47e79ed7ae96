// The news a screen reader hears after each press and of the first game, and L's and T's texts.
#include "narrator.h"

#include "text_to_qt.h"
#include "texts.h"

#include <QWidget>

using game::toQString;

namespace {

// Sentences of the news, so that a reader pauses between them. The prompt is empty only before
// the first game has set it (its picture failed to load), and then goes unsaid.
QString sentences(QStringList parts, const QString &last)
{
    if (!last.isEmpty() || parts.isEmpty())
        parts << last;
    return parts.join(QStringLiteral(".\n"));
}

} // namespace

Narrator::Narrator(QWidget *window) : QObject(window), live_(window) {}

bool Narrator::record(const StepChanges &step)
{
    for (std::size_t at = 0; at < step.seats.size(); ++at) {
        const SeatChanges &changes = step.seats[at];
        if (!changes.changed())
            continue;
        if (seats_.size() <= at)
            seats_.resize(at + 1);
        std::optional<Seat> &seat = seats_[at];
        if (changes.made)
            seat = Seat{};
        else if (changes.gone)
            seat.reset();
        if (!seat)
            continue;
        if (changes.name)
            seat->name = *changes.name;
        if (changes.description)
            seat->description = *changes.description;
        if (changes.vote)
            seat->vote = *changes.vote;
    }
    const bool promptChanged = step.prompt && *step.prompt != prompt_;
    if (step.prompt)
        prompt_ = *step.prompt;
    if (step.lines.empty() && !promptChanged)
        return false;
    newsLines_.clear();
    for (const std::string &line : step.lines)
        newsLines_ << toQString(line);
    newsPrompt_ = prompt_;
    return true;
}

void Narrator::tell(const StepChanges &step)
{
    // A screen reader hears the press's lines in the order they happened, then what to do next:
    // all in one text, since readers cut off one live text with the next. Said whether a reader
    // listens or not: without one, Qt sends the events nowhere.
    if (record(step))
        say(lastNews());
}

void Narrator::keep(const StepChanges &step)
{
    record(step);
}

void Narrator::tellAtFirstActivation(const StepChanges &step)
{
    record(step);
    firstNewsWaiting_ = true;
    tellFirstNewsIfDue();
}

void Narrator::windowFirstActive()
{
    windowActive_ = true;
    tellFirstNewsIfDue();
}

void Narrator::holdFirstNews(bool held)
{
    firstNewsHeld_ = held;
    tellFirstNewsIfDue();
}

void Narrator::tellFirstNewsIfDue()
{
    if (!firstNewsWaiting_ || firstNewsHeld_ || !windowActive_)
        return;
    firstNewsWaiting_ = false;
    say(lastNews());
    emit firstNewsTold();
}

void Narrator::say(const QString &text)
{
    live_.say(text);
    emit said(text);
}

void Narrator::sayLastNews()
{
    say(lastNews());
}

void Narrator::sayTable()
{
    say(tableNews());
}

QString Narrator::lastNews() const
{
    return newsPrompt_ ? sentences(newsLines_, *newsPrompt_) : prompt_;
}

QString Narrator::tableNews() const
{
    QStringList seats;
    for (const std::optional<Seat> &shown : seats_) {
        if (!shown)
            continue;
        QStringList parts{shown->name};
        if (!shown->description.isEmpty())
            parts << shown->description;
        if (!shown->vote.isEmpty())
            parts << toQString(game::text::ReadVote) + shown->vote;
        seats << parts.join(QStringLiteral(", "));
    }
    return sentences(seats, prompt_);
}
