// The help's key and the one help window it shows.
#include "help_action.h"

#include "help_window.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

HelpAction::HelpAction(QWidget *window) : QObject(window), window_(window)
{
    auto *action = new QAction(window);
    action->setShortcut(QKeySequence::HelpContents);
    connect(action, &QAction::triggered, this, &HelpAction::show);
    window->addAction(action);
}

void HelpAction::make()
{
    if (help_ != nullptr)
        return;
    help_ = new HelpWindow(window_);
    // Closed, it hands the keyboard back to the window, whose control that had the focus has it
    // again; a window manager would, but not every desktop has one.
    connect(help_, &QDialog::finished, window_, [window = window_] { window->activateWindow(); });
}

void HelpAction::show()
{
    if (help_ != nullptr && help_->isVisible()) {
        help_->raise();
        help_->activateWindow();
        return;
    }
    if (help_ == nullptr)
        make();
    else
        help_->rewind();
    help_->show();
}
