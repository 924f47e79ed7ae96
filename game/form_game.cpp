// The main window's layout, anchoring, scrolling and error box, and its side of the view.
#include "form_game.h"

#include "app_wide.h"
#include "pictures.h"
#include "texts.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

constexpr int SeatColumns = 3;
constexpr int SeatPitch = 100;
constexpr int BoxWidth = 80;
constexpr int BoxHeight = 21;
constexpr QSize PictureBox{32, 32};

} // namespace

TFormGame::TFormGame(std::unique_ptr<game::Random> random, QWidget *parent)
    : QWidget(parent), random_(std::move(random)), table_(*this, *random_)
{
    setObjectName(QStringLiteral("FormGame"));
    setWindowTitle(toQString(game::text::Caption));
    setGeometry(192, 114, ClientSize.width(), ClientSize.height());
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    // The controls stand on a canvas that fills the window. Only when the window becomes smaller
    // than the log and the grid does the canvas move into a scroll area (see placeCanvas): most
    // windows never need one, and it is a fifth of the cost of a new window.
    canvas_ = new FaceCanvas(this);
    canvas_->setAutoFillBackground(true);
    canvas_->setBackgroundRole(QPalette::Window);
    canvas_->installEventFilter(this);

    ListGame = new GameLog(canvas_);
    ListGame->setObjectName(QStringLiteral("ListGame"));
    ListGame->setFont(pixelFont(QStringLiteral("Arial"), 13));
    ListGame->setGeometry(0, 0, LogWidth, 33);
    ListGame->setAccessibleName(toQString(game::text::AccessibleLog));

    BtnOK = new CachedButton(toQString(game::text::MainButtonAtCreation), canvas_);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(351, 391, MainSize.width(), MainSize.height());
    connect(BtnOK, &QPushButton::clicked, this, &TFormGame::BtnOKClick);

    EditHelp = new TextBox(canvas_, QPalette::Base);
    EditHelp->setObjectName(QStringLiteral("EditHelp"));
    EditHelp->setFont(pixelFont(QStringLiteral("Arial"), 19));
    EditHelp->setGeometry(PromptLeft, 352, 289, PromptHeight);
    EditHelp->setAccessibleName(toQString(game::text::AccessiblePrompt));

    sheet_ = new QWidget(canvas_);
    sheet_->hide();

    setTabOrder(ListGame, BtnOK);
    setTabOrder(BtnOK, EditHelp);

    errorBox_ = [](QWidget *owner, const QString &title, const QString &message) {
        QMessageBox::critical(owner, title, message);
    };
    // The scroll range covers the log's width and the seat grid (each seat widens it as it is
    // made); the anchored controls follow the edges, so they do not count toward it.
    canvas_->setMinimumSize(LogWidth, 1);
    placeCanvas();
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
    init(9);
}

void TFormGame::FormDestroy()
{
    table_.FormDestroy();
}

void TFormGame::FormResize()
{
    if (ListGame == nullptr)
        return; // the canvas is resized while the window is still being built
    const int clientHeight = scroller_ != nullptr ? scroller_->viewport()->height() : height();
    const QSize area = canvas_->size();
    ListGame->setGeometry(0, 0, LogWidth, std::max(0, clientHeight - 1));
    BtnOK->move(area.width() - MainRightGap - MainSize.width(), area.height() - MainBottomGap - MainSize.height());
    EditHelp->setGeometry(PromptLeft, area.height() - PromptBottomGap - PromptHeight,
                          std::max(0, area.width() - PromptRightGap - PromptLeft), PromptHeight);
}

bool TFormGame::eventFilter(QObject *watched, QEvent *event)
{
    const bool client = watched == canvas_ || (scroller_ != nullptr && watched == scroller_->viewport());
    if (client && event->type() == QEvent::Resize)
        FormResize();
    return QWidget::eventFilter(watched, event);
}

void TFormGame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCanvas();
}

void TFormGame::placeCanvas()
{
    if (canvas_ == nullptr)
        return; // resized while being built
    if (scroller_ == nullptr) {
        const QSize least = canvas_->minimumSize();
        if (width() >= least.width() && height() >= least.height()) {
            canvas_->setGeometry(rect());
            return;
        }
        makeScroller();
    }
    scroller_->setGeometry(rect());
}

void TFormGame::makeScroller()
{
    // Moving the canvas takes the keyboard focus from the control that has it; it is given back.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (!canvas_->isAncestorOf(focused))
        focused = nullptr;
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setWidgetResizable(true);
    scroller_->setFocusPolicy(Qt::NoFocus);
    // The touch pan gesture a scroll area grabs would be offered every event of every seat
    // control (see GameLog); the window scrolls by its bars and the wheel.
    scroller_->viewport()->ungrabGesture(Qt::PanGesture);
    // The client height is the viewport's: it shrinks when a scroll bar appears, which may not
    // resize the canvas (already at its minimum), so both are watched.
    scroller_->viewport()->installEventFilter(this);
    scroller_->setWidget(canvas_);
    scroller_->setGeometry(rect());
    scroller_->show();
    if (focused)
        focused->setFocus();
}

void TFormGame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    if (const QScreen *desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
    // An error box opened here would come up before the window itself; show it just after.
    deferErrors_ = true;
    FormShow();
    deferErrors_ = false;
}

template <typename Handler> void TFormGame::handle(Handler &&handler)
{
    try {
        handler();
    } catch (const game::PictureError &error) {
        reportError(error.message());
    }
}

