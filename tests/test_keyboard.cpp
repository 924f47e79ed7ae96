// Playing without a mouse: the tab order of the controls, Space as a click, a whole game by keys.
#include "desktop_game.h"
#include "moves.h"
#include "window_moves.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// The controls in the order Tab visits them: the three fixed ones, then each seat's three.
std::vector<QWidget *> tabChain(const TFormGame &form)
{
    std::vector<QWidget *> chain{form.ListGame, form.BtnOK, form.EditHelp};
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i) {
        chain.push_back(form.SeatButtons[i]);
        chain.push_back(form.NameBoxes[i]);
        chain.push_back(form.VoteBoxes[i]);
    }
    return chain;
}

QString describe(const TFormGame &form, const QWidget *widget)
{
    if (widget == nullptr)
        return QStringLiteral("nothing");
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i) {
        if (widget == form.SeatButtons[i])
            return QStringLiteral("button of seat %1").arg(i);
        if (widget == form.NameBoxes[i])
            return QStringLiteral("name box of seat %1").arg(i);
        if (widget == form.VoteBoxes[i])
            return QStringLiteral("vote box of seat %1").arg(i);
    }
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className());
}

// Keys go to the window, as a keyboard's do; Qt hands them to the control that has the focus.
void key(TFormGame &form, Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(form.windowHandle(), code, modifiers);
}

void tab(TFormGame &form, bool forward)
{
    if (forward)
        key(form, Qt::Key_Tab);
    else
        key(form, Qt::Key_Tab, Qt::ShiftModifier);
}

// Everything a player could see or the rules hold, to tell two windows apart.
struct Snapshot {
    QStringList log;
    QString prompt;
    QString caption;
    bool enabled = false;
    QStringList votes;
    QStringList pictures;
    std::uint8_t phase = 0;
    std::vector<std::int32_t> voteSeats;
    std::vector<std::uint8_t> alive;
    std::vector<std::int32_t> known;
    bool checkPending = false;

    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const TFormGame &form, const desktop::Pictures &pictures)
{
    Snapshot shot;
    for (int row = 0; row < form.ListGame->count(); ++row)
        shot.log << form.ListGame->line(row);
    shot.prompt = form.EditHelp->text();
    shot.caption = form.BtnOK->text();
    shot.enabled = form.BtnOK->isEnabled();
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i) {
        shot.votes << form.VoteBoxes[i]->text();
        shot.pictures << pictures.shownBy(form.SeatButtons[i]);
    }
    const game::Table &table = form.table();
    shot.phase = table.Phase;
    shot.voteSeats = table.Votes;
    shot.alive = table.Alive;
    shot.known = table.KnownKrevel;
    shot.checkPending = table.CheckPending;
    return shot;
}

QString differences(const Snapshot &a, const Snapshot &b)
{
    QStringList parts;
    if (a.log != b.log)
        parts << QStringLiteral("log top '%1' / '%2'").arg(a.log.value(0), b.log.value(0));
    if (a.prompt != b.prompt)
        parts << QStringLiteral("prompt '%1' / '%2'").arg(a.prompt, b.prompt);
    if (a.caption != b.caption || a.enabled != b.enabled)
        parts << QStringLiteral("main button '%1' %2 / '%3' %4")
                     .arg(a.caption)
                     .arg(a.enabled)
                     .arg(b.caption)
                     .arg(b.enabled);
    if (a.votes != b.votes || a.voteSeats != b.voteSeats)
        parts << QStringLiteral("votes %1 / %2").arg(a.votes.join(QLatin1Char(',')), b.votes.join(QLatin1Char(',')));
    if (a.pictures != b.pictures)
        parts << QStringLiteral("pictures %1 / %2")
                     .arg(a.pictures.join(QLatin1Char(',')), b.pictures.join(QLatin1Char(',')));
    if (a.phase != b.phase || a.alive != b.alive || a.known != b.known || a.checkPending != b.checkPending)
        parts << QStringLiteral("phase %1 / %2 or seats out, krevel found, check").arg(a.phase).arg(b.phase);
    return parts.join(QStringLiteral("; "));
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tabWalksTheControls_data();
    void tabWalksTheControls();
    void disabledMainButtonIsSkipped();
    void spaceActsAsAClick_data();
    void spaceActsAsAClick();
    void wholeGameByKeyboard_data();
    void wholeGameByKeyboard();

private:
    // Shows the window and gives it the keyboard.
    void activate(TFormGame &form);
    // Moves the focus to target with Tab or Shift+Tab, whichever way is shorter.
    void tabTo(TFormGame &form, QWidget *target);

    std::unique_ptr<desktop::Pictures> pictures_;
};

void TestKeyboard::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(KREVEL_PICTURES_DIR)));
    pictures_ = std::make_unique<desktop::Pictures>(QStringLiteral(KREVEL_PICTURES_DIR));
    QVERIFY(pictures_->complete());
}

void TestKeyboard::activate(TFormGame &form)
{
    form.setErrorBox([](QWidget *, const QString &, const QString &message) { QFAIL(qPrintable(message)); });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
}

