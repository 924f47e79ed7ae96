// The window as the GUI tests show it: dealt from a seed, its error boxes recorded, shown and exposed.
#pragma once

#include "game.h"
#include "random.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

struct ShownError {
    QWidget *parent = nullptr;
    bool parentVisible = false; // whether the window stood on the screen as the box came up
    QString title;
    QString message;
};

// Stands in for the modal error box. A box that comes up while none is expected fails the running
// test. Shared, so that a window may outlive the test's variable.
class ErrorBoxes {
public:
    void expect(bool expected) { state_->expected = expected; }

    TFormGame::ErrorBox box() const
    {
        return [state = state_](QWidget *parent, const QString &title, const QString &message) {
            state->shown.push_back({parent, parent != nullptr && parent->isVisible(), title, message});
            if (!state->expected)
                QTest::qFail(qPrintable(QStringLiteral("unexpected error box: %1: %2").arg(title, message)), __FILE__,
                             __LINE__);
        };
    }
    std::size_t count() const { return state_->shown.size(); }
    const ShownError &at(std::size_t k) const { return state_->shown.at(k); }
    const ShownError &last() const { return state_->shown.back(); }
    // Every box so far as "title: message".
    QStringList messages() const
    {
        QStringList list;
        for (const ShownError &error : state_->shown)
            list << error.title + QStringLiteral(": ") + error.message;
        return list;
    }

private:
    struct State {
        std::vector<ShownError> shown;
        bool expected = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// One window whose deals a seed replays, with its error boxes recorded; show() shows it.
struct ShownWindow {
    explicit ShownWindow(std::uint64_t seed) : form(std::make_unique<game::SeededRandom>(seed))
    {
        form.setErrorBox(errors.box());
    }
    // True once the window is exposed on the screen.
    [[nodiscard]] bool show()
    {
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }

    ErrorBoxes errors;
    TFormGame form;
};

// The controls in the order Tab should visit them: the three fixed ones, then each seat's three.
inline QList<QWidget *> tabOrder(const TFormGame &form)
{
    QList<QWidget *> chain{form.ListGame, form.BtnOK, form.EditHelp};
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i)
        chain << form.SeatButtons[i] << form.NameBoxes[i] << form.VoteBoxes[i];
    return chain;
}

// Names the case to replay when a check of the running test has failed.
struct ReplayNote {
    QString what;
    ~ReplayNote()
    {
        if (QTest::currentTestFailed())
            qWarning("replay: %s", qPrintable(what));
    }
};

// QTest warns of every click a disabled button ignores, and those clicks are the point of some
// tests; the offscreen platform warns that it cannot pass size hints on.
inline void quietIgnoredClicks()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg
            && (text.contains(QLatin1String("not accepted by receiving widget"))
                || text.contains(QLatin1String("does not support propagateSizeHints"))))
            return;
        if (previous != nullptr)
            previous(type, context, text);
    });
}

} // namespace testsupport
