// The real program on Qt's Wayland platform under a headless weston: its window shows with its title,
// a whole game is played through the controls' AT-SPI actions, and the window closes the way a
// compositor closes it, with a clean exit and nothing said on stderr. Each test starts the program anew.
#include "picture_names.h"
#include "qt_text.h"
#include "wayland_desktop.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

// Last: GLib's C headers, under AT-SPI's.
#include "program_reader.h"

using namespace testsupport;

namespace {

// Start-up under the sanitizers is slow; a healthy program answers well within a second.
constexpr int StartTimeoutMs = 30000;
constexpr int AnswerTimeoutMs = 20000;
// Far more moves than a game of nine seats can take: a game that does not end is a failure.
constexpr int MaxMoves = 400;

constexpr QLatin1String Caption("Krevel ver1.00EN");
constexpr QLatin1String AppId("org.krevel.Krevel");

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void windowShowsWithItsTitle();
    void playsAGameToItsEnd();
    void closesCleanly();

private:
    // Starts the program on the desktop, waits for its window on the compositor and reads its
    // controls; returns why it failed, or "".
    QString launch();
    QString programErrors() const { return reader_.programErrors(); }
    // The state a move changes, as one line: the prompt, the main button, the log's length, the vote.
    QString state();
    // The program's window as the compositor knows it: of this launch's connections, not destroyed.
    std::optional<WaylandToplevel> mainWindow();

    WaylandDesktop desktop_;
    ProgramReader reader_;
    Controls &window_ = reader_.window;
    QTemporaryDir work_;
    bool atspiUp_ = false;
    int launches_ = 0;
    int connectionsBefore_ = -1; // the newest of the relay's connections before this launch
    std::optional<WaylandToplevel> shown_;
    QStringList moves_;
};

void TestWayland::initTestCase()
{
    const QString missing = WaylandDesktop::missing();
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("no Wayland desktop with a screen reader: missing ") + missing));
    QVERIFY2(QFile::exists(QStringLiteral(KREVEL_BINARY)), KREVEL_BINARY);
    QVERIFY(work_.isValid());
    const QString uncopied = copyPictures(QStringLiteral(KREVEL_PICTURES_DIR), work_.path());
    QVERIFY2(uncopied.isEmpty(), qPrintable(uncopied));

    QString failure = desktop_.start(StartTimeoutMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + QLatin1Char('\n') + desktop_.errors()));
    desktop_.enterFromThisProcess();
    QVERIFY2(atspi_init() == 0, "atspi_init() failed");
    atspiUp_ = true;
}

void TestWayland::cleanupTestCase()
{
    reader_.stop();
    if (atspiUp_)
        atspi_exit();
    atspiUp_ = false;
    desktop_.stop();
}

void TestWayland::init()
{
    moves_.clear();
    const QString failure = launch();
    QVERIFY2(failure.isEmpty(), qPrintable(failure + QLatin1Char('\n') + desktop_.errors()));
}

void TestWayland::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo().noquote() << QStringLiteral("Moves made: %1\nThe program's stderr: %2\n%3")
                                 .arg(moves_.join(QStringLiteral("; ")), programErrors(), desktop_.errors());
    reader_.stop();
    shown_.reset();
}

QString TestWayland::launch()
{
    ++launches_;
    for (const WaylandToplevel &toplevel : desktop_.relay().toplevels())
        connectionsBefore_ = std::max(connectionsBefore_, toplevel.connection);
    QProcessEnvironment environment = desktop_.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    // Qt's Wayland platform leaves libwayland-client's proxies and Mesa's EGL driver (unloaded before
    // the leaks are reported) at exit; the suppressions find them by their whole stacks.
    wholeAllocationStacks(environment);
    QString failure = reader_.start(QStringLiteral(KREVEL_BINARY), {}, environment, work_.path(),
                                    work_.filePath(QStringLiteral("stderr-%1.txt").arg(launches_)), StartTimeoutMs);
    if (!failure.isEmpty())
        return failure;

    // The compositor is asked for a window with the program's title, and a picture is committed to it.
    pumpUntil(
        [&] {
            shown_ = mainWindow();
            return (shown_ && shown_->mapped) || !reader_.running();
        },
        StartTimeoutMs);
    if (!reader_.running())
        return howItEnded(reader_.process(), programErrors());
    if (shown_ && shown_->mapped)
        return {};
    QStringList seen;
    for (const WaylandToplevel &toplevel : desktop_.relay().toplevels())
        seen << QStringLiteral("\"%1\" (%2)%3")
                    .arg(QString::fromStdString(toplevel.title), QString::fromStdString(toplevel.appId),
                         toplevel.mapped ? QStringLiteral(" shown") : QString());
    return QStringLiteral("no window titled \"%1...\" shown within %2 ms; the program's windows: [%3]")
        .arg(Caption)
        .arg(StartTimeoutMs)
        .arg(seen.join(QStringLiteral(", ")));
}

