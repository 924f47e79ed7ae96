// What a player hears: a press's news and the first game's, what L and T say.
#pragma once

#include "live_region.h"
#include "step_changes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

// It reads each step's value, the same that the window applies, and tells a screen reader from that
// alone; the window tells it when the first game's news may go out. It reads no widget and no
// window state.
class Narrator : public QObject {
    Q_OBJECT

public:
    explicit Narrator(QWidget *window);

    // A press's step: kept for L, and said if it changed anything.
    void tell(const StepChanges &step);
    // A step that nobody pressed: kept for L, said to nobody.
    void keep(const StepChanges &step);
    // The first game is dealt as the window first shows, before it is active. Its news is what L
    // says from then on, and a reader hears it once the window is first active with a control
    // focused (windowFirstActive), so that what the reader says of the window and of that control
    // does not cut it off.
    void tellAtFirstActivation(const StepChanges &step);
    void windowFirstActive();
    // While the first showing's error box is on its way or open, its news waits for the box.
    void holdFirstNews(bool held);

    // L and T.
    void sayLastNews();
    void sayTable();
    // What the last step that changed anything was heard to say, the first game's news before any
    // press: what L says.
    QString lastNews() const;
    const LiveRegion &liveRegion() const { return live_; }

signals:
    // The first game's news has gone out: what waited for it may follow.
    void firstNewsTold();
    // A text went to the live region, just now. What the window does around it is in a reader's
    // order; a test follows that order by this, where no reader is there to tell.
    void said(const QString &text);

private:
    // What T reads of a seat.
    struct Seat {
        QString name;
        QString description;
        QString vote;
    };

    // Keeps the step's news for L and what it changed for T; whether it changed anything heard.
    bool record(const StepChanges &step);
    void tellFirstNewsIfDue();
    void say(const QString &text);
    // What the table shows now, seat by seat, then the prompt: what T says.
    QString tableNews() const;

    LiveRegion live_;
    QString prompt_;
    std::vector<std::optional<Seat>> seats_;
    // The last news: its lines and the prompt after it; none before the first step.
    QStringList newsLines_;
    std::optional<QString> newsPrompt_;
    // The first game's news, until it is told; whether an error box holds it back; whether the
    // window has been active with a control focused.
    bool firstNewsWaiting_ = false;
    bool firstNewsHeld_ = false;
    bool windowActive_ = false;
};
