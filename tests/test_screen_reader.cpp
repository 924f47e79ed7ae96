// What a screen reader hears of the game over AT-SPI: its window, each press's news, the log walked by keys.
#include "moves.h"
#include "picture_names.h"
#include "program_output.h"
#include "qt_text.h"
#include "random.h"
#include "recording_view.h"
#include "seeds.h"
#include "table.h"
#include "x11_client.h"
#include "x11_desktop.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Last: GLib's C headers, under AT-SPI's; X11's key names are macros alone.
#include "program_reader.h"
#include <X11/keysym.h>

using namespace testsupport;

namespace {

// Start-up under the sanitizers is slow; a healthy program answers well within a second.
constexpr int StartTimeoutMs = 30000;
constexpr int AnswerTimeoutMs = 20000;
// Orca drops events once more than this many wait in its queue: the news of a press that sent more
// before it may never be heard.
constexpr int FloodMark = 50;

// What a screen reader would say of a text: the text, or that there was none to read.
QString heard(const std::optional<QString> &text)
{
    return text ? quoted(*text) : QStringLiteral("nothing (no Text interface)");
}

// What a button reports as the keyboard shortcut of its press action.
QString keyBinding(AtspiAccessible *object)
{
    const Ref<AtspiAction> face(atspi_accessible_get_action_iface(object));
    if (!face)
        return QStringLiteral("<no Action interface>");
    GError *error = nullptr;
    const int count = atspi_action_get_n_actions(face.get(), &error);
    for (int k = 0; k < count; ++k) {
        if (take(atspi_action_get_action_name(face.get(), k, &error)) == QStringLiteral("Press"))
            return take(atspi_action_get_key_binding(face.get(), k, &error)) + take(error);
    }
    return QStringLiteral("<no action Press>") + take(error);
}

// How a test presses a button: through the action a screen reader offers, by Space on the focused
// button, or by a click of the mouse.
enum class Press : std::uint8_t { Action, Key, Mouse };

QString pressName(Press how)
{
    switch (how) {
    case Press::Action:
        return QStringLiteral("its action");
    case Press::Key:
        return QStringLiteral("Space");
    case Press::Mouse:
        return QStringLiteral("the mouse");
    }
    return {};
}

// What a reader hears of a press: its new lines, oldest first, each a sentence, then the prompt.
QString spoken(const QStringList &lines, const QString &prompt)
{
    return (QStringList(lines) << prompt).join(QStringLiteral(".\n"));
}

// The program's game played beside it on a bare table from the same seed, with the same moves:
// what each press should be heard as.
class Mirror {
public:
    explicit Mirror(std::uint64_t seed) : random_(seed), table_(view_, random_), choose_(testsupport::chooserSeed(seed))
    {
        table_.init(9);
    }

    const game::Table &table() const { return table_; }
    // The moves the seeds' traces make, so that a seed found by its trace plays the same here.
    std::optional<testsupport::Move> nextMove()
    {
        return testsupport::nextMove(table_, choose_, testsupport::Preference::FindKrevel);
    }

    // Makes the move; returns what a reader should hear of it, or nothing for a press that changes nothing.
    QString perform(const testsupport::Move &move)
    {
        const std::size_t before = view_.log.size();
        const std::string prompt = view_.prompt;
        testsupport::perform(table_, move);
        added_.clear();
        for (std::size_t k = before; k < view_.log.size(); ++k)
            added_ << game::toQString(view_.log[k]);
        if (added_.isEmpty() && view_.prompt == prompt)
            return {};
        return spoken(added_, game::toQString(view_.prompt));
    }
    // The last move's lines, oldest first.
    const QStringList &added() const { return added_; }
    QString prompt() const { return game::toQString(view_.prompt); }
    int lines() const { return static_cast<int>(view_.log.size()); }

private:
    testsupport::RecordingView view_;
    game::SeededRandom random_;
    game::Table table_;
    game::SeededRandom choose_;
    QStringList added_;
};

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void readsTheWindowAtStart_data();
    void readsTheWindowAtStart();
    void startIsPressedThroughItsAction_data();
    void startIsPressedThroughItsAction();
    void eachPressIsHeard_data();
    void eachPressIsHeard();
    void aPressThatChangesNothingSaysNothing();
    void keysAreHeardAsClicks_data();
    void keysAreHeardAsClicks();
    void shortcutsAreReported();
    void helpIsRead();
    void downWalksTheLog();
    void closesCleanlyWhileRead();

private:
    // Starts a program on the private desktop and finds its window; returns why it failed, or "".
    QString launch(const QString &program, const QStringList &arguments = {});
    QString launchDealing(game::Role role);
    void stopProgram();
    QString stderrPath() const;
    QString programErrors() const { return reader_.programErrors(); }
    QString activateWindow();
    QString outlineOfWindow() const { return reader_.outlineOfWindow(); }
    QString press(AtspiAccessible *button, Press how);
    // Lets every event the program sent so far arrive.
    void settle();
    // The texts of the live news heard since the events were cleared, in order.
    QStringList liveTexts();
    // Waits for the news of a press and returns why it was not exactly the one expected, or "".
    QString hearExactly(const QString &expected);
    // Why a press sent a reader too many events before its news, or "".
    QString floodBeforeNews();
    // Why a reader had to go through anything before a press's news but the focused control's own
    // change and the pressed button's states, or "". Only the events from the press's own, the
    // first event it caused, are looked at: a silent press before it leaves its events in the log,
    // whose controls this press may have taken away.
    QString othersBeforeNews(AtspiAccessible *pressed, std::size_t from = 0);
    // Presses a key; returns why it could not be pressed, or "".
    static QString pressKey(guint keysym);
    // Compares the log's newest lines and the prompt, as a reader reads them, with the mirror's.
    QString readsAsMirror(const Mirror &mirror);
    // Makes the move on the mirror, then on the program by pressOnProgram (which says why it could
    // not, or ""); sets *expected to what a reader should hear. Returns why the press was not heard
    // exactly so, once and with no flood before it, or the window not read as the mirror shows it;
    // or "". After a press that should say nothing the events are kept: had it sent anything, that
    // comes before the next press's news.
    template <typename Pressing>
    QString pressHeard(Mirror &mirror, const testsupport::Move &move, Pressing pressOnProgram, QString *expected);
    AtspiAccessible *buttonOf(const testsupport::Move &move) const
    {
        return move.press ? window_.mainButton.get() : window_.seats[static_cast<std::size_t>(move.seat)].get();
    }
    // Waits until an item of the log is focused and selected after a key; returns its index or -1.
    int focusedLogItem(QString &why);
    bool logHasFocus(AtspiAccessible *focused);
    QString focusLog();

