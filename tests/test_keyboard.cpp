// Playing without a mouse: the tab order of the controls, Space as a click, the seats' digits and
// Return from any control, a held key, L and T, whole games by keys.
#include "help_window.h"
#include "moves.h"
#include "picture_folder.h"
#include "qt_text.h"
#include "seat_pictures.h"
#include "seeds.h"
#include "shown_window.h"
#include "whole_game.h"
#include "window_moves.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest/qtestkeyboard.h>
#include <QWindow>

#include <memory>

namespace {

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
    game::Phase phase = game::PhaseIntroduction;
    std::vector<std::int32_t> voteSeats;
    std::vector<std::uint8_t> alive;
    std::vector<std::int32_t> known;
    bool checkPending = false;

    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const TFormGame &form, const testsupport::Pictures &pictures)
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

// What Space presses: the main button, a given seat, the seat of the player's next move, or a
// living krevel in the commissar's check.
enum class Target : std::uint8_t { MainButton, Seat, NextChoice, LivingKrevel };

// The key of a move: the seat's digit, or Return for the main button; on the keypad, its digit or Enter.
void keyOf(TFormGame &form, const testsupport::Move &move, bool keypad)
{
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    if (move.press)
        key(form, keypad ? Qt::Key_Enter : Qt::Key_Return, modifiers);
    else
        key(form, static_cast<Qt::Key>(Qt::Key_0 + move.seat), modifiers);
}

