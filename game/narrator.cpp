// The news a screen reader hears after each press and of the first game, L and T, and the keys
// that act from any control, F1 and Ctrl+Q among them.
#include "narrator.h"

#include "form_game.h"
#include "text_to_qt.h"
#include "texts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStringList>

#include <algorithm>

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

Narrator::Narrator(TFormGame &form) : QObject(&form), form_(form), live_(&form)
{
    // The desktop's own keys for the help and for quitting, from whichever control has the focus.
    new QShortcut(QKeySequence(QKeySequence::HelpContents), &form, this, &Narrator::showHelp);
    // Ctrl+Q as the desktops have it, also where the platform's scheme names no key for quitting.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quit << QKeySequence(Qt::CTRL | Qt::Key_Q);
    auto *quitting = new QShortcut(&form);
    quitting->setKeys(quit);
    connect(quitting, &QShortcut::activated, &form, &QWidget::close);
    // The keys reach the control that has the focus first, and a text box would keep a printable
    // one for itself: whichever control of the window takes the focus is watched while it has it,
    // the window itself while none has.
    form.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old != nullptr && old != &form_)
            old->removeEventFilter(this);
        if (now != nullptr && now->window() == &form_) {
            now->installEventFilter(this);
            // Queued: Qt tells a reader of the new focus only after this signal, and the first
            // game's news comes after that, so that a reader does not cut it off for the focus.
            if (firstNewsWaiting_)
                QMetaObject::invokeMethod(this, &Narrator::tellFirstNewsIfDue, Qt::QueuedConnection);
        }
    });
}

Narrator::Mark Narrator::mark() const
{
    return {form_.ListGame->count(), form_.EditHelp->text()};
}

void Narrator::tell(const Mark &before)
{
    // A screen reader hears the press's lines in the order they happened, then what to do next:
    // all in one text, since readers cut off one live text with the next. It goes out once the
    // focus and the captions have settled, as a focus change cuts it off too; and after an error
    // box, which would. The log keeps every line, so the news is told by where its lines stand there.
    record(before, true);
}

void Narrator::record(const Mark &before, bool told)
{
    const int lines = form_.ListGame->count();
    const QString prompt = form_.EditHelp->text();
    if (lines == before.lines && prompt == before.prompt)
        return;
    newsFrom_ = before.lines;
    newsTo_ = lines;
    newsPrompt_ = prompt;
    // Said whether a reader listens or not: without one, Qt sends the events nowhere.
    if (told)
        live_.say(lastNews());
}

void Narrator::tellAtFirstActivation(const Mark &before)
{
    record(before, false);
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
    if (!firstNewsWaiting_ || firstNewsHeld_ || !form_.isActiveWindow())
        return;
    const QWidget *focus = QApplication::focusWidget();
    if (focus == nullptr || focus->window() != &form_)
        return;
    firstNewsWaiting_ = false;
    live_.say(lastNews());
}

void Narrator::showHelp()
{
    // One help window at a time; it is modal, so the game takes no key and no click meanwhile, and
    // it has no loop of its own to run the table from.
    if (help_ != nullptr) {
        help_->raise();
        help_->activateWindow();
        return;
    }
    help_ = new HelpWindow(&form_);
    help_->setAttribute(Qt::WA_DeleteOnClose);
    // Closed, it hands the keyboard back to the window, whose control that had the focus has it
    // again; a window manager would, but not every desktop has one.
    connect(help_, &QDialog::finished, &form_, [this] { form_.activateWindow(); });
    help_->show();
}

QString Narrator::lastNews() const
{
    if (!newsPrompt_)
        return form_.EditHelp->text();
    QStringList lines;
    const int count = form_.ListGame->count();
    for (int k = newsFrom_; k < newsTo_; ++k)
        lines << form_.ListGame->line(count - 1 - k);
    return sentences(lines, *newsPrompt_);
}

QString Narrator::tableNews() const
{
    QStringList seats;
    for (std::size_t i = 0; i < form_.SeatButtons.size(); ++i) {
        if (form_.SeatButtons[i] == nullptr)
            continue;
        QStringList parts{form_.NameBoxes[i]->text()};
        if (const QString shown = form_.SeatButtons[i]->accessibleDescription(); !shown.isEmpty())
            parts << shown;
        if (const QString vote = form_.VoteBoxes[i]->text(); !vote.isEmpty())
            parts << toQString(game::text::ReadVote) + vote;
        seats << parts.join(QStringLiteral(", "));
    }
    return sentences(seats, form_.EditHelp->text());
}

bool Narrator::isGameKey(const QKeyEvent *key) const
{
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int code = key->key();
    const auto seats = static_cast<int>(form_.SeatButtons.size());
    return (code >= Qt::Key_0 && code < Qt::Key_0 + std::min(seats, 10)) || code == Qt::Key_Return
        || code == Qt::Key_Enter || code == Qt::Key_L || code == Qt::Key_T;
}

void Narrator::act(const QKeyEvent *key)
{
    // A click at once, without a button's tenth of a second of a pressed look: the key does what
    // the click does, and its news is not held back. A grey or missing control does nothing.
    const int code = key->key();
    if (code == Qt::Key_L) {
        live_.say(lastNews());
    } else if (code == Qt::Key_T) {
        live_.say(tableNews());
    } else if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        form_.BtnOK->click();
    } else if (QPushButton *seat = form_.SeatButtons[static_cast<std::size_t>(code - Qt::Key_0)];
               seat != nullptr && seat->isVisible()) {
        seat->click();
    }
}

bool Narrator::eventFilter(QObject *watched, QEvent *event)
{
    // Qt gives the window's focus back just after it reports the window active.
    if (firstNewsWaiting_ && watched == &form_ && event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &Narrator::tellFirstNewsIfDue, Qt::QueuedConnection);
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isGameKey(key))
        return QObject::eventFilter(watched, event);
    // Taken here, from the control and from the shortcuts alike: the press comes on as a key to
    // the control, where it acts once; a held key's repeats go nowhere.
    key->accept();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        act(key);
    return true;
}
