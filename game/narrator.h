// What a player hears and which keys act: a press's news, L and T, the seats' digits and Return,
// F1 for the help and Ctrl+Q.
#pragma once

#include "help_window.h"
#include "live_region.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QKeyEvent;
class QWidget;
class TFormGame;

// The window forwards to it: it tells a screen reader what each press did, answers L and T, and
// turns the game's keys into clicks from whichever control of the window has the focus; F1 opens
// the help and Ctrl+Q closes the window, from any of its controls too.
class Narrator : public QObject {
public:
    explicit Narrator(TFormGame &form);

    // Where the log and the prompt stood as a press began.
    struct Mark {
        int lines = 0;
        QString prompt;
    };
    Mark mark() const;
    // Tells a screen reader the press's lines and the prompt after them, if it changed either.
    void tell(const Mark &before);
    // The first game is dealt as the window first shows, before it is active. Its news is what L
    // says from then on, and a reader hears it once, when the window is first active with a control
    // focused, so that what the reader says of the window and of that control does not cut it off.
    void tellAtFirstActivation(const Mark &before);
    // While the first showing's error box is on its way or open, its news waits for the box.
    void holdFirstNews(bool held);

    // What the last press that changed anything was heard to say, the first game's news before any
    // press: what L says.
    QString lastNews() const;
    // What the table shows now, seat by seat, then the prompt: what T says.
    QString tableNews() const;
    const LiveRegion &liveRegion() const { return live_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the key is one of the game's own: a seat's digit, Return, Enter, L or T.
    bool isGameKey(const QKeyEvent *key) const;
    void act(const QKeyEvent *key);
    // Keeps the news of a step for L and says it, if told.
    void record(const Mark &before, bool told);
    void tellFirstNewsIfDue();
    void showHelp();

    TFormGame &form_;
    LiveRegion live_;
    // The last news: the log lines it told, counted from the oldest, and the prompt after it.
    int newsFrom_ = 0;
    int newsTo_ = 0;
    std::optional<QString> newsPrompt_;
    // The first game's news, until it is told, and whether an error box holds it back.
    bool firstNewsWaiting_ = false;
    bool firstNewsHeld_ = false;
    QPointer<HelpWindow> help_;
};