// A key held down: its press, the repeats the keyboard sends while it is held, and its release.
void hold(TFormGame &form, Qt::Key code, int repeats)
{
    QWindow *window = form.windowHandle();
    qt_handleKeyEvent(window, QEvent::KeyPress, code, Qt::NoModifier);
    for (int k = 0; k < repeats; ++k) {
        qt_handleKeyEvent(window, QEvent::KeyRelease, code, Qt::NoModifier, QString(), true);
        qt_handleKeyEvent(window, QEvent::KeyPress, code, Qt::NoModifier, QString(), true);
    }
    qt_handleKeyEvent(window, QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::processEvents();
}

// Where the focus stands when the key is pressed: on the control the click is on for Space.
enum class Focus : std::uint8_t { Log, Prompt, VoteBox, NameBox, OtherSeat, MainButton, Target };

// The key that stands for a click: Space on the focused control, or the seat's digit or Return of the
// main row or of the keypad, wherever the focus is.
enum class Press : std::uint8_t { Space, Key, Keypad };

// The keys a whole game is played with: Tab, Shift+Tab and Space to reach and press each control, or
// one key per action, the digits and Return of the main row or of the keypad.
enum class Keys : std::uint8_t { TabAndSpace, Digits, Keypad };

struct KeyRow {
    const char *name = "";
    game::Role role = game::Honest;
    int presses = 0; // presses of the main button before the key
    Focus focus = Focus::Log;
    Target target = Target::MainButton; // the click the key stands for
    std::int32_t seat = -1;             // for Target::Seat
    Press press = Press::Key;
    bool changes = false; // whether the click changes anything
};

// Two windows dealt from one seed, one for the mouse and its twin for the keys, and the moves that
// keep them alike.
struct Twins {
    explicit Twins(std::uint64_t seed)
        : mouseWindow(seed), keyWindow(seed), chooseMouse(testsupport::chooserSeed(seed)),
          chooseKey(testsupport::chooserSeed(seed))
    {}
    TFormGame &byMouse() { return mouseWindow.form; }
    TFormGame &byKey() { return keyWindow.form; }
    // The same next move on both windows; false where either could not make it.
    bool advance()
    {
        const auto move = [](TFormGame &form, game::Random &choose) {
            return testsupport::playMove(form, choose, testsupport::How::Handler, testsupport::Preference::FindKrevel);
        };
        return move(byMouse(), chooseMouse) && move(byKey(), chooseKey);
    }

    testsupport::ShownWindow mouseWindow;
    testsupport::ShownWindow keyWindow;
    game::SeededRandom chooseMouse;
    game::SeededRandom chooseKey;
};

// A deal for a row's position: a game of more than a few moves, and for a check one in which the
// commissar finds a krevel.
std::uint64_t seedFor(game::Role role, Target target)
{
    const bool toCheck = target == Target::LivingKrevel;
    const auto wanted
        = [toCheck](const testsupport::GameTrace &trace) { return toCheck ? trace.krevelFound : trace.moves > 4; };
    return testsupport::findSeed(role, wanted);
}

// Brings the twins to a row's position: its presses of the main button, and for a check on to the
// night's check, which a commissar player reaches before the game can end. Sets the seat the row's
// click is on (-1 for the main button); returns what went wrong.
QString reachPosition(Twins &twins, int presses, Target target, std::int32_t seat, std::int32_t *clicked)
{
    const game::Table &table = twins.byMouse().table();
    for (int k = 0; k < presses; ++k) {
        if (!twins.advance())
            return QStringLiteral("move %1 could not be made").arg(k);
    }
    for (int k = 0; target == Target::LivingKrevel && !table.CheckPending; ++k) {
        if (k >= 100 || table.Phase == game::PhaseOver || !twins.advance())
            return QStringLiteral("the game reaches no check");
    }
    *clicked = target == Target::Seat ? seat : -1;
    if (target == Target::NextChoice) {
        const std::optional<testsupport::Move> next
            = testsupport::nextMove(table, twins.chooseMouse, testsupport::Preference::FindKrevel);
        if (!next || next->press)
            return QStringLiteral("the game waits for no seat choice");
        *clicked = next->seat;
    }
    if (target == Target::LivingKrevel) {
        for (std::int32_t i = 1; i < 9; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (table.Alive[at] && table.Roles[at] == game::Krevel)
                *clicked = i;
        }
        if (*clicked <= 0)
            return QStringLiteral("no krevel is alive to check");
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(KeyRow)
Q_DECLARE_METATYPE(Keys)

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tabWalksTheControls_data();
    void tabWalksTheControls();
    void disabledMainButtonIsSkipped();
    void wholeGameByKeyboard_data();
    void wholeGameByKeyboard();
    void keyActsAsAClick_data();
    void keyActsAsAClick();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void lastNewsAndTableAreSaid();
    void lastNewsBeforeAnyPressIsTheFirstGame();
    void newGameLeavesTheFocusInPlace();
    void errorBoxHoldsTheGame();
    void keysActFromALaterControl();
    void helpOpensFromAnyControl_data();
    void helpOpensFromAnyControl();
    void quitClosesTheWindow();
    void firstGameIsToldOnceActive_data();
    void firstGameIsToldOnceActive();

private:
    // Shows the window and gives it the keyboard.
    void activate(testsupport::ShownWindow &window);
    // Moves the focus to target with Tab or Shift+Tab, whichever way is shorter.
    void tabTo(TFormGame &form, QWidget *target);

    std::unique_ptr<testsupport::Pictures> pictures_;
};

void TestKeyboard::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(KREVEL_PICTURES_DIR)));
    pictures_ = std::make_unique<testsupport::Pictures>(QStringLiteral(KREVEL_PICTURES_DIR));
    QVERIFY(pictures_->complete());
}

void TestKeyboard::activate(testsupport::ShownWindow &window)
{
    QVERIFY(window.show());
    TFormGame &form = window.form;
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    // The first game's news goes out just after, before any key the test presses.
    QTRY_COMPARE(form.liveRegion().times(), 1);
}

void TestKeyboard::tabTo(TFormGame &form, QWidget *target)
{
    const QList<QWidget *> chain = testsupport::tabOrder(form);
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
    testsupport::ShownWindow window(11);
    TFormGame &form = window.form;
    activate(window);
    if (secondGame) {
        // The first game's seats go and nine new ones come; the order must hold for them too.
        game::SeededRandom choose(12);
        QVERIFY(testsupport::playToEnd(form.table(), choose) >= 0);
        form.BtnOKClick();
        QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
        form.ListGame->setFocus(Qt::OtherFocusReason);
    }
    QVERIFY(form.BtnOK->isEnabled());
    const QList<QWidget *> chain = testsupport::tabOrder(form);
    QCOMPARE(chain.size(), qsizetype{30});
    QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.ListGame));

    const qsizetype size = chain.size();
    for (qsizetype k = 1; k <= size; ++k) {
        tab(form, true);
        QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, chain[k % size]));
    }
    for (qsizetype k = 1; k <= size; ++k) {
        tab(form, false);
        QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, chain[(size - k) % size]));
    }
}

