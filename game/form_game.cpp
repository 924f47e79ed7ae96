// The main window's controls, their anchoring and scrolling, the wiring of clicks and keys, and
// what each step changed applied to the controls.
#include "form_game.h"

#include "first_activation.h"
#include "game_keys.h"
#include "game_log.h"
#include "help_action.h"
#include "narrator.h"
#include "quiet_controls.h"
#include "screen_fit.h"
#include "seat_tips.h"
#include "shortcut_button.h"
#include "text_to_qt.h"
#include "texts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

using game::toQString;

namespace {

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

void setTextIfNew(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

TFormGame::TFormGame(std::unique_ptr<game::Random> random, QWidget *parent)
    : QWidget(parent), random_(std::move(random)), table_(collector_, *random_), steps_(this)
{
    narrator_ = new Narrator(this);
    // Centred on the screen at its first showing, before the first game is dealt, and inside it.
    new ScreenFit(this, ScreenFit::Placement::Centred);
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

    BtnOK = new ShortcutButton(toQString(game::text::MainButtonAtCreation), client_);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(351, 391, MainSize.width(), MainSize.height());
    connect(BtnOK, &QPushButton::clicked, this, &TFormGame::BtnOKClick);
    // Its shortcut is Return, which a reader says with it.
    BtnOK->setShortcut(QKeySequence(Qt::Key_Return));

    EditHelp = new QLineEdit(client_);
    EditHelp->setObjectName(QStringLiteral("EditHelp"));
    EditHelp->setReadOnly(true);
    EditHelp->setFont(pixelFont(QStringLiteral("Arial"), 19));
    EditHelp->setGeometry(PromptLeft, 352, 289, PromptHeight);
    EditHelp->setAccessibleName(toQString(game::text::AccessiblePrompt));

    setTabOrder(ListGame, BtnOK);
    setTabOrder(BtnOK, EditHelp);

    seatTips_ = new SeatTips(this, [this](const QPushButton *button) {
        const auto seat = std::ranges::find(SeatButtons, button);
        if (seat == SeatButtons.end())
            return std::pair<const QLineEdit *, const QLineEdit *>{};
        const auto at = static_cast<std::size_t>(seat - SeatButtons.begin());
        return std::pair<const QLineEdit *, const QLineEdit *>{NameBoxes[at], VoteBoxes[at]};
    });

    auto *keys = new GameKeys(this);
    // A grey main button takes no press.
    connect(keys, &GameKeys::mainPressed, BtnOK, &QPushButton::click);
    connect(keys, &GameKeys::lastNewsAsked, narrator_, &Narrator::sayLastNews);
    connect(keys, &GameKeys::tableAsked, narrator_, &Narrator::sayTable);
    connect(new FirstActivation(this), &FirstActivation::reached, narrator_, &Narrator::windowFirstActive);
    // The help is made once the first game has been told, so that F1 only shows it; queued, so that
    // whatever its making tells a reader comes after that news.
    connect(narrator_, &Narrator::firstNewsTold, new HelpAction(this), &HelpAction::make, Qt::QueuedConnection);
    // The desktop's key for quitting, from whichever control has the focus; Ctrl+Q as the desktops
    // have it, also where the platform's scheme names no key for quitting.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quit << QKeySequence(Qt::CTRL | Qt::Key_Q);
    auto *quitting = new QAction(this);
    quitting->setShortcuts(quit);
    connect(quitting, &QAction::triggered, this, &QWidget::close);
    addAction(quitting);

    FormCreate();
}

TFormGame::~TFormGame()
{
    FormDestroy();
}

const LiveRegion &TFormGame::liveRegion() const
{
    return narrator_->liveRegion();
}

QString TFormGame::lastNews() const
{
    return narrator_->lastNews();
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
    // The seats' controls go now, as the table let them go, before the window's own.
    showAll(collector_.take());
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
    keepAnchoredInSight();
}

void TFormGame::keepAnchoredInSight()
{
    const QRegion anchored = QRegion(BtnOK->geometry()) + QRegion(EditHelp->geometry());
    for (std::size_t at = 0; at < SeatButtons.size(); ++at) {
        for (QWidget *control : {static_cast<QWidget *>(SeatButtons[at]), static_cast<QWidget *>(NameBoxes[at]),
                                 static_cast<QWidget *>(VoteBoxes[at])}) {
            if (control == nullptr)
                continue;
            const QRegion visible = QRegion(control->rect()) - anchored.translated(-control->pos());
            if (visible == QRegion(control->rect())) {
                if (!control->mask().isEmpty())
                    control->clearMask();
            } else {
                // An empty mask is none at all: a control wholly under the two keeps a mask that
                // shows none of it.
                control->setMask(visible.isEmpty() ? QRegion(-1, -1, 1, 1) : visible);
            }
        }
    }
}

bool TFormGame::eventFilter(QObject *watched, QEvent *event)
{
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
    // An error box opened here would come up before the window itself; show it just after.
    const QScopedValueRollback showing(showing_, true);
    FormShow();
}

template <typename Handler> void TFormGame::step(Handler &&handler, News news)
{
    steps_.run(std::forward<Handler>(handler),
               [this, news](const std::optional<QString> &error) { showStep(collector_.take(), news, error); });
}

void TFormGame::showStep(const StepChanges &changes, News news, const std::optional<QString> &error)
{
    if (news == News::Told && !error) {
        // A reader hears the focused control's own change, then the news, then nothing it has to
        // go through first: the other controls change after it, for when the reader gets there.
        StepChanges rest = changes;
        showFocused(rest);
        narrator_->tell(changes);
        const QuietControls quiet(QuietControls::Held::Texts, unfocusedBoxes());
        showAll(rest);
    } else {
        // The error box shows over all the step did, and its news follows the box.
        showAll(changes);
        if (error) {
            const bool first = news == News::AtFirstActivation;
            if (first)
                narrator_->holdFirstNews(true);
            steps_.report(*error, showing_, [this, first] {
                if (first)
                    narrator_->holdFirstNews(false);
            });
        }
        if (news == News::Told)
            narrator_->tell(changes);
        else if (news == News::AtFirstActivation)
            narrator_->tellAtFirstActivation(changes);
        else
            narrator_->keep(changes);
    }
    // After the news: the scroll bar's move is an event of its own, and would come before it.
    if (!changes.lines.empty())
        ListGame->scrollToNewest();
}

std::vector<const QObject *> TFormGame::unfocusedBoxes() const
{
    const QWidget *focus = QApplication::focusWidget();
    std::vector<const QObject *> boxes;
    for (const std::vector<QLineEdit *> *seats : {&VoteBoxes, &NameBoxes}) {
        for (const QLineEdit *box : *seats) {
            if (box != nullptr && box != focus)
                boxes.push_back(box);
        }
    }
    if (EditHelp != focus)
        boxes.push_back(EditHelp);
    return boxes;
}

void TFormGame::showFocused(StepChanges &changes)
{
    for (const std::string &line : std::exchange(changes.lines, {}))
        ListGame->insertLine(line);
    const QWidget *focus = QApplication::focusWidget();
    if (focus == nullptr)
        return;
    for (std::size_t at = 0; at < changes.seats.size(); ++at) {
        SeatChanges &seat = changes.seats[at];
        if (at >= SeatButtons.size() || SeatButtons[at] == nullptr)
            continue;
        const std::array<const QWidget *, 3> controls{SeatButtons[at], NameBoxes[at], VoteBoxes[at]};
        if (seat.gone && std::ranges::find(controls, focus) != controls.end()) {
            // The focus goes with its seat to the successor at once, and a reader follows it there
            // before the news, which it would cut off later.
            showAll(std::exchange(changes, StepChanges{}));
            return;
        }
        if (focus == SeatButtons[at]) {
            SeatChanges own;
            own.picture = std::exchange(seat.picture, {});
            own.description = std::exchange(seat.description, {});
            showSeat(at, own);
        } else if (focus == NameBoxes[at] && seat.name) {
            SeatChanges own;
            own.name = std::exchange(seat.name, {});
            showSeat(at, own);
        } else if (focus == VoteBoxes[at] && seat.vote) {
            SeatChanges own;
            own.vote = std::exchange(seat.vote, {});
            showSeat(at, own);
        }
    }
    // A main button that goes grey hands its focus on to the prompt, which shows its new text as
    // the reader gets there.
    if (focus == EditHelp || (focus == BtnOK && changes.enabled == false)) {
        if (const std::optional<QString> prompt = std::exchange(changes.prompt, {}))
            showPrompt(*prompt);
    }
    if (focus == BtnOK)
        showMain(changes);
}

void TFormGame::showAll(const StepChanges &changes)
{
    for (const std::string &line : changes.lines)
        ListGame->insertLine(line);
    // The seats that went, before their successors come; a control of theirs that had the focus
    // hands it to its successor, which stays where it was in the tab chain.
    std::optional<std::pair<std::size_t, std::size_t>> lostFocus;
    const QWidget *focus = QApplication::focusWidget();
    for (std::size_t at = 0; at < changes.seats.size(); ++at) {
        if (!changes.seats[at].gone || at >= SeatButtons.size())
            continue;
        const std::array<const QWidget *, 3> controls{SeatButtons[at], NameBoxes[at], VoteBoxes[at]};
        if (const auto place = std::ranges::find(controls, focus); focus != nullptr && place != controls.end())
            lostFocus = std::make_pair(at, static_cast<std::size_t>(place - controls.begin()));
        removeSeat(at);
    }
    bool made = false;
    for (std::size_t at = 0; at < changes.seats.size(); ++at) {
        const SeatChanges &seat = changes.seats[at];
        made = made || seat.made;
        if (seat.made)
            makeSeat(at, seat.name.value_or(QString()));
        if (lostFocus && lostFocus->first == at && seat.made) {
            const std::array<QWidget *, 3> controls{SeatButtons[at], NameBoxes[at], VoteBoxes[at]};
            controls.at(lostFocus->second)->setFocus(Qt::OtherFocusReason);
        }
        showSeat(at, seat);
    }
    if (made)
        keepAnchoredInSight();
    if (changes.prompt)
        showPrompt(*changes.prompt);
    showMain(changes);
}

void TFormGame::showSeat(std::size_t at, const SeatChanges &changes)
{
    if (at >= SeatButtons.size() || SeatButtons[at] == nullptr)
        return;
    if (changes.name && NameBoxes[at]->text() != *changes.name) {
        NameBoxes[at]->setText(*changes.name);
        SeatButtons[at]->setAccessibleName(*changes.name);
        NameBoxes[at]->setAccessibleName(toQString(game::text::AccessibleNameOf) + *changes.name);
        VoteBoxes[at]->setAccessibleName(toQString(game::text::AccessibleVoteOf) + *changes.name);
    }
    if (changes.vote)
        setTextIfNew(VoteBoxes[at], *changes.vote);
    if (changes.picture)
        SeatButtons[at]->setIcon(QIcon(QPixmap::fromImage(*changes.picture)));
    if (changes.description && SeatButtons[at]->accessibleDescription() != *changes.description)
        SeatButtons[at]->setAccessibleDescription(*changes.description);
}

void TFormGame::showPrompt(const QString &prompt)
{
    setTextIfNew(EditHelp, prompt);
}

void TFormGame::showMain(const StepChanges &changes)
{
    if (changes.caption && BtnOK->text() != *changes.caption) {
        // A button's new text brings the shortcut of its mnemonic, here none, in place of Return.
        BtnOK->setText(*changes.caption);
        BtnOK->setShortcut(QKeySequence(Qt::Key_Return));
    }
    if (changes.enabled && BtnOK->isEnabled() != *changes.enabled) {
        // A button that goes grey hands its focus on, as Qt would, to the prompt; but as a plain
        // move, not a step of the tab chain, which would select the prompt's text for a reader.
        if (!*changes.enabled && BtnOK->hasFocus())
            EditHelp->setFocus(Qt::OtherFocusReason);
        BtnOK->setEnabled(*changes.enabled);
    }
    if (changes.mainShown)
        BtnOK->show();
}

void TFormGame::removeSeat(std::size_t at)
{
    // Deleting a child takes it out of the window first, button first as it was made.
    delete std::exchange(SeatButtons[at], nullptr);
    delete std::exchange(NameBoxes[at], nullptr);
    delete std::exchange(VoteBoxes[at], nullptr);
}

void TFormGame::makeSeat(std::size_t at, const QString &name)
{
    if (SeatButtons.size() <= at) {
        SeatButtons.resize(at + 1, nullptr);
        NameBoxes.resize(at + 1, nullptr);
        VoteBoxes.resize(at + 1, nullptr);
    }
    const int seat = static_cast<int>(at);
    auto *button = new ShortcutButton(client_);
    button->setGeometry(game::seatButtonGeometry(seat));
    button->setProperty("tag", seat);
    button->setIconSize(PictureBox);
    connect(button, &QPushButton::clicked, this, [this, button] { buttononclick(button); });
    seatTips_->watch(button);
    // The seat's number is its key, which a reader says with the button.
    if (seat < 10)
        button->setShortcut(QKeySequence(static_cast<Qt::Key>(Qt::Key_0 + seat)));

    // Made with its name, so that a reader learns it with the box.
    auto *nameBox = new QLineEdit(name, client_);
    nameBox->setReadOnly(true);
    nameBox->setGeometry(game::nameBoxGeometry(seat));
    nameBox->setProperty("tag", seat);
    nameBox->setPalette(namePalette_);

    auto *vote = new QLineEdit(client_);
    vote->setReadOnly(true);
    vote->setGeometry(game::voteBoxGeometry(seat));
    vote->setProperty("tag", seat);

    // New widgets join the end of the tab chain, which is already the order wanted: the fixed
    // controls, then seat by seat its button, name box and vote box.
    SeatButtons[at] = button;
    NameBoxes[at] = nameBox;
    VoteBoxes[at] = vote;
    {
        // A reader learns the new controls as they join the window, names and states and all.
        const QuietControls quiet(QuietControls::Held::NamesAndShowing, {button, nameBox, vote});
        if (!name.isEmpty()) {
            button->setAccessibleName(name);
            nameBox->setAccessibleName(toQString(game::text::AccessibleNameOf) + name);
            vote->setAccessibleName(toQString(game::text::AccessibleVoteOf) + name);
        }
        button->show();
        nameBox->show();
        vote->show();
    }
    const QRect grid = button->geometry() | nameBox->geometry() | vote->geometry();
    client_->setMinimumSize(client_->minimumSize().expandedTo(QSize(grid.right() + 1, grid.bottom() + 1)));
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