    X11Desktop desktop_;
    ProgramReader reader_;
    Controls &window_ = reader_.window;
    int launches_ = 0;
    QTemporaryDir work_;
    bool atspiUp_ = false;
    std::unique_ptr<EventLog> events_;
    QString role_;
    unsigned long shown_ = 0; // the program's X window
    // The news heard as the window was first made active, then made active again, and why too many
    // events came before it, or "".
    QStringList firstNews_;
    QString firstFlood_;
    bool silentBefore_ = false; // the last press said nothing
};

void TestScreenReader::initTestCase()
{
    const QString missing = X11Desktop::missing();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no desktop for a screen reader: missing ") + missing));
    QVERIFY2(QFile::exists(QStringLiteral(KREVEL_BINARY)), KREVEL_BINARY);
    QVERIFY2(QFile::exists(QStringLiteral(READER_HOST)), READER_HOST);
    QVERIFY(work_.isValid());
    const QString uncopied = testsupport::copyPictures(QStringLiteral(KREVEL_PICTURES_DIR), work_.path());
    QVERIFY2(uncopied.isEmpty(), qPrintable(uncopied));

    const QString failure = desktop_.start(StartTimeoutMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + QLatin1Char('\n') + desktop_.errors()));
    desktop_.enterFromThisProcess();
    QVERIFY2(atspi_init() == 0, "atspi_init() failed");
    atspiUp_ = true;

    // Listening before any program starts: Qt's bridge sends only the kinds of events that some
    // reader listens to, and it asks which when it starts. Values and properties too, as Orca does:
    // a bridge that cannot send one of those says so on stderr.
    events_ = std::make_unique<EventLog>();
    std::vector<const char *> types{
        "object:text-changed",
        "object:state-changed:focused",
        "object:state-changed:selected",
        "object:state-changed:showing",
        "object:selection-changed",
        "object:value-changed",
        "object:property-change",
        "focus:",
        // Counted among a press's events before its news, as Orca counts them.
        "object:text-caret-moved",
        "object:text-selection-changed",
        "object:state-changed:sensitive",
    };
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    types.push_back("object:announcement");
#endif
    for (const char *type : types) {
        const QString refused = events_->listen(type);
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
    }
}

void TestScreenReader::cleanupTestCase()
{
    stopProgram();
    events_.reset();
    if (atspiUp_)
        atspi_exit();
    atspiUp_ = false;
    desktop_.stop();
}

void TestScreenReader::cleanup()
{
    if (QTest::currentTestFailed()) {
        qInfo().noquote() << QStringLiteral("The player's role: %1\nThe window as a reader lists it:\n%2\n"
                                            "Events heard: %3\nThe program's stderr: %4")
                                 .arg(role_.isEmpty() ? QStringLiteral("unknown") : role_, outlineOfWindow(),
                                      events_ ? events_->describe() : QString(), programErrors());
    }
    stopProgram();
    if (events_)
        events_->clear();
    silentBefore_ = false;
}

QString TestScreenReader::launch(const QString &program, const QStringList &arguments)
{
    stopProgram();
    ++launches_;
    QProcessEnvironment environment = desktop_.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    QString failure = reader_.start(program, arguments, environment, work_.path(), stderrPath(), StartTimeoutMs);
    if (failure.isEmpty())
        failure = activateWindow();
    return failure;
}

QString TestScreenReader::launchDealing(game::Role role)
{
    role_ = game::toQString(game::text::RoleNames[role]);
    return launch(QStringLiteral(READER_HOST), {QString::number(testsupport::seedDealing(role))});
}

void TestScreenReader::stopProgram()
{
    reader_.stop(); // ends the program and all it started
    shown_ = 0;
}

QString TestScreenReader::stderrPath() const
{
    return work_.filePath(QStringLiteral("stderr-%1.txt").arg(launches_));
}

// No window manager runs on the private server, so the test gives the window the keyboard focus
// as one would when the window is mapped; Qt makes a window active only on that.
QString TestScreenReader::activateWindow()
{
    X11Client display;
    if (!display.open(desktop_.displayName()))
        return QStringLiteral("cannot connect to ") + desktop_.displayName();
    const auto pid = static_cast<unsigned long>(reader_.process().processId());
    pumpUntil(
        [&] {
            const std::optional<TopWindow> window
                = display.shown([pid](const TopWindow &candidate) { return candidate.pid == pid; });
            shown_ = window ? window->id : 0;
            return shown_ != 0 || !reader_.running();
        },
        StartTimeoutMs);
    if (shown_ == 0)
        return QStringLiteral("the program mapped no window of its own (_NET_WM_PID %1) within %2 ms")
            .arg(pid)
            .arg(StartTimeoutMs);
    // The first game's news goes out once the window is active: counted from there, as a press's is.
    settle();
    events_->clear();
    display.focus(shown_);
    if (!pumpUntil([&] { return hasState(window_.frame.get(), ATSPI_STATE_ACTIVE); }, AnswerTimeoutMs))
        return QStringLiteral("a screen reader never heard the window become active once it had the keyboard "
                              "focus (states %1)")
            .arg(statesOf(window_.frame.get()));
    pumpUntil([&] { return !liveTexts().isEmpty(); }, AnswerTimeoutMs);
    settle();
    firstNews_ = liveTexts();
    firstFlood_ = floodBeforeNews();
    // Focused elsewhere and back, the window tells it no second time.
    events_->clear();
    display.focus(0);
    pumpUntil([&] { return !hasState(window_.frame.get(), ATSPI_STATE_ACTIVE); }, AnswerTimeoutMs);
    display.focus(shown_);
    if (!pumpUntil([&] { return hasState(window_.frame.get(), ATSPI_STATE_ACTIVE); }, AnswerTimeoutMs))
        return QStringLiteral("a screen reader never heard the window become active again");
    settle();
    firstNews_ << liveTexts();
    events_->clear();
    return {};
}