void TestKeyboard::disabledMainButtonIsSkipped()
{
    const std::uint64_t seed = testsupport::findSeed(game::Honest, [](const testsupport::GameTrace &) { return true; });
    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    activate(window);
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

void TestKeyboard::wholeGameByKeyboard_data()
{
    QTest::addColumn<game::Role>("playerRole");
    QTest::addColumn<Keys>("keys");
    QTest::newRow("honest, Tab and Space") << game::Honest << Keys::TabAndSpace;
    QTest::newRow("krevel, Tab and Space") << game::Krevel << Keys::TabAndSpace;
    QTest::newRow("commissar, Tab and Space") << game::Commissar << Keys::TabAndSpace;
    QTest::newRow("honest, digits and Return") << game::Honest << Keys::Digits;
    QTest::newRow("krevel, digits and Return") << game::Krevel << Keys::Digits;
    QTest::newRow("commissar, digits and Return") << game::Commissar << Keys::Digits;
    QTest::newRow("krevel, on the keypad") << game::Krevel << Keys::Keypad;
}

// From "Start" to the next game's "Start" by the keyboard alone: with Tab, Shift+Tab and Space, or
// with one key per action and the focus left in the log. A bare table given the same moves as
// direct calls stays in step, so every key did what the click would have done.
void TestKeyboard::wholeGameByKeyboard()
{
    QFETCH(game::Role, playerRole);
    QFETCH(Keys, keys);
    const bool oneKeyEach = keys != Keys::TabAndSpace;
    const std::uint64_t seed = testsupport::findSeed(playerRole, [playerRole](const testsupport::GameTrace &trace) {
        return trace.playerSurvived && (playerRole != game::Commissar || trace.krevelFound);
    });
    QVERIFY2(seed != 0, "no seed gives the wanted game");
    testsupport::ReplayNote note{QStringLiteral("seed %1").arg(seed)};

    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    activate(window);
    if (oneKeyEach)
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form.ListGame));
    testsupport::NullView nowhere;
    game::SeededRandom twinRandom(seed);
    game::Table twin(nowhere, twinRandom);
    twin.init(9);
    const game::Table &table = form.table();
    QCOMPARE(table.Roles, twin.Roles);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));

    // One move by the keys of the row.
    const auto play = [&](const testsupport::Move &move) {
        if (oneKeyEach) {
            keyOf(form, move, keys == Keys::Keypad);
            return;
        }
        QWidget *target
            = move.press ? static_cast<QWidget *>(form.BtnOK) : form.SeatButtons[static_cast<std::size_t>(move.seat)];
        tabTo(form, target);
        if (!QTest::currentTestFailed())
            key(form, Qt::Key_Space);
    };
    testsupport::playWholeGame(table, seed, note, [&](const testsupport::Move &move) {
        play(move);
        if (QTest::currentTestFailed())
            return;
        testsupport::perform(twin, move);
        QCOMPARE(table.Phase, twin.Phase);
        QCOMPARE(table.Votes, twin.Votes);
        QCOMPARE(table.Alive, twin.Alive);
        QCOMPARE(table.KnownKrevel, twin.KnownKrevel);
        QCOMPARE(table.CheckPending, twin.CheckPending);
        QCOMPARE(table.mainEnabled(), twin.mainEnabled());
        QCOMPARE(form.BtnOK->isEnabled(), twin.mainEnabled());
        if (oneKeyEach)
            QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.ListGame));
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form.BtnOK->text(), QStringLiteral("New Game"));
    QCOMPARE(form.EditHelp->text(), QStringLiteral("Game over"));

    // And the next game starts by the keyboard too.
    play(testsupport::Move{});
    QCOMPARE(table.Phase, game::PhaseIntroduction);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
    if (oneKeyEach)
        QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.ListGame));
}

