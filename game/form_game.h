// TFormGame: the main window. It builds the controls, shows what the table tells it, and forwards
// the clicks and the keys to the table.
#pragma once

#include "game_keys.h"
#include "game_log.h"
#include "help_window.h"
#include "live_region.h"
#include "narrator.h"
#include "random.h"
#include "seat_grid.h"
#include "table.h"
#include "view.h"

#include <QIcon>
#include <QLineEdit>
#include <QMargins>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QScrollArea;

class TFormGame : public QWidget, private game::View {
    Q_OBJECT

public:
    // The layout's client area, at 96 dots per inch.
    static constexpr QSize ClientSize{488, 428};
    static constexpr int LogWidth = game::LogWidth;

    explicit TFormGame(std::unique_ptr<game::Random> random = std::make_unique<game::ClockRandom>(),
                       QWidget *parent = nullptr);
    ~TFormGame() override;

    // Starts a new game of n seats.
    void init(quint8 n);
    // The click handler of every seat button; the seat is the button's "tag" property.
    void buttononclick(QObject *sender);

    game::Table &table() { return table_; }
    const game::Table &table() const { return table_; }
    // The client area, which holds every control and scrolls when the window is smaller than
    // the log and the seat grid.
    QScrollArea *scrollArea() const { return scroller_; }
    QWidget *clientArea() const { return client_; }

    // Shows a picture error; tests replace it to keep the suite free of modal boxes.
    using ErrorBox = std::function<void(QWidget *parent, const QString &title, const QString &message)>;
    void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

    // What a screen reader was last told, for tests that read it without one.
    const LiveRegion &liveRegion() const { return narrator_->liveRegion(); }
    // What the table shows now, seat by seat, then the prompt: what T says.
    QString tableNews() const { return narrator_->tableNews(); }
    // What the last press that changed anything was heard to say, the first game's news before any
    // press: what L says.
    QString lastNews() const { return narrator_->lastNews(); }

    GameLog *ListGame = nullptr;
    QPushButton *BtnOK = nullptr;
    QLineEdit *EditHelp = nullptr;
    std::vector<QPushButton *> SeatButtons;
    std::vector<QLineEdit *> NameBoxes;
    std::vector<QLineEdit *> VoteBoxes;

public slots:
    void BtnOKClick();
    // F1: the help, one window of it, kept from one showing to the next.
    void showHelp();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keeps the frame inside the screen's available area, at most its size, title bar on the screen;
    // centred there too at the first showing.
    void fitToScreen(bool centre);
    // What the window manager's frame adds around the window on each side; none before it frames it.
    QMargins frameMargins() const;

    void FormCreate();
    void FormShow();
    void FormResize();
    void FormDestroy();

    // Whether a step tells a screen reader what it did: a press does, the first showing once the
    // window is first active, a game dealt by a call of init not.
    enum class News : std::uint8_t { Told, AtFirstActivation, Untold };
    // Runs one step a player caused, or the first showing, as one scope: what the table shows waits
    // for its end and is shown once, on every way out; a picture that fails to load ends the step
    // and is reported over what it showed; then the news goes out.
    template <typename Handler> void step(Handler &&handler, News news);
    void reportError(const QString &message);
    // The help window, made hidden ahead of the first F1.
    void makeHelp();
    // Something the table shows has changed: shown at once, or at the running step's end.
    void changed();
    // Shows what waited for the step's end; a reader then gets one event per control that changed.
    // Before a press's news: the boxes' texts, and what the focused control shows; all of it else.
    enum class Apply : std::uint8_t { BeforeNews, All };
    void applyPending(Apply apply);
    void applyBeforeNews();
    void showVote(std::size_t seat, const QString &vote);
    void describeSeat(std::size_t seat, const QString &description);
    void showPrompt(const QString &prompt);
    void showCaption(const QString &caption);
    void enableMain(bool enabled);

    // Hands the narrator what the table showed since it was last handed anything, outside a step.
    void passOnUnstepped();

    void insertLogLine(std::string_view line) override;
    void setPrompt(std::string_view text) override;
    void setMainCaption(std::string_view caption) override;
    void setMainEnabled(bool enabled) override;
    void showMainButton() override;
    void createSeat(std::int32_t seat) override;
    void destroySeat(std::int32_t seat) override;
    void setSeatName(std::int32_t seat, std::string_view name) override;
    void setSeatVote(std::int32_t seat, std::string_view text) override;
    void setSeatPicture(std::int32_t seat, std::string_view file) override;
    // Makes seat i's controls, named when a name is given.
    void buildSeat(std::int32_t seat, const QString &seatName);
    void nameSeat(std::size_t at, const QString &text);

    std::unique_ptr<game::Random> random_;
    game::Table table_;
    QScrollArea *scroller_ = nullptr;
    QWidget *client_ = nullptr;
    QPalette namePalette_;
    ErrorBox errorBox_;
    Narrator *narrator_ = nullptr;
    GameKeys *keys_ = nullptr;
    QPointer<HelpWindow> help_;
    // What the running step showed as the table gave it, for the narrator.
    StepShown stepShown_;
    // What a step sets on the seats, the prompt and the main button, shown once at its end: a vote
    // box can change a dozen times in one press, and a reader would be sent every step.
    struct Pending {
        std::vector<std::int32_t> newSeats;
        std::vector<std::optional<QString>> names;
        std::vector<std::optional<QIcon>> icons;
        std::vector<std::optional<QString>> votes;
        std::vector<std::optional<QString>> descriptions;
        std::optional<QString> prompt;
        std::optional<QString> caption;
        std::optional<bool> enabled;
    };
    Pending pending_;
    // The seat control that had the focus as its seat went, by seat and place (button, name, vote):
    // its successor takes the focus, which stays where it was in the tab chain.
    std::optional<std::pair<std::int32_t, int>> lostFocus_;
    // The controls of seats gone in a step, deleted after its news.
    std::vector<QWidget *> doomed_;
    // Set for a step's length, box and all: nothing re-enters the table from inside an error box's loop.
    bool stepping_ = false;
    bool shown_ = false;
    // The frame's margins when the window was last fitted to the screen.
    std::optional<QMargins> fittedFrame_;
    // Set for the first showing's length: its error box comes up once the window stands.
    bool showing_ = false;
};
