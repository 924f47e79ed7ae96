// The main window's layout, anchoring, scrolling and error box, and its side of the view.
#include "form_game.h"

#include "accessibility.h"
#include "pictures.h"
#include "quiet_controls.h"
#include "seat_grid.h"
#include "text_to_qt.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <utility>

using game::toQString;

namespace {

// What a screen reader says of a seat's picture: the role when one is shown, or that it is out.
QString describePicture(std::string_view file)
{
    const QString name = toQString(file);
    if (name.compare(toQString(game::text::PictureEliminated), Qt::CaseInsensitive) == 0)
        return toQString(game::text::AccessibleEliminated);
    for (std::size_t role = 0; role < game::text::RolePictures.size(); ++role) {
        if (name.compare(toQString(game::text::RolePictures[role]), Qt::CaseInsensitive) == 0)
            return toQString(game::text::RoleNames[role]);
    }
    return {};
}

QFont pixelFont(const QString &family, int pixels)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

// Distances the anchored controls keep to the client area's right and bottom edges.
constexpr int MainRightGap = 8;
constexpr int MainBottomGap = 4;
constexpr QSize MainSize{129, 33};
constexpr int PromptLeft = 192;
constexpr int PromptRightGap = 7;
constexpr int PromptBottomGap = 46;
constexpr int PromptHeight = 30;

constexpr QSize PictureBox{32, 32};

template <typename T> void putPending(std::vector<std::optional<T>> &pending, std::size_t at, T value)
{
    if (pending.size() <= at)
        pending.resize(at + 1);
    pending[at] = std::move(value);
}

void setTextIfNew(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

TFormGame::TFormGame(std::unique_ptr<game::Random> random, QWidget *parent)
    : QWidget(parent), random_(std::move(random)), table_(*this, *random_)
{
    game::installAccessibleFactories();
    narrator_ = new Narrator(this);
    keys_ = new GameKeys(this);
    setObjectName(QStringLiteral("FormGame"));
    setWindowTitle(toQString(game::text::Caption));
    setGeometry(192, 114, ClientSize.width(), ClientSize.height());
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    // The client area scrolls once the window is smaller than the log and the seat grid; the
    // anchored controls follow the visible area's edges, so they do not count toward it.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setFocusPolicy(Qt::NoFocus); // the controls, not the area, take the focus
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setMinimumSize(LogWidth, 1); // each seat widens it as it is made
    scroller_->setWidget(client_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    // The client height is the viewport's: it shrinks when a scroll bar appears, which may not
    // resize the client area (already at its minimum), so both are watched.
    scroller_->viewport()->installEventFilter(this);
    client_->installEventFilter(this);

    // The name boxes stand on the window's own colour.
    namePalette_ = palette();
    namePalette_.setBrush(QPalette::Base, namePalette_.brush(QPalette::Window));

    ListGame = new GameLog(client_);
    ListGame->setObjectName(QStringLiteral("ListGame"));
    ListGame->setFont(pixelFont(QStringLiteral("Arial"), 13));
    ListGame->setGeometry(0, 0, LogWidth, 33);
    ListGame->setAccessibleName(toQString(game::text::AccessibleLog));

    BtnOK = new QPushButton(toQString(game::text::MainButtonAtCreation), client_);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(351, 391, MainSize.width(), MainSize.height());
    connect(BtnOK, &QPushButton::clicked, this, &TFormGame::BtnOKClick);
    // Its shortcut is Return, which a reader says with it; the narrator's keys press it, the
    // keypad's Enter too.
    BtnOK->setShortcut(QKeySequence(Qt::Key_Return));

    EditHelp = new QLineEdit(client_);
    EditHelp->setObjectName(QStringLiteral("EditHelp"));
    EditHelp->setReadOnly(true);
    EditHelp->setFont(pixelFont(QStringLiteral("Arial"), 19));
    EditHelp->setGeometry(PromptLeft, 352, 289, PromptHeight);
    EditHelp->setAccessibleName(toQString(game::text::AccessiblePrompt));

    setTabOrder(ListGame, BtnOK);
    setTabOrder(BtnOK, EditHelp);

    // A key does what the click does, at once, without a button's tenth of a second of a pressed
    // look, so that its news is not held back. A grey or missing control does nothing.
    connect(keys_, &GameKeys::mainPressed, BtnOK, &QPushButton::click);
    connect(keys_, &GameKeys::seatPressed, this, [this](int seat) {
        QPushButton *button = SeatButtons.at(static_cast<std::size_t>(seat));
        if (button != nullptr && button->isVisible())
            button->click();
    });
    connect(keys_, &GameKeys::lastNewsAsked, narrator_, &Narrator::sayLastNews);
    connect(keys_, &GameKeys::tableAsked, narrator_, &Narrator::sayTable);
    // The help is made once the first game has been told, so that F1 only shows it; queued, so that
    // whatever its making tells a reader comes after that news.
    connect(narrator_, &Narrator::firstNewsTold, this, &TFormGame::makeHelp, Qt::QueuedConnection);
    // The desktop's own keys for the help and for quitting, from whichever control has the focus.
    auto *help = new QAction(this);
    help->setShortcut(QKeySequence::HelpContents);
    connect(help, &QAction::triggered, this, &TFormGame::showHelp);
    addAction(help);
    // Ctrl+Q as the desktops have it, also where the platform's scheme names no key for quitting.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quit << QKeySequence(Qt::CTRL | Qt::Key_Q);
    auto *quitting = new QAction(this);
    quitting->setShortcuts(quit);
    connect(quitting, &QAction::triggered, this, &QWidget::close);
    addAction(quitting);

    errorBox_ = [](QWidget *owner, const QString &title, const QString &message) {
        QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, owner);
        // The message names a file's path, which a player may want to copy.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.exec();
    };
    FormCreate();
}

TFormGame::~TFormGame()
{
    FormDestroy();
}

void TFormGame::FormCreate()
{
    table_.FormCreate();
}

void TFormGame::FormShow()
{
    table_.SeatCount = 0;
    step([this] { table_.init(9); }, News::AtFirstActivation);
}

void TFormGame::FormDestroy()
{
    table_.FormDestroy();
}

void TFormGame::FormResize()
{
    if (ListGame == nullptr)
        return; // resized while the window is still being built
    const int clientHeight = scroller_->viewport()->height();
    const QSize area = client_->size();
    ListGame->setGeometry(0, 0, LogWidth, std::max(0, clientHeight - 1));
    BtnOK->move(area.width() - MainRightGap - MainSize.width(), area.height() - MainBottomGap - MainSize.height());
    EditHelp->setGeometry(PromptLeft, area.height() - PromptBottomGap - PromptHeight,
                          std::max(0, area.width() - PromptRightGap - PromptLeft), PromptHeight);
}

bool TFormGame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        // A window manager frames the window before it first shows it, and places that frame as
        // the window asked; the fit is made again for the frame it gave, once.
        watched->removeEventFilter(this);
        if (fittedFrame_ != frameMargins())
            fitToScreen(false);
    }
    if (event->type() == QEvent::Resize && (watched == client_ || watched == scroller_->viewport()))
        FormResize();
    return QWidget::eventFilter(watched, event);
}