void TestKeyboard::keyActsAsAClick_data()
{
    QTest::addColumn<KeyRow>("row");
    const std::vector<KeyRow> rows{
        {.name = "Space on Start", .focus = Focus::Target, .press = Press::Space, .changes = true},
        {.name = "Space on a seat before Start",
         .focus = Focus::Target,
         .target = Target::Seat,
         .seat = 3,
         .press = Press::Space},
        {.name = "Space on a seat in a day vote",
         .presses = 1,
         .focus = Focus::Target,
         .target = Target::NextChoice,
         .press = Press::Space,
         .changes = true},
        {.name = "Space on the own seat in a day vote",
         .presses = 1,
         .focus = Focus::Target,
         .target = Target::Seat,
         .seat = 0,
         .press = Press::Space,
         .changes = true},
        {.name = "Space on OK after the introduction",
         .role = game::Krevel,
         .presses = 1,
         .focus = Focus::Target,
         .press = Press::Space,
         .changes = true},
        {.name = "Space in the commissar's check",
         .role = game::Commissar,
         .focus = Focus::Target,
         .target = Target::LivingKrevel,
         .press = Press::Space,
         .changes = true},
        {.name = "Return from the log is Start", .focus = Focus::Log, .changes = true},
        {.name = "Enter from a seat is Start",
         .focus = Focus::OtherSeat,
         .target = Target::MainButton,
         .press = Press::Keypad,
         .changes = true},
        {.name = "digit before Start", .focus = Focus::Log, .target = Target::Seat, .seat = 3},
        {.name = "digit from the log in a day vote",
         .presses = 1,
         .focus = Focus::Log,
         .target = Target::NextChoice,
         .changes = true},
        {.name = "keypad digit from the prompt in a day vote",
         .presses = 1,
         .focus = Focus::Prompt,
         .target = Target::NextChoice,
         .press = Press::Keypad,
         .changes = true},
        {.name = "0 from a vote box in a day vote",
         .presses = 1,
         .focus = Focus::VoteBox,
         .target = Target::Seat,
         .seat = 0,
         .changes = true},
        {.name = "Return with the main button grey",
         .presses = 1,
         .focus = Focus::NameBox,
         .target = Target::MainButton},
        {.name = "digit from the main button after the introduction",
         .role = game::Krevel,
         .presses = 1,
         .focus = Focus::MainButton,
         .target = Target::Seat,
         .seat = 4},
        {.name = "digit in the commissar's check",
         .role = game::Commissar,
         .focus = Focus::VoteBox,
         .target = Target::LivingKrevel,
         .changes = true},
    };
    for (const KeyRow &row : rows)
        QTest::newRow(row.name) << row;
}

// The same click by mouse on one window and by its key on the twin leaves both alike, wherever the
// focus stands; and the focus stays there.
void TestKeyboard::keyActsAsAClick()
{
    QFETCH(KeyRow, row);
    const std::uint64_t seed = seedFor(row.role, row.target);
    QVERIFY(seed != 0);
    testsupport::ReplayNote note{QStringLiteral("seed %1").arg(seed)};

    Twins twins(seed);
    TFormGame &byMouse = twins.byMouse();
    TFormGame &byKey = twins.byKey();
    QVERIFY(twins.mouseWindow.show());
    activate(twins.keyWindow);
    std::int32_t t = -1;
    const QString unreached = reachPosition(twins, row.presses, row.target, row.seat, &t);
    QVERIFY2(unreached.isEmpty(), qPrintable(unreached));
    const Snapshot before = snapshot(byKey, *pictures_);
    QVERIFY2(snapshot(byMouse, *pictures_) == before, qPrintable(differences(snapshot(byMouse, *pictures_), before)));

    const auto clicked = [t](TFormGame &form) -> QWidget * {
        return t < 0 ? static_cast<QWidget *>(form.BtnOK) : form.SeatButtons[static_cast<std::size_t>(t)];
    };
    QWidget *focus = nullptr;
    switch (row.focus) {
    case Focus::Log:
        focus = byKey.ListGame;
        break;
    case Focus::Prompt:
        focus = byKey.EditHelp;
        break;
    case Focus::VoteBox:
        focus = byKey.VoteBoxes[5];
        break;
    case Focus::NameBox:
        focus = byKey.NameBoxes[2];
        break;
    case Focus::OtherSeat:
        focus = byKey.SeatButtons[7];
        break;
    case Focus::MainButton:
        focus = byKey.BtnOK;
        break;
    case Focus::Target:
        focus = clicked(byKey);
        break;
    }
    QVERIFY(focus->isEnabled());
    tabTo(byKey, focus);
    QCOMPARE(snapshot(byKey, *pictures_), before); // moving the focus changes nothing

    QTest::mouseClick(clicked(byMouse), Qt::LeftButton);
    if (row.press == Press::Space)
        key(byKey, Qt::Key_Space);
    else
        keyOf(byKey, testsupport::Move{t < 0, t}, row.press == Press::Keypad);

    const Snapshot mouse = snapshot(byMouse, *pictures_);
    const Snapshot keys = snapshot(byKey, *pictures_);
    QVERIFY2(keys == mouse, qPrintable(differences(mouse, keys)));
    QCOMPARE(keys == before, !row.changes);
    // The focus stays, unless the control it stood on went grey.
    if (focus->isEnabled())
        QCOMPARE(describe(byKey, QApplication::focusWidget()), describe(byKey, focus));
}