void TestScreenReader::readsTheWindowAtStart_data()
{
    QTest::addColumn<int>("dealt"); // the player's role, or -1 for the program's own deal

    QTest::newRow("the program") << -1;
    QTest::newRow("honest") << int{game::Honest};
    QTest::newRow("krevel") << int{game::Krevel};
    QTest::newRow("commissar") << int{game::Commissar};
}

void TestScreenReader::readsTheWindowAtStart()
{
    QFETCH(int, dealt);
    const QString notStarted
        = dealt < 0 ? launch(QStringLiteral(KREVEL_BINARY)) : launchDealing(static_cast<game::Role>(dealt));
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));

    // The newest line names the player's role, which the rest is read against.
    const QStringList log = childNames(window_.log.get());
    static const QRegularExpression roleLine(QStringLiteral("^You role are (honest|krevel|commissar)$"));
    const QRegularExpressionMatch match = roleLine.match(log.value(0));
    QVERIFY2(match.hasMatch() && (dealt < 0 || match.captured(1) == role_),
             qPrintable(QStringLiteral("a screen reader heard the newest log line as %1; expected "
                                       "\"You role are %2\"")
                            .arg(log.isEmpty() ? QStringLiteral("nothing") : quoted(log.first()),
                                 dealt < 0 ? QStringLiteral("<honest, krevel or commissar>") : role_)));
    role_ = match.captured(1);

    QStringList wrong;
    // The log, newest line first: a fresh program's first game.
    const QStringList expectedLog{QStringLiteral("You role are ") + role_, QStringLiteral("Game with 9 gamers"),
                                  QStringLiteral("New game"), QStringLiteral("=============")};
    if (log != expectedLog)
        wrong << QStringLiteral("the log as [%1], expected [%2]")
                     .arg(log.join(QStringLiteral(" | ")), expectedLog.join(QStringLiteral(" | ")));
    for (int k = 0; k < log.size(); ++k) {
        const Accessible item = child(window_.log.get(), k);
        if (!item || role(item.get()) != ATSPI_ROLE_LIST_ITEM || indexInParent(item.get()) != k)
            wrong << QStringLiteral("log line %1 as a %2 at index %3, expected a list item at index %1")
                         .arg(k)
                         .arg(item ? roleName(item.get()) : QStringLiteral("missing child"))
                         .arg(item ? indexInParent(item.get()) : -1);
    }

    // The main button is named by its caption; the player's seat shows the role, the others nothing yet.
    if (name(window_.mainButton.get()) != QStringLiteral("Start"))
        wrong
            << QStringLiteral("the main button as %1, expected \"Start\"").arg(quoted(name(window_.mainButton.get())));
    for (int i = 0; i < 9; ++i) {
        const QString told = description(window_.seats[static_cast<std::size_t>(i)].get());
        const QString expected = i == 0 ? role_ : QString();
        if (told != expected)
            wrong << QStringLiteral("seat %1 described as %2, expected %3")
                         .arg(quoted(seatName(i)), quoted(told), quoted(expected));
    }

    // The prompt and the boxes are read-only texts, read through the Text interface.
    const auto check = [&](AtspiAccessible *object, const QString &expected) {
        const std::optional<QString> read = text(object);
        if (read != expected)
            wrong << QStringLiteral("%1 read as %2, expected %3")
                         .arg(quoted(name(object)), heard(read), quoted(expected));
        if (!hasState(object, ATSPI_STATE_READ_ONLY))
            wrong << QStringLiteral("%1 not read-only (states %2)").arg(quoted(name(object)), statesOf(object));
    };
    check(window_.prompt.get(), QStringLiteral("You are %1 . Press start").arg(role_));
    for (int i = 0; i < 9; ++i) {
        check(window_.nameBoxes[static_cast<std::size_t>(i)].get(), seatName(i));
        check(window_.voteBoxes[static_cast<std::size_t>(i)].get(), QString());
    }
    // Nothing was pressed: the news is the first game's, once, as the window first became active.
    QStringList oldestFirst = log;
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    const QString first = spoken(oldestFirst, QStringLiteral("You are %1 . Press start").arg(role_));
    if (firstNews_ != QStringList{first})
        wrong << QStringLiteral("the first game's news as [%1], expected once %2")
                     .arg(firstNews_.join(QStringLiteral(" | ")), quoted(first));
    if (!firstFlood_.isEmpty())
        wrong << QStringLiteral("the first game's news came after ") + firstFlood_;
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("at start a screen reader heard ") + wrong.join(QStringLiteral("; "))));
}

void TestScreenReader::startIsPressedThroughItsAction_data()
{
    QTest::addColumn<int>("dealt");

    QTest::newRow("honest") << int{game::Honest};
    QTest::newRow("krevel") << int{game::Krevel};
    QTest::newRow("commissar") << int{game::Commissar};
}

