// What a player hears: a press's news and the first game's, what L and T say.
#pragma once

#include "live_region.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

// What a step showed, as the table gave it.
struct StepShown {
    QStringList lines;             // the log lines it added, oldest first
    std::optional<QString> prompt; // the prompt it left, when it set one
};

// It is handed what the window shows as the window shows it, and tells a screen reader from that
// alone: what each press did, the first game once the window is active, and L's and T's texts.
class Narrator : public QObject {
    Q_OBJECT

public:
    explicit Narrator(QWidget *window);

    // A press's step: kept for L, and said if it changed anything.
    void tell(const StepShown &step);
    // A step that nobody pressed: kept for L, said to nobody.
    void keep(const StepShown &step);
    // The first game is dealt as the window first shows, before it is active. Its news is what L
    // says from then on, and a reader hears it once, when the window is first active with a control
    // focused, so that what the reader says of the window and of that control does not cut it off.
    void tellAtFirstActivation(const StepShown &step);
    // While the first showing's error box is on its way or open, its news waits for the box.
    void holdFirstNews(bool held);

    // What the seats show, as T reads them.
    void seatMade(std::size_t seat);
    void seatGone(std::size_t seat);
    void seatNamed(std::size_t seat, const QString &name);
    void seatDescribed(std::size_t seat, const QString &description);
    void seatVoted(std::size_t seat, const QString &vote);

    // L and T.
    void sayLastNews();
    void sayTable();
    // What the last step that changed anything was heard to say, the first game's news before any
    // press: what L says.
    QString lastNews() const;
    // What the table shows now, seat by seat, then the prompt: what T says.
    QString tableNews() const;
    const LiveRegion &liveRegion() const { return live_; }

signals:
    // The first game's news has gone out: what waited for it may follow.
    void firstNewsTold();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Seat {
        QString name;
        QString description;
        QString vote;
    };

    // Keeps the step's news for L; whether it changed anything.
    bool record(const StepShown &step);
    Seat *seat(std::size_t at);
    void tellFirstNewsIfDue();

    QWidget *window_;
    LiveRegion live_;
    QString prompt_;
    std::vector<std::optional<Seat>> seats_;
    // The last news: its lines and the prompt after it; none before the first step.
    QStringList newsLines_;
    std::optional<QString> newsPrompt_;
    // The first game's news, until it is told, and whether an error box holds it back.
    bool firstNewsWaiting_ = false;
    bool firstNewsHeld_ = false;
};