void TestKeyboard::tabTo(TFormGame &form, QWidget *target)
{
    const std::vector<QWidget *> chain = tabChain(form);
    const auto place = [&chain](const QWidget *widget) {
        return static_cast<int>(std::find(chain.begin(), chain.end(), widget) - chain.begin());
    };
    const int size = static_cast<int>(chain.size());
    const int to = place(target);
    QVERIFY(to < size);
    for (int presses = 0; QApplication::focusWidget() != target; ++presses) {
        QVERIFY2(presses <= size, qPrintable(QStringLiteral("Tab never reaches the %1").arg(describe(form, target))));
        const int from = place(QApplication::focusWidget());
        const bool forward = from >= size || (to - from + size) % size <= size / 2;
        tab(form, forward);
    }
}

void TestKeyboard::tabWalksTheControls_data()
{
    QTest::addColumn<bool>("secondGame");
    QTest::newRow("first game") << false;
    QTest::newRow("after New Game") << true;
}

void TestKeyboard::tabWalksTheControls()
{
    QFETCH(bool, secondGame);
    TFormGame form(std::make_unique<game::SeededRandom>(11));
    activate(form);
    if (secondGame) {
        // The first game's seats go and nine new ones come; the order must hold for them too.
        game::SeededRandom choose(12);
        QVERIFY(testsupport::playToEnd(form.table(), choose) >= 0);
        form.BtnOKClick();
        QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
        form.ListGame->setFocus(Qt::OtherFocusReason);
    }
    QVERIFY(form.BtnOK->isEnabled());
    const std::vector<QWidget *> chain = tabChain(form);
    QCOMPARE(chain.size(), std::size_t{30});
    QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.ListGame));

    const std::size_t size = chain.size();
    for (std::size_t k = 1; k <= size; ++k) {
        tab(form, true);
        QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, chain[k % size]));
    }
    for (std::size_t k = 1; k <= size; ++k) {
        tab(form, false);
        QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, chain[(size - k) % size]));
    }
}

void TestKeyboard::disabledMainButtonIsSkipped()
{
    const std::uint64_t seed = desktop::findSeed(game::Honest, [](const desktop::GameTrace &) { return true; });
    TFormGame form(std::make_unique<game::SeededRandom>(seed));
    activate(form);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.ListGame));
    tab(form, true);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.BtnOK));
    key(form, Qt::Key_Space); // "Start": the day vote opens and waits for a seat
    QVERIFY(!form.BtnOK->isEnabled());
    // The focus leaves the button as it goes grey, and Tab passes it by.
    QVERIFY(QApplication::focusWidget() != form.BtnOK);
    form.ListGame->setFocus(Qt::OtherFocusReason);
    tab(form, true);
    QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.EditHelp));
    tab(form, false);
    QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.ListGame));
}

void TestKeyboard::spaceActsAsAClick_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("presses");  // presses of the main button before the key
    QTest::addColumn<int>("seat");     // the seat to act on, -1 for the main button, -2 for a living krevel
    QTest::addColumn<bool>("changes"); // whether the click changes anything
    QTest::newRow("Start") << int(game::Honest) << 0 << -1 << true;
    QTest::newRow("seat before Start") << int(game::Honest) << 0 << 3 << false;
    QTest::newRow("day vote") << int(game::Honest) << 1 << -3 << true;
    QTest::newRow("own seat in a day vote") << int(game::Honest) << 1 << 0 << true;
    QTest::newRow("OK after the introduction") << int(game::Krevel) << 1 << -1 << true;
    QTest::newRow("commissar's check") << int(game::Commissar) << 0 << -2 << true;
}