void TestScreenReader::startIsPressedThroughItsAction()
{
    QFETCH(int, dealt);
    const QString notStarted = launchDealing(static_cast<game::Role>(dealt));
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    const QStringList before = childNames(window_.log.get());
    events_->clear();
    const QString refused = press(window_.mainButton.get(), Press::Action);
    QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("the main button ") + refused));

    const bool krevel = dealt == game::Krevel;
    const QString expectedPrompt
        = krevel ? QStringLiteral("It is 1st night, krevel introduce") : QStringLiteral("Morning. Please vote");
    // The new lines just above the old ones, oldest first; but for a krevel the votes follow.
    QStringList firstNew{QStringLiteral("Night for krevel introduce")};
    if (!krevel)
        firstNew << QStringLiteral("Morning");
    const qsizetype leastAdded = firstNew.size() + (krevel ? 0 : 1);
    const auto logMovedOn = [&] {
        const QStringList now = childNames(window_.log.get());
        const qsizetype added = now.size() - before.size();
        if (added < leastAdded || now.mid(added) != before)
            return false;
        for (qsizetype k = 0; k < firstNew.size(); ++k) {
            if (now[added - 1 - k] != firstNew[k])
                return false;
        }
        return true;
    };
    pumpUntil([&] { return logMovedOn() && !liveTexts().isEmpty(); }, AnswerTimeoutMs);
    settle();

    const QStringList after = childNames(window_.log.get());
    const qsizetype added = after.size() - before.size();
    QStringList expectedNew = firstNew;
    if (!krevel)
        expectedNew << QStringLiteral("<votes>");
    std::reverse(expectedNew.begin(), expectedNew.end());
    QVERIFY2(logMovedOn(),
             qPrintable(QStringLiteral("after Start a screen reader heard the log as [%1]; expected "
                                       "[%2] above the old lines [%3]")
                            .arg(after.join(QStringLiteral(" | ")), expectedNew.join(QStringLiteral(" | ")),
                                 before.join(QStringLiteral(" | ")))));

    // The prompt, which does not have the focus, changed without an event: a reader reads its new
    // text when it gets there.
    QStringList wrong;
    const std::optional<QString> prompt = text(window_.prompt.get());
    if (prompt != expectedPrompt)
        wrong << QStringLiteral("the prompt read as %1, expected %2").arg(heard(prompt), quoted(expectedPrompt));
    if (const QString others = othersBeforeNews(window_.mainButton.get()); !others.isEmpty())
        wrong << others;
    // The press's news: the new lines, oldest first, then the prompt, once.
    QStringList newOldestFirst = after.mid(0, added);
    std::reverse(newOldestFirst.begin(), newOldestFirst.end());
    const QStringList news = liveTexts();
    if (news != QStringList{spoken(newOldestFirst, expectedPrompt)})
        wrong << QStringLiteral("the press's news as [%1], expected once %2")
                     .arg(news.join(QStringLiteral(" | ")), quoted(spoken(newOldestFirst, expectedPrompt)));
    if (!krevel) {
        // Above "Morning": the computers' votes, each shown in its voter's vote box.
        static const QRegularExpression voteLine(QStringLiteral("^([1-8]) comp votes for (you|[1-8] comp)$"));
        for (qsizetype k = 0; k < added - firstNew.size(); ++k) {
            const QRegularExpressionMatch vote = voteLine.match(after[k]);
            if (!vote.hasMatch()) {
                wrong << QStringLiteral("log line %1 as %2, expected a computer's vote").arg(k).arg(quoted(after[k]));
                continue;
            }
            const auto voter = static_cast<std::size_t>(vote.captured(1).toInt());
            const std::optional<QString> box = text(window_.voteBoxes[voter].get());
            if (box != vote.captured(2))
                wrong << QStringLiteral("\"Vote of %1 comp\" read as %2, expected %3")
                             .arg(vote.captured(1), heard(box), quoted(vote.captured(2)));
        }
    } else {
        // The krevels see each other: their vote boxes say so, and their seats show the krevel.
        int krevels = 0;
        for (int i = 0; i < 9; ++i) {
            const std::optional<QString> box = text(window_.voteBoxes[static_cast<std::size_t>(i)].get());
            const QString seen = description(window_.seats[static_cast<std::size_t>(i)].get());
            if (box == QStringLiteral("krevel")) {
                ++krevels;
                if (seen != QStringLiteral("krevel"))
                    wrong << QStringLiteral("seat %1 described as %2, expected \"krevel\"")
                                 .arg(quoted(seatName(i)), quoted(seen));
            } else if (box != QString()) {
                wrong << QStringLiteral("\"Vote of %1\" read as %2, expected \"krevel\" or \"\"")
                             .arg(seatName(i), heard(box));
            }
        }
        if (text(window_.voteBoxes[0].get()) != QStringLiteral("krevel") || krevels != 2)
            wrong << QStringLiteral("%1 vote boxes read \"krevel\", expected 2, the player's among them").arg(krevels);
        if (name(window_.mainButton.get()) != QStringLiteral("OK"))
            wrong
                << QStringLiteral("the main button as %1, expected \"OK\"").arg(quoted(name(window_.mainButton.get())));
    }
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("after Start a screen reader heard ") + wrong.join(QStringLiteral("; "))));
}

QString TestScreenReader::press(AtspiAccessible *button, Press how)
{
    GError *error = nullptr;
    switch (how) {
    case Press::Action:
        return doAction(button, QStringLiteral("Press"));
    case Press::Key: {
        const Ref<AtspiComponent> component(atspi_accessible_get_component_iface(button));
        if (!component || atspi_component_grab_focus(component.get(), &error) == 0)
            return QStringLiteral("did not take the focus when asked") + take(error);
        if (!pumpUntil([&] { return hasState(button, ATSPI_STATE_FOCUSED); }, AnswerTimeoutMs))
            return QStringLiteral("was never told focused (states %1)").arg(statesOf(button));
        if (atspi_generate_keyboard_event(XK_space, nullptr, ATSPI_KEY_SYM, &error) == 0)
            return QStringLiteral("could not be pressed with Space") + take(error);
        return {};
    }
    case Press::Mouse: {
        const Ref<AtspiComponent> component(atspi_accessible_get_component_iface(button));
        AtspiRect *box
            = component ? atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error) : nullptr;
        if (box == nullptr)
            return QStringLiteral("has no place on the screen") + take(error);
        const int x = box->x + box->width / 2;
        const int y = box->y + box->height / 2;
        g_free(box);
        if (atspi_generate_mouse_event(x, y, "b1c", &error) == 0)
            return QStringLiteral("could not be clicked at %1, %2").arg(x).arg(y) + take(error);
        return {};
    }
    }
    return {};
}

void TestScreenReader::settle()
{
    // The program answers in order: what it sent before this answer has arrived with it.
    if (window_.frame)
        (void)name(window_.frame.get());
    while (g_main_context_iteration(nullptr, FALSE) != 0) {}
}

QStringList TestScreenReader::liveTexts()
{
    QStringList texts;
    for (const Heard &event : events_->events()) {
        if (!event.source)
            continue;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Announced: readers take the text as it comes.
        if (!event.type.startsWith(QStringLiteral("object:announcement")))
            continue;
        const QString said = event.data;
#else
        // A notification shown: Orca 43 speaks its name and then its labels, and shows its labels alone
        // on a braille display. So the news stands in its labels, and a name would be heard unseen.
        if (event.type != QStringLiteral("object:state-changed:showing") || event.detail1 != 1
            || role(event.source.get()) != ATSPI_ROLE_NOTIFICATION)
            continue;
        QStringList labels;
        for (int k = 0; k < childCount(event.source.get()); ++k) {
            const Accessible label = child(event.source.get(), k);
            if (label && (role(label.get()) == ATSPI_ROLE_LABEL || role(label.get()) == ATSPI_ROLE_STATIC))
                labels << name(label.get());
        }
        const QString named = name(event.source.get());
        const QString said
            = (named.isEmpty() ? QString() : QStringLiteral("<named %1, not on a braille display> ").arg(named))
            + labels.join(QString());
#endif
        // Orca speaks it without a word of its own only from a notification inside a status bar.
        const Accessible holder = parentOf(event.source.get());
        const bool bare = role(event.source.get()) == ATSPI_ROLE_NOTIFICATION && holder
            && role(holder.get()) == ATSPI_ROLE_STATUS_BAR;
        texts << (bare
                      ? QString()
                      : QStringLiteral("<from %1, not a status bar's notification> ").arg(roleName(event.source.get())))
                + said;
    }
    return texts;
}

