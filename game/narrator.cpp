// The news a screen reader hears after each press and of the first game, and L's and T's texts.
#include "narrator.h"

#include "text_to_qt.h"
#include "texts.h"

#include <QApplication>
#include <QEvent>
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

Narrator::Narrator(QWidget *window) : QObject(window), window_(window), live_(window)
{
    // The first game's news waits for the window to be active with a control focused.
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Queued: Qt tells a reader of the new focus only after this signal, and the first
        // game's news comes after that, so that a reader does not cut it off for the focus.
        if (firstNewsWaiting_ && now != nullptr && now->window() == window_)
            QMetaObject::invokeMethod(this, &Narrator::tellFirstNewsIfDue, Qt::QueuedConnection);
    });
}

bool Narrator::record(const StepShown &step)
{
    const bool promptChanged = step.prompt && *step.prompt != prompt_;
    if (step.prompt)
        prompt_ = *step.prompt;
    if (step.lines.isEmpty() && !promptChanged)
        return false;
    newsLines_ = step.lines;
    newsPrompt_ = prompt_;
    return true;
}

void Narrator::tell(const StepShown &step)
{
    // A screen reader hears the press's lines in the order they happened, then what to do next:
    // all in one text, since readers cut off one live text with the next. Said whether a reader
    // listens or not: without one, Qt sends the events nowhere.
    if (record(step))
        live_.say(lastNews());
}

void Narrator::keep(const StepShown &step)
{
    record(step);
}

void Narrator::tellAtFirstActivation(const StepShown &step)
{
    record(step);
    firstNewsWaiting_ = true;
    tellFirstNewsIfDue();
}

void Narrator::holdFirstNews(bool held)
{
    firstNewsHeld_ = held;
    tellFirstNewsIfDue();
}

void Narrator::tellFirstNewsIfDue()
{
    if (!firstNewsWaiting_ || firstNewsHeld_ || !window_->isActiveWindow())
        return;
    const QWidget *focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != window_)
        return;
    firstNewsWaiting_ = false;
    live_.say(lastNews());
    emit firstNewsTold();
}

bool Narrator::eventFilter(QObject *watched, QEvent *event)
{
    // Qt gives the window's focus back just after it reports the window active.
    if (firstNewsWaiting_ && watched == window_ && event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &Narrator::tellFirstNewsIfDue, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

Narrator::Seat *Narrator::seat(std::size_t at)
{
    if (at >= seats_.size())
        return nullptr;
    std::optional<Seat> &slot = seats_[at];
    return slot ? &*slot : nullptr;
}

void Narrator::seatMade(std::size_t seat)
{
    if (seats_.size() <= seat)
        seats_.resize(seat + 1);
    seats_[seat] = Seat{};
}

void Narrator::seatGone(std::size_t seat)
{
    if (seat < seats_.size())
        seats_[seat].reset();
}

void Narrator::seatNamed(std::size_t at, const QString &name)
{
    if (Seat *shown = seat(at))
        shown->name = name;
}

void Narrator::seatDescribed(std::size_t at, const QString &description)
{
    if (Seat *shown = seat(at))
        shown->description = description;
}

void Narrator::seatVoted(std::size_t at, const QString &vote)
{
    if (Seat *shown = seat(at))
        shown->vote = vote;
}

void Narrator::sayLastNews()
{
    live_.say(lastNews());
}

void Narrator::sayTable()
{
    live_.say(tableNews());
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
