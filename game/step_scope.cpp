// The step scope's error box, shown at once or once the window stands.
#include "step_scope.h"

#include "text_to_qt.h"
#include "texts.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

StepScope::StepScope(QWidget *window) : window_(window)
{
    box_ = [](QWidget *owner, const QString &title, const QString &message) {
        QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, owner);
        // The message names a file's path, which a player may want to copy.
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        box.exec();
    };
}

void StepScope::report(const QString &message, bool later, const std::function<void()> &closed)
{
    const QString title = game::toQString(game::text::ApplicationTitle);
    if (!later) {
        box_(window_, title, message);
        if (closed)
            closed();
        return;
    }
    // A box opened while the window first shows would come up before the window itself.
    QTimer::singleShot(0, window_, [this, title, message, closed] {
        box_(window_, title, message);
        if (closed)
            closed();
    });
}
