// One step of the game run as one scope: nothing re-enters it, and a picture that fails ends it with a box.
#pragma once

#include "pictures.h"

#include <QScopedValueRollback>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

class StepScope {
public:
    // Shows a picture error; tests replace it to keep the suite free of modal boxes.
    using ErrorBox = std::function<void(QWidget *parent, const QString &title, const QString &message)>;

    explicit StepScope(QWidget *window);

    void setErrorBox(ErrorBox box) { box_ = std::move(box); }

    // Runs `step`, which may raise a picture error that ends it there, then `finish` with the
    // error's message, if any, to show what the step did and the box. The scope spans both: a step
    // asked for meanwhile (from inside the box's loop) does nothing.
    template <typename Step, typename Finish> void run(Step &&step, Finish &&finish)
    {
        if (running_)
            return;
        const QScopedValueRollback running(running_, true);
        std::optional<QString> error;
        try {
            step();
        } catch (const game::PictureError &failure) {
            error = failure.message();
        }
        finish(error);
    }

    // The error box, titled with the application's title, over the window. `later`: the window is
    // still coming up, and the box follows once it stands; `closed` runs when the box has gone.
    void report(const QString &message, bool later, const std::function<void()> &closed);

private:
    QWidget *window_;
    ErrorBox box_;
    bool running_ = false;
};