void TFormGame::reportError(const QString &message)
{
    const QString title = toQString(game::text::ApplicationTitle);
    if (deferErrors_) {
        QTimer::singleShot(0, this, [this, title, message] { errorBox_(this, title, message); });
        return;
    }
    errorBox_(this, title, message);
}

void TFormGame::init(quint8 n)
{
    handle([this, n] { table_.init(n); });
}

void TFormGame::BtnOKClick()
{
    handle([this] { table_.BtnOKClick(); });
}

void TFormGame::buttononclick(QObject *sender)
{
    // A seat button knows its seat; any other sender is asked for its "tag" by name, which
    // searches the long list of a widget's properties.
    int seat = 0;
    if (const auto *button = qobject_cast<const SeatButton *>(sender)) {
        seat = button->tag();
    } else {
        const QVariant tag = sender != nullptr ? sender->property("tag") : QVariant();
        if (!tag.isValid())
            return;
        seat = tag.toInt();
    }
    handle([this, seat] { table_.buttononclick(seat); });
}

void TFormGame::insertLogLine(std::string_view line)
{
    ListGame->insertLine(line);
}

void TFormGame::setPrompt(std::string_view text)
{
    EditHelp->setText(toQString(text));
}

void TFormGame::setMainCaption(std::string_view caption)
{
    BtnOK->setText(toQString(caption));
}

void TFormGame::setMainEnabled(bool enabled)
{
    BtnOK->setEnabled(enabled);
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
    }
    const int left = ListGame->width() + SeatPitch * (seat % SeatColumns);
    const int top = SeatPitch * (seat / SeatColumns);

    auto *button = new SeatButton(canvas_);
    button->setGeometry(left + 40, top + 20, 40, 40);
    button->setTag(seat);
    button->setIconSize(PictureBox);
    connect(button, &QPushButton::clicked, this, [this, button] { buttononclick(button); });

    auto *name = new SeatBox(canvas_, QPalette::Window); // the window's own colour
    name->setGeometry(left + 20, top + 65, BoxWidth, BoxHeight);
    name->setTag(seat);

    auto *vote = new SeatBox(canvas_, QPalette::Base);
    vote->setGeometry(left + 20, top + 90, BoxWidth, BoxHeight);
    vote->setTag(seat);

    // New widgets join the end of the tab chain, which is already the order wanted: the fixed
    // controls, then seat by seat its button, name box and vote box.
    SeatButtons[at] = button;
    NameBoxes[at] = name;
    VoteBoxes[at] = vote;
    canvas_->adopt(button, *button);
    canvas_->adopt(name, *name);
    canvas_->adopt(vote, *vote);
    button->show();
    name->show();
    vote->show();
    const QRect grid = button->geometry() | name->geometry() | vote->geometry();
    canvas_->setMinimumSize(canvas_->minimumSize().expandedTo(QSize(grid.right() + 1, grid.bottom() + 1)));
    placeCanvas(); // a grid larger than the window needs the scroll bars
}

void TFormGame::destroySeat(std::int32_t seat)
{
    const auto at = static_cast<std::size_t>(seat);
    if (at >= SeatButtons.size())
        return;
    if (seat == 0 && canvas_->isVisible() && windowHandle() != nullptr && windowHandle()->isExposed()) {
        // A new grid is about to replace every seat control at once. Marked dirty one by one,
        // each control that goes or comes costs the repaint manager work in proportion to its
        // siblings; the whole canvas marked first is one rectangle that holds them all. A window
        // not yet on the screen will be painted whole anyway.
        sheet_->setGeometry(canvas_->rect());
        sheet_->show();
        sheet_->hide();
    }
    // Deleting a child takes it out of the window first (button first, as it was made). Calling
    // setParent(nullptr) before would turn each into a top-level window on its way out: dear, at
    // 27 controls a game.
    delete SeatButtons[at];
    delete NameBoxes[at];
    delete VoteBoxes[at];
    SeatButtons[at] = nullptr;
    NameBoxes[at] = nullptr;
    VoteBoxes[at] = nullptr;
}

void TFormGame::setSeatName(std::int32_t seat, std::string_view name)
{
    const auto at = static_cast<std::size_t>(seat);
    const QString text = toQString(name);
    NameBoxes[at]->setText(text);
    SeatButtons[at]->setAccessibleName(text);
    NameBoxes[at]->setAccessibleName(toQString(game::text::AccessibleNameOf) + text);
    VoteBoxes[at]->setAccessibleName(toQString(game::text::AccessibleVoteOf) + text);
}

void TFormGame::setSeatVote(std::int32_t seat, std::string_view text)
{
    VoteBoxes[static_cast<std::size_t>(seat)]->setText(toQString(text));
}

void TFormGame::setSeatPicture(std::int32_t seat, std::string_view file)
{
    const QImage picture = game::loadPicture(toQString(file));
    // The loader hands out the same image while its file is unchanged, so its key finds the icon
    // made from it before, without converting the pixels again. The icons are the program's, so
    // that a new window's buttons find the faces drawn for an earlier one.
    auto &icons = applicationWide<QHash<qint64, QIcon>>();
    auto icon = icons.constFind(picture.cacheKey());
    if (icon == icons.constEnd()) {
        if (icons.size() >= 64)
            icons.clear(); // pictures that keep changing on disk: start again rather than grow
        icon = icons.insert(picture.cacheKey(), QIcon(QPixmap::fromImage(picture)));
    }
    SeatButton *button = SeatButtons[static_cast<std::size_t>(seat)];
    button->setIcon(*icon);
    button->setAccessibleDescription(describePicture(file));
}
