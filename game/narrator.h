// What a player hears and which keys act: a press's news, L and T, the seats' digits and Return.
#pragma once

#include "live_region.h"

#include <QObject>
#include <QString>

#include <optional>

class QKeyEvent;
class QWidget;
class TFormGame;

// The window forwards to it: it tells a screen reader what each press did, answers L and T, and
// turns the game's keys into clicks from whichever control of the window has the focus.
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

    // What the last press that changed anything was heard to say, or the prompt before any: what L says.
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

    TFormGame &form_;
    LiveRegion live_;
    // The last news: the log lines it told, counted from the oldest, and the prompt after it.
    int newsFrom_ = 0;
    int newsTo_ = 0;
    std::optional<QString> newsPrompt_;
};