QString TestScreenReader::hearExactly(const QString &expected)
{
    pumpUntil([&] { return !liveTexts().isEmpty(); }, AnswerTimeoutMs);
    settle();
    const QStringList news = liveTexts();
    if (news == QStringList{expected})
        return {};
    return QStringLiteral("a screen reader heard the news [%1]; expected once %2")
        .arg(news.isEmpty() ? QStringLiteral("none") : news.join(QStringLiteral(" | ")), quoted(expected));
}

QString TestScreenReader::readsAsMirror(const Mirror &mirror)
{
    QStringList wrong;
    const int count = childCount(window_.log.get());
    if (count != mirror.lines())
        wrong << QStringLiteral("the log has %1 lines, expected %2").arg(count).arg(mirror.lines());
    QStringList newest;
    for (qsizetype k = 0; k < mirror.added().size() && k < count; ++k) {
        const Accessible item = child(window_.log.get(), static_cast<int>(k));
        newest.prepend(item ? name(item.get()) : QStringLiteral("<no line %1>").arg(k));
    }
    if (newest != mirror.added())
        wrong << QStringLiteral("the newest lines, oldest first, as [%1], expected [%2]")
                     .arg(newest.join(QStringLiteral(" | ")), mirror.added().join(QStringLiteral(" | ")));
    const std::optional<QString> prompt = text(window_.prompt.get());
    if (prompt != mirror.prompt())
        wrong << QStringLiteral("the prompt read as %1, expected %2").arg(heard(prompt), quoted(mirror.prompt()));
    return wrong.join(QStringLiteral("; "));
}

void TestScreenReader::eachPressIsHeard_data()
{
    QTest::addColumn<qulonglong>("seed");

    using testsupport::GameTrace;
    QTest::newRow("honest") << qulonglong{testsupport::seedDealing(game::Honest)};
    QTest::newRow("krevel") << qulonglong{testsupport::seedDealing(game::Krevel)};
    QTest::newRow("commissar finds a krevel")
        << qulonglong{testsupport::findSeed(game::Commissar, [](const GameTrace &game) { return game.krevelFound; })};
    // Once the player is out, one press plays the rest of the game.
    QTest::newRow("the player out") << qulonglong{
        testsupport::findSeed(game::Honest, [](const GameTrace &game) { return !game.playerSurvived; })};
}

// A whole game and the next one's start, each move by action, key or mouse in turn: every press is
// heard once, as its lines and the prompt, and the program says nothing on stderr.
void TestScreenReader::eachPressIsHeard()
{
    QFETCH(qulonglong, seed);
    const QString notStarted = launch(QStringLiteral(READER_HOST), {QString::number(seed)});
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    Mirror mirror(seed);
    role_ = game::toQString(game::text::RoleNames[mirror.table().Roles[0]]);
    for (int moves = 0;; ++moves) {
        QVERIFY2(moves < 500, "the game did not end within 500 moves");
        const bool over = mirror.table().Phase == game::PhaseOver;
        // Once the game is over, "New Game" starts the next.
        const std::optional<testsupport::Move> move = over ? testsupport::Move{} : mirror.nextMove();
        if (!move)
            QFAIL(qPrintable(QStringLiteral("move %1: the game waits for nothing the player can do").arg(moves)));
        const Press how = static_cast<Press>(moves % 3);
        AtspiAccessible *button
            = move->press ? window_.mainButton.get() : window_.seats[static_cast<std::size_t>(move->seat)].get();
        const QString what
            = QStringLiteral("move %1 (%2 by %3)")
                  .arg(moves)
                  .arg(move->press ? quoted(name(button)) : QStringLiteral("seat ") + quoted(name(button)),
                       pressName(how));
        QString expected;
        const QString wrong = pressHeard(
            mirror, *move,
            [&] {
                const QString refused = press(button, how);
                return refused.isEmpty() ? refused : QStringLiteral("the button ") + refused;
            },
            &expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(what + QStringLiteral(": ") + wrong));
        if (over && !expected.isEmpty())
            break;
    }
    const QString errors = unexpectedOutput(programErrors());
    QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("the program wrote to stderr: ") + errors));
}

