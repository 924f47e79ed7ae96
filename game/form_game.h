// TFormGame: the main window. It builds the controls, wires them to the table, and applies what
// each step changed to them.
#pragma once

#include "random.h"
#include "seat_grid.h"
#include "step_changes.h"
#include "step_collector.h"
#include "step_scope.h"
#include "table.h"

#include <QPalette>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FirstActivation;
class GameKeys;
class GameLog;
class LiveRegion;
class Narrator;
class SeatTips;
class QLineEdit;
class QPushButton;
class QScrollArea;

class TFormGame : public QWidget {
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

    using ErrorBox = StepScope::ErrorBox;
    void setErrorBox(ErrorBox box) { steps_.setErrorBox(std::move(box)); }

    // What a screen reader was last told, for tests that read it without one.
    const LiveRegion &liveRegion() const;
    // What the last press that changed anything was heard to say, the first game's news before any
    // press: what L says.
    QString lastNews() const;

    GameLog *ListGame = nullptr;
    QPushButton *BtnOK = nullptr;
    QLineEdit *EditHelp = nullptr;
    std::vector<QPushButton *> SeatButtons;
    std::vector<QLineEdit *> NameBoxes;
    std::vector<QLineEdit *> VoteBoxes;

public slots:
    void BtnOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the window is shorter than the layout, the prompt and the main button stand over the
    // lowest seats' controls: those leave out, from what they draw and where they take the mouse,
    // what lies under the two. The children's order, which is a reader's, stays as it is.
    void keepAnchoredInSight();

    void FormCreate();
    void FormShow();
    void FormResize();
    void FormDestroy();

    // Whether a step tells a screen reader what it did: a press does, the first showing once the
    // window is first active, a game dealt by a call of init not.
    enum class News : std::uint8_t { Told, AtFirstActivation, Untold };
    template <typename Handler> void step(Handler &&handler, News news);
    // Applies what a step changed, in a reader's order: the log's new lines and what the focused
    // control itself shows, then the news (after the error box, where there is one), then the rest.
    void showStep(const StepChanges &changes, News news, const std::optional<QString> &error);
    // Shows the log's new lines and what the focused control shows of the step, taking them out of
    // the changes; all of it where the focus was on a seat that went.
    void showFocused(StepChanges &changes);
    // The boxes whose new texts a reader asks for when it gets there: all but the focused one.
    std::vector<const QObject *> unfocusedBoxes() const;
    void showAll(const StepChanges &changes);
    void showSeat(std::size_t at, const SeatChanges &changes);
    void showPrompt(const QString &prompt);
    void showMain(const StepChanges &changes);
    void removeSeat(std::size_t at);
    void makeSeat(std::size_t at, const QString &name);

    std::unique_ptr<game::Random> random_;
    StepCollector collector_;
    game::Table table_;
    StepScope steps_;
    QScrollArea *scroller_ = nullptr;
    QWidget *client_ = nullptr;
    QPalette namePalette_;
    Narrator *narrator_ = nullptr;
    SeatTips *seatTips_ = nullptr;
    bool shown_ = false;
    // Set for the first showing's length: its error box comes up once the window stands.
    bool showing_ = false;
};