void TestKeyboard::heldKeyActsOnce_data()
{
    QTest::addColumn<Qt::Key>("code");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("a digit") << Qt::Key_2;
    QTest::newRow("L") << Qt::Key_L;
}

// Held, a key acts as one press: Return plays one step, not several; a digit is one click; L speaks once.
void TestKeyboard::heldKeyActsOnce()
{
    QFETCH(Qt::Key, code);
    const std::uint64_t seed = testsupport::seedDealing(game::Krevel);
    testsupport::ShownWindow heldWindow(seed);
    testsupport::ShownWindow onceWindow(seed);
    TFormGame &held = heldWindow.form;
    TFormGame &once = onceWindow.form;
    QVERIFY(onceWindow.show());
    activate(heldWindow);
    // A krevel's "Start" shows the partner and waits for "OK", which a repeat would press at once.
    if (code != Qt::Key_Return) {
        held.BtnOKClick();
        held.BtnOKClick();
        once.BtnOKClick();
        once.BtnOKClick();
    }
    const int spoken = held.liveRegion().times();
    hold(held, code, 8);
    if (code == Qt::Key_L) {
        QCOMPARE(held.liveRegion().times() - spoken, 1);
        QCOMPARE(held.liveRegion().said(), once.lastNews());
    } else if (code == Qt::Key_Return)
        once.BtnOKClick();
    else
        once.buttononclick(once.SeatButtons[2]);
    QVERIFY2(snapshot(held, *pictures_) == snapshot(once, *pictures_),
             qPrintable(differences(snapshot(once, *pictures_), snapshot(held, *pictures_))));
}