void TFormGame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    fitToScreen(true);
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    // An error box opened here would come up before the window itself; show it just after.
    const QScopedValueRollback showing(showing_, true);
    FormShow();
}

QMargins TFormGame::frameMargins() const
{
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void TFormGame::fitToScreen(bool centre)
{
    const QScreen *desktop = screen();
    if (desktop == nullptr)
        return;
    const QRect area = desktop->availableGeometry();
    const QMargins margins = frameMargins();
    fittedFrame_ = margins;
    // Larger than the screen, the window shrinks to it; its scroll bars reach the rest.
    const QSize room = area.size().shrunkBy(margins).expandedTo(minimumSize());
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    // A Wayland client cannot place itself: there the compositor does.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QRect frame = frameGeometry();
    if (centre)
        frame.moveCenter(area.center());
    // Inside the area, and where it cannot be, its top left corner and so its title bar on it.
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    if (frame.topLeft() != frameGeometry().topLeft())
        move(frame.topLeft());
}

template <typename Handler> void TFormGame::step(Handler &&handler, News news)
{
    if (stepping_)
        return;
    const QScopedValueRollback stepping(stepping_, true);
    std::optional<QString> error;
    {
        // The error box shows over all the step did so far, and the news goes out after the box,
        // which would cut it off. Without a box, what the focused control shows goes out before the
        // news, the rest after it, so that a reader has nothing else to go through first.
        const auto shown = qScopeGuard(
            [this, &error, news] { applyPending(news == News::Told && !error ? Apply::BeforeNews : Apply::All); });
        try {
            handler();
        } catch (const game::PictureError &failure) {
            error = failure.message();
        }
    }
    if (error)
        reportError(*error);
    const StepShown shown = std::exchange(stepShown_, StepShown{});
    if (news == News::Told)
        narrator_->tell(shown);
    else if (news == News::AtFirstActivation)
        narrator_->tellAtFirstActivation(shown);
    else
        narrator_->keep(shown);
    applyPending(Apply::All);
    // After the news: the scroll bar's move is an event of its own, and would come before it.
    if (!shown.lines.isEmpty())
        ListGame->scrollToNewest();
}

void TFormGame::changed()
{
    if (!stepping_) {
        applyPending(Apply::All);
        passOnUnstepped();
    }
}

void TFormGame::passOnUnstepped()
{
    narrator_->keep(std::exchange(stepShown_, StepShown{}));
}

void TFormGame::applyPending(Apply apply)
{
    // A seat control that had the focus is gone: its successor takes it at once, and a reader's
    // focus moves there before the news, which it would cut off later.
    if (apply == Apply::BeforeNews && !lostFocus_) {
        applyBeforeNews();
        return;
    }
    Pending pending = std::exchange(pending_, Pending{});
    // The seats gone in the step, kept past its news, go before their successors come.
    for (QWidget *control : std::exchange(doomed_, {}))
        delete control;
    for (const std::int32_t seat : pending.newSeats) {
        const auto at = static_cast<std::size_t>(seat);
        std::optional<QString> name = at < pending.names.size() ? std::exchange(pending.names[at], {}) : std::nullopt;
        buildSeat(seat, name.value_or(QString()));
        if (const std::optional<QIcon> icon
            = at < pending.icons.size() ? std::exchange(pending.icons[at], {}) : std::nullopt)
            SeatButtons[at]->setIcon(*icon);
    }
    for (std::size_t i = 0; i < pending.icons.size(); ++i) {
        const std::optional<QIcon> &icon = pending.icons[i];
        if (icon && i < SeatButtons.size() && SeatButtons[i] != nullptr)
            SeatButtons[i]->setIcon(*icon);
    }
    for (std::size_t i = 0; i < pending.names.size(); ++i) {
        const std::optional<QString> &name = pending.names[i];
        if (name && i < NameBoxes.size() && NameBoxes[i] != nullptr)
            nameSeat(i, *name);
    }
    for (std::size_t i = 0; i < pending.votes.size(); ++i) {
        if (const std::optional<QString> &vote = pending.votes[i])
            showVote(i, *vote);
    }
    for (std::size_t i = 0; i < pending.descriptions.size(); ++i) {
        if (const std::optional<QString> &description = pending.descriptions[i])
            describeSeat(i, *description);
    }
    if (pending.prompt)
        showPrompt(*pending.prompt);
    if (pending.caption)
        showCaption(*pending.caption);
    if (pending.enabled)
        enableMain(*pending.enabled);
}

void TFormGame::applyBeforeNews()
{
    const QWidget *focus = QApplication::focusWidget();
    // The texts of the boxes that do not have the focus change without an event: a reader asks for
    // them when it gets there. A new seat's box is made after the news, its text with it.
    std::vector<const QObject *> quiet;
    for (std::size_t i = 0; i < pending_.votes.size() && i < VoteBoxes.size(); ++i) {
        if (pending_.votes[i] && VoteBoxes[i] != nullptr && VoteBoxes[i] != focus)
            quiet.push_back(VoteBoxes[i]);
    }
    if (EditHelp != focus)
        quiet.push_back(EditHelp);
    {
        const QuietControls held(QuietControls::Held::Texts, std::move(quiet));
        for (std::size_t i = 0; i < pending_.votes.size() && i < VoteBoxes.size(); ++i) {
            if (VoteBoxes[i] == nullptr)
                continue;
            if (const std::optional<QString> vote = std::exchange(pending_.votes[i], {}))
                showVote(i, *vote);
        }
        if (const std::optional<QString> prompt = std::exchange(pending_.prompt, {}))
            showPrompt(*prompt);
    }
    // The focused control tells its own change first; the main button hands its focus on as it
    // goes grey.
    if (BtnOK->hasFocus()) {
        if (const std::optional<QString> caption = std::exchange(pending_.caption, {}))
            showCaption(*caption);
        if (const std::optional<bool> enabled = std::exchange(pending_.enabled, {}))
            enableMain(*enabled);
    }
    for (std::size_t i = 0; i < SeatButtons.size(); ++i) {
        if (SeatButtons[i] == nullptr || SeatButtons[i] != focus)
            continue;
        if (i < pending_.icons.size()) {
            if (const std::optional<QIcon> icon = std::exchange(pending_.icons[i], {}))
                SeatButtons[i]->setIcon(*icon);
        }
        if (i < pending_.descriptions.size()) {
            if (const std::optional<QString> description = std::exchange(pending_.descriptions[i], {}))
                describeSeat(i, *description);
        }
    }
}

void TFormGame::showVote(std::size_t seat, const QString &vote)
{
    if (seat >= VoteBoxes.size() || VoteBoxes[seat] == nullptr)
        return;
    setTextIfNew(VoteBoxes[seat], vote);
    narrator_->seatVoted(seat, vote);
}

void TFormGame::describeSeat(std::size_t seat, const QString &description)
{
    QPushButton *button = seat < SeatButtons.size() ? SeatButtons[seat] : nullptr;
    if (button == nullptr)
        return;
    if (button->accessibleDescription() != description)
        button->setAccessibleDescription(description);
    narrator_->seatDescribed(seat, description);
}

void TFormGame::showPrompt(const QString &prompt)
{
    setTextIfNew(EditHelp, prompt);
    stepShown_.prompt = prompt;
}

void TFormGame::showCaption(const QString &caption)
{
    if (BtnOK->text() == caption)
        return;
    // A button's new text brings the shortcut of its mnemonic, here none, in place of Return.
    BtnOK->setText(caption);
    BtnOK->setShortcut(QKeySequence(Qt::Key_Return));
}

void TFormGame::enableMain(bool enabled)
{
    if (BtnOK->isEnabled() == enabled)
        return;
    // A button that goes grey hands its focus on, as Qt would, to the prompt; but as a plain move,
    // not a step of the tab chain, which would select the prompt's text for a reader.
    if (!enabled && BtnOK->hasFocus())
        EditHelp->setFocus(Qt::OtherFocusReason);
    BtnOK->setEnabled(enabled);
}

void TFormGame::showHelp()
{
    // One help window at a time; it is modal, so the game takes no key and no click meanwhile, and
    // it has no loop of its own to run the table from.
    if (help_ != nullptr && help_->isVisible()) {
        help_->raise();
        help_->activateWindow();
        return;
    }
    if (help_ == nullptr)
        makeHelp();
    else
        help_->rewind();
    help_->show();
}

void TFormGame::makeHelp()
{
    if (help_ != nullptr)
        return;
    help_ = new HelpWindow(this);
    // Closed, it hands the keyboard back to the window, whose control that had the focus has it
    // again; a window manager would, but not every desktop has one.
    connect(help_, &QDialog::finished, this, [this] { activateWindow(); });
}

void TFormGame::reportError(const QString &message)
{
    const QString title = toQString(game::text::ApplicationTitle);
    if (showing_) {
        // The first game's news follows the box, as a press's news does.
        narrator_->holdFirstNews(true);
        QTimer::singleShot(0, this, [this, title, message] {
            errorBox_(this, title, message);
            narrator_->holdFirstNews(false);
        });
        return;
    }
    errorBox_(this, title, message);
}

void TFormGame::init(quint8 n)
{
    step([this, n] { table_.init(n); }, News::Untold);
}

void TFormGame::BtnOKClick()
{
    step([this] { table_.BtnOKClick(); }, News::Told);
}

void TFormGame::buttononclick(QObject *sender)
{
    const QVariant tag = sender != nullptr ? sender->property("tag") : QVariant();
    if (!tag.isValid())
        return;
    const int seat = tag.toInt();
    step([this, seat] { table_.buttononclick(seat); }, News::Told);
}

void TFormGame::insertLogLine(std::string_view line)
{
    ListGame->insertLine(line);
    stepShown_.lines << toQString(line);
    if (!stepping_)
        passOnUnstepped();
}

void TFormGame::setPrompt(std::string_view text)
{
    pending_.prompt = toQString(text);
    changed();
}

void TFormGame::setMainCaption(std::string_view caption)
{
    pending_.caption = toQString(caption);
    changed();
}

void TFormGame::setMainEnabled(bool enabled)
{
    pending_.enabled = enabled;
    changed();
}

void TFormGame::showMainButton()
{
    BtnOK->show();
}

void TFormGame::createSeat(std::int32_t seat)
{
    const auto at = static_cast<std::size_t>(seat);
    if (SeatButtons.size() <= at) {
        SeatButtons.resize(at + 1, nullptr);
        NameBoxes.resize(at + 1, nullptr);
        VoteBoxes.resize(at + 1, nullptr);
        keys_->setSeats(static_cast<int>(SeatButtons.size()));
    }
    // Made at the step's end with its name: made now, it would be named twice over, and a reader
    // sent every step, for controls it has never seen.
    pending_.newSeats.push_back(seat);
    changed();
}

void TFormGame::buildSeat(std::int32_t seat, const QString &seatName)
{
    const auto at = static_cast<std::size_t>(seat);
    auto *button = new QPushButton(client_);
    button->setGeometry(game::seatButtonGeometry(seat));
    button->setProperty("tag", seat);
    button->setIconSize(PictureBox);
    connect(button, &QPushButton::clicked, this, [this, button] { buttononclick(button); });
    // The seat's number is its key, which a reader says with the button.
    if (seat < 10)
        button->setShortcut(QKeySequence(static_cast<Qt::Key>(Qt::Key_0 + seat)));

    auto *name = new QLineEdit(seatName, client_);
    name->setReadOnly(true);
    name->setGeometry(game::nameBoxGeometry(seat));
    name->setProperty("tag", seat);
    name->setPalette(namePalette_);

    auto *vote = new QLineEdit(client_);
    vote->setReadOnly(true);
    vote->setGeometry(game::voteBoxGeometry(seat));
    vote->setProperty("tag", seat);

    // New widgets join the end of the tab chain, which is already the order wanted: the fixed
    // controls, then seat by seat its button, name box and vote box.
    SeatButtons[at] = button;
    NameBoxes[at] = name;
    VoteBoxes[at] = vote;
    narrator_->seatMade(at);
    {
        // A reader learns the new controls as they join the window, names and states and all.
        const QuietControls quiet(QuietControls::Held::NamesAndShowing, {button, name, vote});
        if (!seatName.isEmpty())
            nameSeat(at, seatName);
        button->show();
        name->show();
        vote->show();
    }
    if (lostFocus_ && lostFocus_->first == seat) {
        const std::array<QWidget *, 3> controls{button, name, vote};
        controls.at(static_cast<std::size_t>(lostFocus_->second))->setFocus(Qt::OtherFocusReason);
        lostFocus_.reset();
    }
    const QRect grid = button->geometry() | name->geometry() | vote->geometry();
    client_->setMinimumSize(client_->minimumSize().expandedTo(QSize(grid.right() + 1, grid.bottom() + 1)));
}

void TFormGame::nameSeat(std::size_t at, const QString &text)
{
    setTextIfNew(NameBoxes[at], text);
    narrator_->seatNamed(at, text);
    SeatButtons[at]->setAccessibleName(text);
    NameBoxes[at]->setAccessibleName(toQString(game::text::AccessibleNameOf) + text);
    VoteBoxes[at]->setAccessibleName(toQString(game::text::AccessibleVoteOf) + text);
}

void TFormGame::destroySeat(std::int32_t seat)
{
    const auto at = static_cast<std::size_t>(seat);
    if (at >= SeatButtons.size())
        return;
    std::erase(pending_.newSeats, seat);
    for (auto *texts : {&pending_.votes, &pending_.descriptions, &pending_.names}) {
        if (at < texts->size())
            (*texts)[at].reset();
    }
    if (at < pending_.icons.size())
        pending_.icons[at].reset();
    const std::array<QWidget *, 3> controls{SeatButtons[at], NameBoxes[at], VoteBoxes[at]};
    for (int place = 0; place < 3; ++place) {
        if (controls.at(static_cast<std::size_t>(place)) != nullptr
            && controls.at(static_cast<std::size_t>(place))->hasFocus())
            lostFocus_ = std::make_pair(seat, place);
    }
    // Deleting a child takes it out of the window first, button first as it was made. In a step,
    // the seat goes after the news, unless one of its controls has the focus, which a reader
    // follows at once.
    for (QWidget *control : controls) {
        if (stepping_ && !lostFocus_)
            doomed_.push_back(control);
        else
            delete control;
    }
    narrator_->seatGone(at);
    SeatButtons[at] = nullptr;
    NameBoxes[at] = nullptr;
    VoteBoxes[at] = nullptr;
}

void TFormGame::setSeatName(std::int32_t seat, std::string_view name)
{
    putPending(pending_.names, static_cast<std::size_t>(seat), toQString(name));
    changed();
}

void TFormGame::setSeatVote(std::int32_t seat, std::string_view text)
{
    putPending(pending_.votes, static_cast<std::size_t>(seat), toQString(text));
    changed();
}

void TFormGame::setSeatPicture(std::int32_t seat, std::string_view file)
{
    // Loaded now, where the rules ask for it, so that a failed load ends the step here; shown with
    // the rest.
    const QImage picture = game::loadPicture(toQString(file));
    const auto at = static_cast<std::size_t>(seat);
    putPending(pending_.icons, at, QIcon(QPixmap::fromImage(picture)));
    putPending(pending_.descriptions, at, describePicture(file));
    changed();
}