// A second wrong seat in the day vote changes nothing, so it says nothing; the next seat is heard alone.
void TestScreenReader::aPressThatChangesNothingSaysNothing()
{
    const std::uint64_t seed = testsupport::seedDealing(game::Honest);
    const QString notStarted = launch(QStringLiteral(READER_HOST), {QString::number(seed)});
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    Mirror mirror(seed);
    role_ = QStringLiteral("honest");
    // Each step: the move on the mirror, what it should say, the press on the program.
    struct Step {
        testsupport::Move move;
        QString heard;
    };
    const std::vector<Step> steps{
        {testsupport::Move{}, {}}, // Start: its lines and the day vote's prompt, as the mirror tells
        {testsupport::Move{false, 0}, QStringLiteral("Incorrect choice")},
        {testsupport::Move{false, 0}, QString()},
        {testsupport::Move{false, 1}, QStringLiteral("you votes for 1 comp.\nPress ok")},
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const testsupport::Move &move = steps[k].move;
        AtspiAccessible *button
            = move.press ? window_.mainButton.get() : window_.seats[static_cast<std::size_t>(move.seat)].get();
        QString expected;
        const QString wrong = pressHeard(
            mirror, move,
            [&] {
                const QString refused = press(button, Press::Action);
                return refused.isEmpty() ? refused : QStringLiteral("the button ") + refused;
            },
            &expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1: ").arg(k) + wrong));
        if (k > 0)
            QCOMPARE(expected, steps[k].heard);
    }
}
template <typename Pressing> QString TestScreenReader::pressHeard(Mirror &mirror, const testsupport::Move &move,
                                                                  Pressing pressOnProgram, QString *expected)
{
    if (!silentBefore_)
        events_->clear();
    *expected = mirror.perform(move);
    const std::size_t pressedAt = events_->events().size();
    if (QString refused = pressOnProgram(); !refused.isEmpty())
        return refused;
    silentBefore_ = expected->isEmpty();
    if (silentBefore_)
        return {};
    if (QString unheard = hearExactly(*expected); !unheard.isEmpty())
        return unheard;
    if (QString flood = floodBeforeNews(); !flood.isEmpty())
        return flood;
    if (QString others = othersBeforeNews(buttonOf(move), pressedAt); !others.isEmpty())
        return others;
    return readsAsMirror(mirror);
}

namespace {

// Whether the event carries the news.
bool isNews(const Heard &event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return event.type.startsWith(QStringLiteral("object:announcement"));
#else
    return event.type == QStringLiteral("object:state-changed:showing") && event.detail1 == 1 && event.source
        && role(event.source.get()) == ATSPI_ROLE_NOTIFICATION;
#endif
}

} // namespace

QString TestScreenReader::othersBeforeNews(AtspiAccessible *pressed, std::size_t from)
{
    QStringList others;
    const std::vector<Heard> events = events_->events();
    for (std::size_t at = from; at < events.size(); ++at) {
        const Heard &event = events[at];
        if (isNews(event))
            break;
        AtspiAccessible *source = event.source.get();
        if (source == nullptr) {
            others << event.type;
            continue;
        }
        // The focus moving, and the pressed button's states, are known by the event alone; only the
        // rest is asked of the program.
        if (event.type.startsWith(QStringLiteral("object:state-changed:focused"))
            || event.type.startsWith(QStringLiteral("focus:"))
            || (source == pressed && event.type.startsWith(QStringLiteral("object:state-changed:"))))
            continue;
        // Whatever the control that has the focus says of itself; the notification hides before it
        // shows with the new text.
        if (hasState(source, ATSPI_STATE_FOCUSED) || role(source) == ATSPI_ROLE_NOTIFICATION)
            continue;
        others << QStringLiteral("%1 %2 from %3 %4")
                      .arg(event.type)
                      .arg(event.detail1)
                      .arg(roleName(source), quoted(name(source)));
    }
    if (others.isEmpty())
        return {};
    return QStringLiteral("before the news a reader went through events of controls without the focus: ")
        + others.join(QStringLiteral("; "));
}

QString TestScreenReader::floodBeforeNews()
{
    const std::vector<Heard> events = events_->events();
    int before = 0;
    QStringList kinds;
    for (const Heard &event : events) {
        if (isNews(event))
            break;
        ++before;
        kinds << event.type;
    }
    if (before < FloodMark)
        return {};
    return QStringLiteral("%1 events before the news, past a screen reader's flood mark of %2: %3")
        .arg(before)
        .arg(FloodMark)
        .arg(kinds.join(QStringLiteral(", ")));
}

QString TestScreenReader::pressKey(guint keysym)
{
    GError *error = nullptr;
    if (atspi_generate_keyboard_event(keysym, nullptr, ATSPI_KEY_SYM, &error) == 0)
        return QStringLiteral("the key %1 could not be pressed").arg(keysym) + take(error);
    return {};
}

void TestScreenReader::keysAreHeardAsClicks_data()
{
    QTest::addColumn<qulonglong>("seed");
    QTest::newRow("krevel") << qulonglong{testsupport::seedDealing(game::Krevel)};
    QTest::newRow("commissar finds a krevel")
        << qulonglong{testsupport::findSeed(game::Commissar, [](const GameTrace &game) { return game.krevelFound; })};
}

// A whole game by the seats' digits and Return, the focus left where the window put it: each key is
// heard as the click it stands for, with no flood before it; then L says the last news again, and T
// the table as a reader reads it.
void TestScreenReader::keysAreHeardAsClicks()
{
    QFETCH(qulonglong, seed);
    const QString notStarted = launch(QStringLiteral(READER_HOST), {QString::number(seed)});
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    Mirror mirror(seed);
    role_ = game::toQString(game::text::RoleNames[mirror.table().Roles[0]]);
    QString last;
    for (int moves = 0; mirror.table().Phase != game::PhaseOver; ++moves) {
        QVERIFY2(moves < 500, "the game did not end within 500 moves");
        const std::optional<testsupport::Move> move = mirror.nextMove();
        if (!move)
            QFAIL(qPrintable(QStringLiteral("move %1: the game waits for nothing the player can do").arg(moves)));
        const QString what
            = QStringLiteral("move %1 (%2)")
                  .arg(moves)
                  .arg(move->press ? QStringLiteral("Return") : QStringLiteral("the digit %1").arg(move->seat));
        QString expected;
        const QString wrong = pressHeard(
            mirror, *move, [&] { return pressKey(move->press ? XK_Return : XK_0 + static_cast<guint>(move->seat)); },
            &expected);
        QVERIFY2(wrong.isEmpty(), qPrintable(what + QStringLiteral(": ") + wrong));
        if (!expected.isEmpty())
            last = expected;
    }

    events_->clear();
    QVERIFY2(pressKey(XK_l).isEmpty(), "L could not be pressed");
    const QString againUnheard = hearExactly(last);
    QVERIFY2(againUnheard.isEmpty(), qPrintable(QStringLiteral("L: ") + againUnheard));

    // The table as a reader reads it: each seat's name, its picture's description, its vote box.
    QStringList seats;
    for (std::size_t i = 0; i < window_.seats.size(); ++i) {
        QStringList parts{name(window_.seats[i].get())};
        if (const QString shown = description(window_.seats[i].get()); !shown.isEmpty())
            parts << shown;
        if (const QString vote = text(window_.voteBoxes[i].get()).value_or(QString()); !vote.isEmpty())
            parts << QStringLiteral("vote ") + vote;
        seats << parts.join(QStringLiteral(", "));
    }
    events_->clear();
    QVERIFY2(pressKey(XK_t).isEmpty(), "T could not be pressed");
    const QString tableUnheard = hearExactly(spoken(seats, mirror.prompt()));
    QVERIFY2(tableUnheard.isEmpty(), qPrintable(QStringLiteral("T: ") + tableUnheard));

    // Return starts the next game, whose new seats a reader finds named as the first game's were.
    events_->clear();
    const QString expected = mirror.perform(testsupport::Move{});
    QVERIFY2(pressKey(XK_Return).isEmpty(), "Return could not be pressed");
    const QString newGameUnheard = hearExactly(expected);
    QVERIFY2(newGameUnheard.isEmpty(), qPrintable(QStringLiteral("New Game: ") + newGameUnheard));
    const QString flood = floodBeforeNews();
    QVERIFY2(flood.isEmpty(), qPrintable(QStringLiteral("New Game: ") + flood));
    const QString others = othersBeforeNews(window_.mainButton.get());
    QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("New Game: ") + others));
    Accessible frame = std::move(window_.frame);
    window_ = {};
    window_.frame = std::move(frame);
    const QString missing = findControls(window_);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("after New Game ") + missing));
    const QString errors = unexpectedOutput(programErrors());
    QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("the program wrote to stderr: ") + errors));
}