// In a day vote after a seat was put out, a krevel found and the player's vote cast, L says the last
// press's lines and the prompt, T says the table; neither changes anything.
void TestKeyboard::lastNewsAndTableAreSaid()
{
    const std::uint64_t seed = testsupport::findSeed(game::Commissar, [](const testsupport::GameTrace &trace) {
        return trace.krevelFound && trace.deadWhileOpen && trace.moves > 8;
    });
    QVERIFY(seed != 0);
    testsupport::ReplayNote note{QStringLiteral("seed %1").arg(seed)};
    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    activate(window);
    const game::Table &table = form.table();
    game::SeededRandom choose(testsupport::chooserSeed(seed));
    const auto found = [&table] {
        for (const std::int32_t k : table.KnownKrevel) {
            if (table.Alive[static_cast<std::size_t>(k)] != 0)
                return true;
        }
        return false;
    };
    const auto wanted = [&] {
        const bool out = std::count(table.Alive.begin(), table.Alive.end(), std::uint8_t{0}) > 0;
        return out && found() && table.Phase == game::PhaseDayVote && table.mainEnabled() && table.Votes[0] > 0;
    };
    QStringList lastLines;
    while (!wanted()) {
        QVERIFY2(table.Phase != game::PhaseOver, "the game ends before the position");
        const std::optional<testsupport::Move> move
            = testsupport::nextMove(table, choose, testsupport::Preference::FindKrevel);
        if (!move)
            QFAIL("the game waits for nothing the player can do");
        const int before = form.ListGame->count();
        keyOf(form, *move, false);
        lastLines.clear();
        for (int row = form.ListGame->count() - before - 1; row >= 0; --row)
            lastLines << form.ListGame->line(row);
    }
    const Snapshot before = snapshot(form, *pictures_);
    QVERIFY(!lastLines.isEmpty()); // the player's vote is logged

    key(form, Qt::Key_L);
    QCOMPARE(form.liveRegion().said(), (lastLines << QStringLiteral("Press ok")).join(QStringLiteral(".\n")));

    key(form, Qt::Key_T);
    QStringList seats;
    for (std::int32_t i = 0; i < 9; ++i) {
        const auto at = static_cast<std::size_t>(i);
        QString told = game::toQString(table.seatName(i));
        const bool known = std::find(table.KnownKrevel.begin(), table.KnownKrevel.end(), i) != table.KnownKrevel.end();
        if (i == 0)
            told += QStringLiteral(", commissar");
        else if (table.Alive[at] == 0)
            told += QStringLiteral(", eliminated");
        else if (known)
            told += QStringLiteral(", krevel");
        if (table.Alive[at] != 0 && table.Votes[at] >= 0)
            told += QStringLiteral(", vote ") + game::toQString(table.seatName(table.Votes[at]));
        seats << told;
    }
    QCOMPARE(form.liveRegion().said(), (seats << QStringLiteral("Press ok")).join(QStringLiteral(".\n")));
    QVERIFY2(form.liveRegion().said().contains(QStringLiteral("eliminated")), "no seat is out");
    QVERIFY2(snapshot(form, *pictures_) == before, qPrintable(differences(before, snapshot(form, *pictures_))));
    QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.ListGame));
}

void TestKeyboard::lastNewsBeforeAnyPressIsTheFirstGame()
{
    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    TFormGame &form = window.form;
    activate(window);
    key(form, Qt::Key_L);
    QCOMPARE(form.liveRegion().said(),
             QStringLiteral("=============.\nNew game.\nGame with 9 gamers.\nYou role are "
                            "honest.\nYou are honest . Press start"));
}

// Return on "New Game" with the focus in a seat's vote box: the new seat's vote box has it, at the
// same step of the tab chain.
void TestKeyboard::newGameLeavesTheFocusInPlace()
{
    testsupport::ShownWindow window(12);
    TFormGame &form = window.form;
    activate(window);
    game::SeededRandom choose(12);
    QVERIFY(testsupport::playToEnd(form.table(), choose) >= 0);
    tabTo(form, form.VoteBoxes[4]);
    key(form, Qt::Key_Return);
    QCOMPARE(form.BtnOK->text(), QStringLiteral("Start"));
    QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, form.VoteBoxes[4]));
}

