// The step scope's error box, shown at once or once the window stands.
#include "step_scope.h"

#include "error_box.h"
#include "text_to_qt.h"
#include "texts.h"

#include <QTimer>
#include <QWidget>

StepScope::StepScope(QWidget *window) : window_(window), box_(showErrorBox) {}

void StepScope::report(const QString &message, bool later, const std::function<void()> &closed)
{
    const auto show = [this, message, closed] {
        box_(window_, game::toQString(game::text::ApplicationTitle), message);
        // Closed, it hands the keyboard back to the window, whose keys act again; a window manager
        // would, but not every desktop has one.
        window_->activateWindow();
        if (closed)
            closed();
    };
    if (!later) {
        show();
        return;
    }
    // A box opened while the window first shows would come up before the window itself.
    QTimer::singleShot(0, window_, show);
}