std::optional<WaylandToplevel> TestWayland::mainWindow()
{
    for (const WaylandToplevel &toplevel : desktop_.relay().toplevels()) {
        if (toplevel.connection > connectionsBefore_ && !toplevel.destroyed
            && QString::fromStdString(toplevel.title).startsWith(Caption))
            return toplevel;
    }
    return std::nullopt;
}

// The compositor is asked for a window with the program's title and application id, and a picture
// is committed to it; a screen reader finds the same window, with all its controls.
void TestWayland::windowShowsWithItsTitle()
{
    if (!shown_ || !shown_->mapped)
        QFAIL("the program's window was not shown");
    // The desktop matches the window to its menu entry by this id.
    QCOMPARE(QString::fromStdString(shown_->appId), QString(AppId));
    QVERIFY2(name(window_.frame.get()).startsWith(Caption), qPrintable(quoted(name(window_.frame.get()))));
}

QString TestWayland::state()
{
    return QStringLiteral("prompt %1, main button %2%3, %4 log lines, your vote %5")
        .arg(quoted(text(window_.prompt.get()).value_or(QStringLiteral("<no text>"))),
             quoted(name(window_.mainButton.get())),
             hasState(window_.mainButton.get(), ATSPI_STATE_ENABLED) ? QString() : QStringLiteral(" (disabled)"))
        .arg(childCount(window_.log.get()))
        .arg(quoted(text(window_.voteBoxes[0].get()).value_or(QString())));
}

// From Start to "Game over", as a screen reader's user plays: the main button when it is enabled,
// else a living seat the rules allow. Every move changes what the reader hears.
void TestWayland::playsAGameToItsEnd()
{
    QVERIFY2(window_.mainButton, "the window was not read");
    QCOMPARE(name(window_.mainButton.get()), QStringLiteral("Start"));
    std::set<int> partners; // the other krevel, when the player is one: never a valid pick
    bool over = false;
    for (int move = 0; move < MaxMoves && !over; ++move) {
        const QString before = state();
        const QString prompt = text(window_.prompt.get()).value_or(QString());
        if (prompt == QStringLiteral("It is 1st night, krevel introduce")) {
            for (int i = 1; i < 9; ++i) {
                if (text(window_.voteBoxes[static_cast<std::size_t>(i)].get()) == QStringLiteral("krevel"))
                    partners.insert(i);
            }
        }
        AtspiAccessible *control = nullptr;
        if (hasState(window_.mainButton.get(), ATSPI_STATE_ENABLED)) {
            control = window_.mainButton.get();
        } else {
            for (int i = 1; i < 9 && control == nullptr; ++i) {
                AtspiAccessible *seat = window_.seats[static_cast<std::size_t>(i)].get();
                if (partners.count(i) == 0 && description(seat) != QStringLiteral("eliminated"))
                    control = seat;
            }
        }
        QVERIFY2(control != nullptr, qPrintable(QStringLiteral("no move left at ") + before));
        moves_ << name(control);
        const QString refused = doAction(control, QStringLiteral("Press"));
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QString after;
        const bool changed = pumpUntil(
            [&] {
                after = state();
                return after != before || !reader_.running();
            },
            AnswerTimeoutMs);
        QVERIFY2(reader_.running(), qPrintable(howItEnded(reader_.process(), programErrors())));
        QVERIFY2(changed,
                 qPrintable(QStringLiteral("pressing %1 changed nothing within %2 ms: %3")
                                .arg(quoted(moves_.last()))
                                .arg(AnswerTimeoutMs)
                                .arg(before)));
        over = text(window_.prompt.get()) == QStringLiteral("Game over");
    }
    QVERIFY2(over, qPrintable(QStringLiteral("no game over after %1 moves: %2").arg(MaxMoves).arg(state())));
    QCOMPARE(name(window_.mainButton.get()), QStringLiteral("New Game"));
    // The newest lines tell who won.
    QStringList newest;
    for (int k = 0; k < 12; ++k) {
        if (const Accessible line = child(window_.log.get(), k))
            newest << name(line.get());
    }
    QVERIFY2(newest.contains(QStringLiteral("Citizens win")) || newest.contains(QStringLiteral("Krevel wins")),
             qPrintable(newest.join(QStringLiteral(" | "))));
    qInfo("%d moves: %s", static_cast<int>(moves_.size()), qPrintable(moves_.join(QStringLiteral(", "))));
}

// Closed as a compositor closes a window, the program ends at once with exit code 0 and no warning.
void TestWayland::closesCleanly()
{
    if (!shown_)
        QFAIL("the program's window was not found");
    QVERIFY(desktop_.relay().close(*shown_));
    const QString unclean = reader_.closedCleanly(AnswerTimeoutMs);
    QVERIFY2(unclean.isEmpty(), qPrintable(unclean));
}

QTEST_GUILESS_MAIN(TestWayland)
#include "test_wayland.moc"