// While the modal error box is open, the game's keys do nothing, and nothing reaches the table from
// inside the box's loop: neither the keys sent to the window nor a click that comes through.
void TestKeyboard::errorBoxHoldsTheGame()
{
    testsupport::ShownWindow window(testsupport::seedDealing(game::Krevel));
    TFormGame &form = window.form;
    activate(window);
    testsupport::PictureFolder folder;
    QVERIFY(folder.isValid());
    // A krevel's "Start" shows the partner's picture, which is missing.
    folder.spoil(QStringLiteral("Krevel.bmp"), testsupport::Fault::Missing);

    std::optional<Snapshot> atBox;
    std::optional<Snapshot> afterKeys;
    int toldAtBox = 0;
    int toldAfterKeys = 0;
    bool modal = false;
    form.setErrorBox([&](QWidget *parent, const QString &title, const QString &message) {
        QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
        QTimer::singleShot(0, &box, [&] {
            modal = QApplication::activeModalWidget() == &box;
            atBox = snapshot(form, *pictures_);
            toldAtBox = form.liveRegion().times();
            for (const Qt::Key code : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_2, Qt::Key_L, Qt::Key_T})
                key(form, code);
            form.BtnOKClick();
            form.buttononclick(form.SeatButtons[2]);
            afterKeys = snapshot(form, *pictures_);
            toldAfterKeys = form.liveRegion().times();
            box.done(QMessageBox::Ok);
        });
        box.exec();
    });
    key(form, Qt::Key_Return);
    QVERIFY(modal);
    if (!atBox || !afterKeys)
        QFAIL("the error box did not come up");
    QVERIFY2(*afterKeys == *atBox, qPrintable(differences(*atBox, *afterKeys)));
    // Neither L nor T told the live region anything, not even the text it held.
    QCOMPARE(toldAfterKeys, toldAtBox);
    // Once the box is closed the keys act again: L tells the last news once more.
    const int toldBefore = form.liveRegion().times();
    key(form, Qt::Key_L);
    QCOMPARE(form.liveRegion().times(), toldBefore + 1);
    QCOMPARE(form.liveRegion().said(), form.lastNews());
}

// A box that joins the window after it was built, as a new game's seats do, keeps none of the game's
// keys for itself: from there L speaks once, Return presses Start and a digit votes. The game's boxes
// are all read-only: a box that takes typing would keep its printable keys, and the game has none.
void TestKeyboard::keysActFromALaterControl()
{
    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    TFormGame &form = window.form;
    activate(window);
    auto *later = new QLineEdit(form.clientArea());
    later->setReadOnly(true);
    later->show();
    later->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(later));

    const int spoken = form.liveRegion().times();
    key(form, Qt::Key_L);
    QCOMPARE(form.liveRegion().times() - spoken, 1);
    key(form, Qt::Key_Return);
    QCOMPARE(form.table().Phase, game::PhaseDayVote);
    key(form, Qt::Key_3);
    QCOMPARE(form.table().Votes[0], 3);
    QCOMPARE(later->text(), QString());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(later));
}

// The controls by the names the rows give them.
QWidget *controlNamed(const TFormGame &form, const QString &name)
{
    if (name == QLatin1String("log"))
        return form.ListGame;
    if (name == QLatin1String("main button"))
        return form.BtnOK;
    if (name == QLatin1String("prompt"))
        return form.EditHelp;
    if (name == QLatin1String("seat button"))
        return form.SeatButtons[4];
    if (name == QLatin1String("name box"))
        return form.NameBoxes[5];
    return form.VoteBoxes[6];
}

void TestKeyboard::helpOpensFromAnyControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byEscape"); // or by the window's close button
    QTest::newRow("from the log, closed by Escape") << QStringLiteral("log") << true;
    QTest::newRow("from the main button, closed by its close button") << QStringLiteral("main button") << false;
    QTest::newRow("from the prompt, closed by Escape") << QStringLiteral("prompt") << true;
    QTest::newRow("from a seat's button, closed by its close button") << QStringLiteral("seat button") << false;
    QTest::newRow("from a seat's name box, closed by Escape") << QStringLiteral("name box") << true;
    QTest::newRow("from a seat's vote box, closed by its close button") << QStringLiteral("vote box") << false;
}