// The same click by mouse on one window and by Space on its twin leaves both alike.
void TestKeyboard::spaceActsAsAClick()
{
    QFETCH(int, role);
    QFETCH(int, presses);
    QFETCH(int, seat);
    QFETCH(bool, changes);
    const auto playerRole = static_cast<std::uint8_t>(role);
    const bool toCheck = seat == -2;
    const std::uint64_t seed = desktop::findSeed(playerRole, [toCheck](const desktop::GameTrace &trace) {
        return toCheck ? trace.krevelFound : trace.moves > 4;
    });
    QVERIFY(seed != 0);
    desktop::ReplayNote note{QStringLiteral("seed %1").arg(seed)};

    TFormGame byMouse(std::make_unique<game::SeededRandom>(seed));
    TFormGame byKey(std::make_unique<game::SeededRandom>(seed));
    byMouse.setErrorBox([](QWidget *, const QString &, const QString &message) { QFAIL(qPrintable(message)); });
    byMouse.show();
    QVERIFY(QTest::qWaitForWindowExposed(&byMouse));
    activate(byKey);

    // Both windows go to the same position the same way.
    game::SeededRandom chooseMouse(desktop::chooserSeed(seed));
    game::SeededRandom chooseKey(desktop::chooserSeed(seed));
    const auto advance = [](TFormGame &form, game::Random &choose) {
        return testsupport::playMove(form, choose, testsupport::How::Handler, desktop::FindKrevel);
    };
    for (int k = 0; k < presses; ++k) {
        QVERIFY(advance(byMouse, chooseMouse));
        QVERIFY(advance(byKey, chooseKey));
    }
    if (toCheck) {
        // A commissar player reaches the night's check before the game can end.
        for (int k = 0; !byMouse.table().CheckPending; ++k) {
            QVERIFY(k < 100 && byMouse.table().Phase != game::PhaseOver);
            QVERIFY(advance(byMouse, chooseMouse));
            QVERIFY(advance(byKey, chooseKey));
        }
    }
    const Snapshot before = snapshot(byKey, *pictures_);
    QVERIFY2(snapshot(byMouse, *pictures_) == before, qPrintable(differences(snapshot(byMouse, *pictures_), before)));

    std::int32_t t = seat;
    if (seat == -3) {
        const std::optional<testsupport::Move> next
            = testsupport::nextMove(byMouse.table(), chooseMouse, desktop::FindKrevel);
        if (!next)
            QFAIL("the game waits for no seat choice");
        t = next->seat;
    }
    if (toCheck) {
        t = -1;
        for (std::int32_t i = 1; i < 9; ++i) {
            if (byMouse.table().Alive[static_cast<std::size_t>(i)]
                && byMouse.table().Roles[static_cast<std::size_t>(i)] == game::Krevel)
                t = i;
        }
        QVERIFY(t > 0);
    }
    const auto control = [t](TFormGame &form) -> QWidget * {
        return t < 0 ? static_cast<QWidget *>(form.BtnOK) : form.SeatButtons[static_cast<std::size_t>(t)];
    };
    QTest::mouseClick(control(byMouse), Qt::LeftButton);
    tabTo(byKey, control(byKey));
    QCOMPARE(snapshot(byKey, *pictures_), before); // moving the focus changes nothing
    key(byKey, Qt::Key_Space);

    const Snapshot mouse = snapshot(byMouse, *pictures_);
    const Snapshot keys = snapshot(byKey, *pictures_);
    QVERIFY2(keys == mouse, qPrintable(differences(mouse, keys)));
    QCOMPARE(keys == before, !changes);
}

void TestKeyboard::wholeGameByKeyboard_data()
{
    QTest::addColumn<int>("role");
    QTest::newRow("honest") << int(game::Honest);
    QTest::newRow("krevel") << int(game::Krevel);
    QTest::newRow("commissar") << int(game::Commissar);
}

// From "Start" to "New Game" with Tab, Shift+Tab and Space alone; a bare table given the same
// moves as direct calls stays in step, so every key did what the click would have done.
void TestKeyboard::wholeGameByKeyboard()
{
    QFETCH(int, role);
    const auto playerRole = static_cast<std::uint8_t>(role);
    const std::uint64_t seed = desktop::findSeed(playerRole, [playerRole](const desktop::GameTrace &trace) {
        return trace.playerSurvived && (playerRole != game::Commissar || trace.krevelFound);
    });
    QVERIFY2(seed != 0, "no seed gives the wanted game");
    desktop::ReplayNote note{QStringLiteral("seed %1").arg(seed)};

    TFormGame form(std::make_unique<game::SeededRandom>(seed));
    activate(form);
    testsupport::NullView nowhere;
    game::SeededRandom twinRandom(seed);
    game::Table twin(nowhere, twinRandom);
    twin.init(9);
    const game::Table &table = form.table();
    QCOMPARE(table.Roles, twin.Roles);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));

    game::SeededRandom choose(desktop::chooserSeed(seed));
    int moves = 0;
    while (table.Phase != game::PhaseOver) {
        QVERIFY2(moves < 500, "the game does not end");
        const std::optional<testsupport::Move> move = testsupport::nextMove(table, choose, desktop::FindKrevel);
        if (!move)
            QFAIL("the game waits for nothing the player can do");
        note.what = QStringLiteral("seed %1, move %2").arg(seed).arg(++moves);
        QWidget *target
            = move->press ? static_cast<QWidget *>(form.BtnOK) : form.SeatButtons[static_cast<std::size_t>(move->seat)];
        tabTo(form, target);
        if (QTest::currentTestFailed())
            return;
        key(form, Qt::Key_Space);
        testsupport::perform(twin, *move);
        QCOMPARE(table.Phase, twin.Phase);
        QCOMPARE(table.Votes, twin.Votes);
        QCOMPARE(table.Alive, twin.Alive);
        QCOMPARE(table.KnownKrevel, twin.KnownKrevel);
        QCOMPARE(table.CheckPending, twin.CheckPending);
        QCOMPARE(table.mainEnabled(), twin.mainEnabled());
        QCOMPARE(form.BtnOK->isEnabled(), twin.mainEnabled());
    }
    QCOMPARE(form.BtnOK->text(), QStringLiteral("New Game"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("Game over"));

    // And the next game starts by the keyboard too.
    tabTo(form, form.BtnOK);
    key(form, Qt::Key_Space);
    QCOMPARE(table.Phase, std::uint8_t(game::PhaseIntroduction));
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