// Each seat button says its digit as its shortcut, and the main button Return.
void TestScreenReader::shortcutsAreReported()
{
    const QString notStarted = launchDealing(game::Honest);
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    QStringList wrong;
    for (std::size_t i = 0; i < window_.seats.size(); ++i) {
        const QString told = keyBinding(window_.seats[i].get());
        if (told != QString::number(i))
            wrong << QStringLiteral("seat %1 as %2").arg(quoted(seatName(static_cast<int>(i))), quoted(told));
    }
    const QString main = keyBinding(window_.mainButton.get());
    if (main != QStringLiteral("Return"))
        wrong << QStringLiteral("the main button as %1").arg(quoted(main));
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("a screen reader heard the shortcuts of ") + wrong.join(QStringLiteral("; "))));
}

// F1 opens the help: a window a reader names by its title, with the rules and the keys as text it
// can read; Escape closes it and the game's window is active again. Closed, it is kept for a reader
// that may still ask about it, and F1 shows it again.
void TestScreenReader::helpIsRead()
{
    const QString notStarted = launchDealing(game::Honest);
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    const Accessible application = parentOf(window_.frame.get());
    QVERIFY(application);
    const QString title = game::toQString(game::text::HelpTitle);
    const auto helpWindow = [&]() -> Accessible {
        for (int k = 0; k < childCount(application.get()); ++k) {
            Accessible window = child(application.get(), k);
            if (window && name(window.get()) == title && hasState(window.get(), ATSPI_STATE_SHOWING))
                return window;
        }
        return {};
    };
    // Opened twice, closed twice: a reader that still holds the help's text once it is closed reads
    // the same text, and the program finds every object it is asked about.
    Accessible kept;
    for (int opening = 1; opening <= 2; ++opening) {
        const QString when = QStringLiteral("at F1 number %1: ").arg(opening);
        QVERIFY2(pressKey(XK_F1).isEmpty(), "F1 could not be pressed");
        Accessible help;
        QVERIFY2(pumpUntil([&] { return static_cast<bool>(help = helpWindow()); }, AnswerTimeoutMs),
                 qPrintable(when
                            + QStringLiteral("no window named %1 among [%2]")
                                  .arg(quoted(title), childNames(application.get()).join(QStringLiteral(" | ")))));
        QVERIFY2(role(help.get()) == ATSPI_ROLE_DIALOG,
                 qPrintable(when + QStringLiteral("the help is a %1").arg(roleName(help.get()))));
        Accessible shown;
        walk(help.get(), 0, [&](AtspiAccessible *object) {
            if (!shown && name(object) == game::toQString(game::text::HelpText))
                shown.reset(static_cast<AtspiAccessible *>(g_object_ref(object)));
        });
        const std::optional<QString> read = shown ? text(shown.get()) : std::nullopt;
        QStringList lines;
        outline(help.get(), 0, lines);
        QVERIFY2(
            read && read->contains(QStringLiteral("Who wins")) && read->contains(QStringLiteral("Ctrl+Q")),
            qPrintable(
                when
                + QStringLiteral("the help's text read as %1 in\n%2").arg(heard(read), lines.join(QLatin1Char('\n')))));
        if (!kept)
            kept = std::move(shown);
        QVERIFY2(pressKey(XK_Escape).isEmpty(), "Escape could not be pressed");
        QVERIFY2(pumpUntil([&] { return !helpWindow() && hasState(window_.frame.get(), ATSPI_STATE_ACTIVE); },
                           AnswerTimeoutMs),
                 qPrintable(when
                            + QStringLiteral("the help did not close on Escape, or the game's window is not "
                                             "active again")));
        const std::optional<QString> afterwards = text(kept.get());
        QVERIFY2(afterwards && afterwards->contains(QStringLiteral("Who wins")),
                 qPrintable(when + QStringLiteral("the closed help's text read as %1").arg(heard(afterwards))));
    }
    const QString errors = unexpectedOutput(programErrors());
    QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("the program wrote to stderr: ") + errors));
}

int TestScreenReader::focusedLogItem(QString &why)
{
    // The item that told of its focus and is, when asked, focused and selected.
    const auto focusedItem = [&]() -> int {
        for (const Heard &event : events_->events()) {
            if (event.type != QStringLiteral("object:state-changed:focused") || event.detail1 != 1 || !event.source)
                continue;
            const Accessible holder = parentOf(event.source.get());
            if (holder.get() != window_.log.get() || role(event.source.get()) != ATSPI_ROLE_LIST_ITEM)
                continue;
            if (hasState(event.source.get(), ATSPI_STATE_FOCUSED) && hasState(event.source.get(), ATSPI_STATE_SELECTED))
                return indexInParent(event.source.get());
        }
        return -1;
    };
    int found = -1;
    pumpUntil(
        [&] {
            found = focusedItem();
            return found >= 0;
        },
        AnswerTimeoutMs);
    if (found < 0)
        why = QStringLiteral("no line of the log was told focused and selected (an object:state-changed:focused 1 "
                             "from a list item of \"Game log\" whose states hold focused and selected); a screen "
                             "reader heard: ")
            + events_->describe();
    return found;
}

// Whether the log or one of its lines has the focus.
bool TestScreenReader::logHasFocus(AtspiAccessible *focused)
{
    return focused == window_.log.get() || (focused != nullptr && parentOf(focused).get() == window_.log.get());
}