// F1 opens the help from whichever control has the focus. While it is open the game takes no key,
// and F1 opens no second one; closed, it leaves the game as it was and the focus where it was.
void TestKeyboard::helpOpensFromAnyControl()
{
    QFETCH(QString, control);
    QFETCH(bool, byEscape);
    testsupport::ShownWindow window(testsupport::seedDealing(game::Krevel));
    TFormGame &form = window.form;
    activate(window);
    // Made hidden once the first game is told, so that F1 has only to show it.
    QTRY_COMPARE(form.findChildren<HelpWindow *>().size(), qsizetype{1});
    QVERIFY(!form.findChildren<HelpWindow *>().first()->isVisible());
    QWidget *focused = controlNamed(form, control);
    tabTo(form, focused);
    QCOMPARE(describe(form, QApplication::focusWidget()), describe(form, focused));
    const Snapshot before = snapshot(form, *pictures_);
    const int said = form.liveRegion().times();

    key(form, Qt::Key_F1);
    const QList<HelpWindow *> opened = form.findChildren<HelpWindow *>();
    QCOMPARE(opened.size(), qsizetype{1});
    const QPointer<HelpWindow> help = opened.first();
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(QApplication::activeModalWidget(), help.data());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(help->text()));
    // The game's keys, to the help and to the window behind it, do nothing; F1 again opens no other.
    // (Return in the help presses its Close button, as in any dialog.)
    for (const Qt::Key code : {Qt::Key_1, Qt::Key_L, Qt::Key_T, Qt::Key_F1})
        QTest::keyClick(help->windowHandle(), code);
    for (const Qt::Key code : {Qt::Key_Return, Qt::Key_1, Qt::Key_L, Qt::Key_T, Qt::Key_F1})
        QTest::keyClick(form.windowHandle(), code);
    QVERIFY(!help.isNull());
    QCOMPARE(form.findChildren<HelpWindow *>().size(), qsizetype{1});
    QVERIFY(snapshot(form, *pictures_) == before);
    QCOMPARE(form.liveRegion().times(), said);

    // A reader walks down the text before closing it.
    QTest::keyClick(help->windowHandle(), Qt::Key_Down);
    QVERIFY(help->text()->textCursor().position() > 0);
    if (byEscape)
        QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    else
        help->windowHandle()->close(); // what the window manager's close button asks
    // Kept, hidden, for a reader that may still ask about it and for the next F1.
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(!help.isNull());
    QTRY_COMPARE(describe(form, QApplication::focusWidget()), describe(form, focused));
    QVERIFY2(snapshot(form, *pictures_) == before, qPrintable(differences(before, snapshot(form, *pictures_))));
    // And the game's keys act again.
    key(form, Qt::Key_L);
    QCOMPARE(form.liveRegion().times(), said + 1);

    // F1 again shows the same help, from its start, its text focused.
    key(form, Qt::Key_F1);
    QCOMPARE(form.findChildren<HelpWindow *>(), QList<HelpWindow *>{help.data()});
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(help->text()));
    QCOMPARE(help->text()->textCursor().position(), 0);
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QTRY_COMPARE(describe(form, QApplication::focusWidget()), describe(form, focused));
}

// Ctrl+Q closes the window, from a text box too, as its close button does.
void TestKeyboard::quitClosesTheWindow()
{
    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    TFormGame &form = window.form;
    activate(window);
    tabTo(form, form.NameBoxes[2]);
    key(form, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form.isVisible());
}

void TestKeyboard::firstGameIsToldOnceActive_data()
{
    QTest::addColumn<bool>("pictureFails");
    QTest::newRow("the first game") << false;
    QTest::newRow("the first game, its picture missing") << true;
}

// The first game's news goes out once, as the window is active with a control focused, and after
// the error box when the player's picture fails; the window made active again tells it no more.
void TestKeyboard::firstGameIsToldOnceActive()
{
    QFETCH(bool, pictureFails);
    testsupport::PictureFolder folder;
    QVERIFY(folder.isValid());
    if (pictureFails)
        folder.spoil(QStringLiteral("Peace.bmp"), testsupport::Fault::Missing);

    testsupport::ShownWindow window(testsupport::seedDealing(game::Honest));
    TFormGame &form = window.form;
    int saidAtBox = -1;
    form.setErrorBox([&](QWidget *, const QString &, const QString &) { saidAtBox = form.liveRegion().times(); });
    activate(window);
    QString first = QStringLiteral("=============.\nNew game.\nGame with 9 gamers.\nYou role are honest");
    if (pictureFails)
        QTRY_COMPARE(saidAtBox, 0);
    else
        first += QStringLiteral(".\nYou are honest . Press start");
    QTRY_COMPARE(form.liveRegion().times(), 1);
    QCOMPARE(form.liveRegion().said(), first);

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCoreApplication::processEvents();
    QCOMPARE(form.liveRegion().times(), 1);
    QCOMPARE(form.lastNews(), first);
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