// Gives the focus to the log as a reader's user would: by asking for it, or else by Tab.
QString TestScreenReader::focusLog()
{
    if (hasState(window_.log.get(), ATSPI_STATE_FOCUSED))
        return {};
    // What got the focus since the events were cleared, or nothing.
    const auto focusedNow = [&]() -> Shared {
        Shared focused;
        for (const Heard &event : events_->events()) {
            if (event.type == QStringLiteral("object:state-changed:focused") && event.detail1 == 1)
                focused = event.source;
        }
        return focused;
    };
    events_->clear();
    const Ref<AtspiComponent> component(atspi_accessible_get_component_iface(window_.log.get()));
    GError *error = nullptr;
    if (component && atspi_component_grab_focus(component.get(), &error) != 0) {
        if (pumpUntil(
                [&] { return logHasFocus(focusedNow().get()) || hasState(window_.log.get(), ATSPI_STATE_FOCUSED); },
                AnswerTimeoutMs))
            return {};
        return QStringLiteral("the log took the focus when asked, yet was not told focused (states %1); a screen "
                              "reader heard: %2")
            .arg(statesOf(window_.log.get()), events_->describe());
    }
    g_clear_error(&error);
    // Qt's lists (QAccessibleTable) refuse GrabFocus: they offer no focus action.
    QStringList path;
    for (int tab = 0; tab < 60; ++tab) {
        events_->clear();
        if (atspi_generate_keyboard_event(XK_Tab, nullptr, ATSPI_KEY_SYM, &error) == 0)
            return QStringLiteral("Tab could not be pressed") + take(error);
        if (!pumpUntil([&] { return focusedNow() != nullptr; }, AnswerTimeoutMs))
            return QStringLiteral("the log refused the focus, and Tab moved it nowhere after [%1]; a screen reader "
                                  "heard: %2")
                .arg(path.join(QStringLiteral(", ")), events_->describe());
        if (logHasFocus(focusedNow().get()))
            return {};
        const Shared focused = focusedNow();
        path << roleName(focused.get()) + QLatin1Char(' ') + quoted(name(focused.get()));
    }
    return QStringLiteral("Tab never reached the log; it went through [%1]").arg(path.join(QStringLiteral(", ")));
}

void TestScreenReader::downWalksTheLog()
{
    const QString notStarted = launchDealing(game::Honest);
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    const QStringList lines = childNames(window_.log.get());
    const QString unfocused = focusLog();
    QVERIFY2(unfocused.isEmpty(), qPrintable(unfocused));

    // The current line, if the log has one already: Down goes to the line below it.
    int previous = -1;
    for (int k = 0; k < lines.size() && previous < 0; ++k) {
        const Accessible item = child(window_.log.get(), k);
        if (item && hasState(item.get(), ATSPI_STATE_FOCUSED))
            previous = k;
    }
    GError *error = nullptr;
    for (int press = 1; press <= 2; ++press) {
        events_->clear();
        QVERIFY2(atspi_generate_keyboard_event(XK_Down, nullptr, ATSPI_KEY_SYM, &error) != 0,
                 qPrintable(QStringLiteral("Down could not be pressed") + take(error)));
        QString why;
        const int index = focusedLogItem(why);
        QVERIFY2(index >= 0, qPrintable(QStringLiteral("after Down %1: ").arg(press) + why));
        const Accessible item = child(window_.log.get(), index);
        const QString heardName = name(item.get());
        QVERIFY2(index < lines.size() && heardName == lines[index],
                 qPrintable(QStringLiteral("after Down %1 a screen reader heard the focused line %2 as %3; expected "
                                           "the log's line %2, %4")
                                .arg(press)
                                .arg(index)
                                .arg(quoted(heardName),
                                     index < lines.size() ? quoted(lines[index]) : QStringLiteral("(no such line)"))));
        // From no current line the first Down may go to the newest line or, as Qt's views do, take
        // the newest as current on focus and go below it.
        const bool expected = previous < 0 ? index == 0 || index == 1 : index == previous + 1;
        QVERIFY2(expected,
                 qPrintable(QStringLiteral("Down %1 focused line %2 %3; expected %4")
                                .arg(press)
                                .arg(index)
                                .arg(quoted(heardName),
                                     previous < 0
                                         ? QStringLiteral("line 0 or 1, with no current line before")
                                         : QStringLiteral("line %1 %2, below the current line")
                                               .arg(previous + 1)
                                               .arg(previous + 1 < lines.size() ? quoted(lines[previous + 1])
                                                                                : QStringLiteral("(no such line)")))));
        // Only one line has the focus.
        for (int k = 0; k < lines.size(); ++k) {
            const Accessible other = child(window_.log.get(), k);
            QVERIFY2(
                k == index || !other || !hasState(other.get(), ATSPI_STATE_FOCUSED),
                qPrintable(
                    QStringLiteral("after Down %1 lines %2 and %3 are both focused").arg(press).arg(index).arg(k)));
        }
        previous = index;
    }
}

// Closed as a window manager closes it, while a reader still holds its objects, the program ends
// at once, having written nothing to stderr, not even at its exit under the sanitizers.
void TestScreenReader::closesCleanlyWhileRead()
{
    const QString notStarted = launch(QStringLiteral(KREVEL_BINARY));
    QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
    QVERIFY2(shown_ != 0, "the program's window was not found");
    // A press first, so that the window has spoken to the reader.
    events_->clear();
    const QString refused = press(window_.mainButton.get(), Press::Action);
    QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("the main button ") + refused));
    pumpUntil([&] { return !liveTexts().isEmpty(); }, AnswerTimeoutMs);
    const QStringList news = liveTexts();
    const std::optional<QString> prompt = text(window_.prompt.get());
    QVERIFY2(news.size() == 1 && prompt && news.first().endsWith(QStringLiteral(".\n") + *prompt),
             qPrintable(QStringLiteral("Start was heard as [%1], expected its lines and then the prompt %2")
                            .arg(news.join(QStringLiteral(" | ")), heard(prompt))));

    X11Client display;
    QVERIFY2(display.open(desktop_.displayName()),
             qPrintable(QStringLiteral("cannot connect to ") + desktop_.displayName()));
    display.close(shown_);
    const QString unclean = reader_.closedCleanly(AnswerTimeoutMs);
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));
}

QTEST_GUILESS_MAIN(TestScreenReader)
#include "test_screen_reader.moc"
