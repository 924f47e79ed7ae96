// The real program on Qt's Wayland platform under a headless weston: its window shows with its title,
// a whole game is played through the controls' AT-SPI actions, and the window closes the way a
// compositor closes it, with a clean exit and nothing said on stderr.
#include "picture_names.h"
#include "program_output.h"
#include "qt_text.h"
#include "wayland_desktop.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <set>
#include <vector>

// Last: GLib's C headers, under AT-SPI's.
#include "atspi_objects.h"

using namespace testsupport;

namespace {

// Start-up under the sanitizers is slow; a healthy program answers well within a second.
constexpr int StartTimeoutMs = 30000;
constexpr int AnswerTimeoutMs = 20000;
// Far more moves than a game of nine seats can take: a game that does not end is a failure.
constexpr int MaxMoves = 400;

constexpr QLatin1String Caption("Krevel ver1.00EN");
constexpr QLatin1String AppId("org.krevel.Krevel");

// The program's controls, found once in its accessible tree.
struct Controls {
    Accessible prompt;
    Accessible log;
    Accessible mainButton;
    std::vector<Accessible> seats;
    std::vector<Accessible> voteBoxes;
};

} // namespace

class TestWayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void windowShowsWithItsTitle();
    void playsAGameToItsEnd();
    void closesCleanly();

private:
    QString programErrors() const;
    QString findControls();
    // The state a move changes, as one line: the prompt, the main button, the log's length, the vote.
    QString state();
    std::optional<WaylandToplevel> mainWindow();

    WaylandDesktop desktop_;
    GroupProcess krevel_;
    QTemporaryDir work_;
    bool atspiUp_ = false;
    Accessible application_;
    Controls window_;
    QStringList moves_;
};

void TestWayland::initTestCase()
{
    const QString missing = WaylandDesktop::missing();
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no Wayland desktop with a screen reader: missing ") + missing));
    QVERIFY2(QFile::exists(QStringLiteral(KREVEL_BINARY)), KREVEL_BINARY);
    QVERIFY(work_.isValid());
    const QString uncopied = copyPictures(QStringLiteral(KREVEL_PICTURES_DIR), work_.path());
    QVERIFY2(uncopied.isEmpty(), qPrintable(uncopied));

    QString failure = desktop_.start(StartTimeoutMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure + QLatin1Char('\n') + desktop_.errors()));
    desktop_.enterFromThisProcess();
    QVERIFY2(atspi_init() == 0, "atspi_init() failed");
    atspiUp_ = true;

    QProcessEnvironment environment = desktop_.environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    // Qt's Wayland platform leaves libwayland-client's proxies and Mesa's EGL driver (unloaded before
    // the leaks are reported) at exit; the suppressions find them by their whole stacks.
    wholeAllocationStacks(environment);
    krevel_.process().setWorkingDirectory(work_.path());
    krevel_.process().setStandardOutputFile(work_.filePath(QStringLiteral("stdout.txt")));
    krevel_.process().setStandardErrorFile(work_.filePath(QStringLiteral("stderr.txt")));
    failure = krevel_.start(QStringLiteral(KREVEL_BINARY), {}, environment, StartTimeoutMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestWayland::cleanupTestCase()
{
    window_ = {};
    application_.reset();
    krevel_.stop();
    if (atspiUp_)
        atspi_exit();
    atspiUp_ = false;
    desktop_.stop();
}

void TestWayland::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    qInfo().noquote() << QStringLiteral("Moves made: %1\nThe program's stderr: %2\n%3")
                             .arg(moves_.join(QStringLiteral("; ")), programErrors(), desktop_.errors());
}

QString TestWayland::programErrors() const
{
    QFile file(work_.filePath(QStringLiteral("stderr.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

std::optional<WaylandToplevel> TestWayland::mainWindow()
{
    for (const WaylandToplevel &toplevel : desktop_.relay().toplevels()) {
        if (!toplevel.destroyed && QString::fromStdString(toplevel.title).startsWith(Caption))
            return toplevel;
    }
    return std::nullopt;
}

// The compositor is asked for a window with the program's title and application id, and a picture
// is committed to it; a screen reader finds the same window.
void TestWayland::windowShowsWithItsTitle()
{
    std::optional<WaylandToplevel> shown;
    pumpUntil(
        [&] {
            shown = mainWindow();
            return (shown && shown->mapped) || !krevel_.running();
        },
        StartTimeoutMs);
    QVERIFY2(krevel_.running(), qPrintable(howItEnded(krevel_.process(), programErrors())));
    QStringList seen;
    for (const WaylandToplevel &toplevel : desktop_.relay().toplevels())
        seen << QStringLiteral("\"%1\" (%2)%3")
                    .arg(QString::fromStdString(toplevel.title), QString::fromStdString(toplevel.appId),
                         toplevel.mapped ? QStringLiteral(" shown") : QString());
    if (!shown || !shown->mapped)
        QFAIL(qPrintable(QStringLiteral("no window titled \"%1...\" shown within %2 ms; the program's windows: [%3]")
                             .arg(Caption)
                             .arg(StartTimeoutMs)
                             .arg(seen.join(QStringLiteral(", ")))));
    // The desktop matches the window to its menu entry by this id.
    QCOMPARE(QString::fromStdString(shown->appId), QString(AppId));

    const Accessible desktop(atspi_get_desktop(0));
    QVERIFY(desktop);
    Accessible frame;
    pumpUntil(
        [&] {
            for (int k = 0; k < childCount(desktop.get()) && !application_; ++k) {
                Accessible app = child(desktop.get(), k);
                if (app && name(app.get()) == QStringLiteral("Krevel"))
                    application_ = std::move(app);
            }
            if (application_)
                frame = child(application_.get(), 0);
            return (frame && childCount(frame.get()) > 0) || !krevel_.running();
        },
        StartTimeoutMs);
    QVERIFY2(frame, "a screen reader found no application \"Krevel\" with a window");
    atspi_accessible_set_cache_mask(application_.get(), ATSPI_CACHE_NONE);
    QVERIFY2(name(frame.get()).startsWith(Caption), qPrintable(quoted(name(frame.get()))));
    const QString missing = findControls();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

QString TestWayland::findControls()
{
    QStringList seatNames;
    for (int i = 0; i < 9; ++i)
        seatNames << seatName(i);
    window_.seats.resize(9);
    window_.voteBoxes.resize(9);
    const Accessible frame = child(application_.get(), 0);
    walk(frame.get(), 0, [&](AtspiAccessible *object) {
        const AtspiRole itemRole = role(object);
        const QString itemName = name(object);
        const auto keep
            = [object](Accessible &slot) { slot.reset(static_cast<AtspiAccessible *>(g_object_ref(object))); };
        if (itemRole == ATSPI_ROLE_PUSH_BUTTON) {
            const auto seat = seatNames.indexOf(itemName);
            keep(seat >= 0 ? window_.seats[static_cast<std::size_t>(seat)] : window_.mainButton);
        } else if (itemRole == ATSPI_ROLE_LIST && itemName == QStringLiteral("Game log")) {
            keep(window_.log);
        } else if (itemName == QStringLiteral("Prompt")) {
            keep(window_.prompt);
        } else if (itemName.startsWith(QStringLiteral("Vote of "))) {
            const auto seat = seatNames.indexOf(itemName.mid(8));
            if (seat >= 0)
                keep(window_.voteBoxes[static_cast<std::size_t>(seat)]);
        }
    });
    QStringList missing;
    if (!window_.prompt)
        missing << QStringLiteral("the prompt");
    if (!window_.log)
        missing << QStringLiteral("the game log");
    if (!window_.mainButton)
        missing << QStringLiteral("the main button");
    for (int i = 0; i < 9; ++i) {
        if (!window_.seats[static_cast<std::size_t>(i)])
            missing << QStringLiteral("seat ") + seatName(i);
        if (!window_.voteBoxes[static_cast<std::size_t>(i)])
            missing << QStringLiteral("the vote box of ") + seatName(i);
    }
    return missing.isEmpty() ? QString()
                             : QStringLiteral("a screen reader misses ") + missing.join(QStringLiteral(", "));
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
                return after != before || !krevel_.running();
            },
            AnswerTimeoutMs);
        QVERIFY2(krevel_.running(), qPrintable(howItEnded(krevel_.process(), programErrors())));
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
    const std::optional<WaylandToplevel> shown = mainWindow();
    if (!shown)
        QFAIL("the program's window was not found");
    QVERIFY(desktop_.relay().close(*shown));
    QProcess &program = krevel_.process();
    QVERIFY2(program.waitForFinished(AnswerTimeoutMs),
             qPrintable(QStringLiteral("the program still runs %1 ms after its window was closed; stderr:\n%2")
                            .arg(AnswerTimeoutMs)
                            .arg(tailOf(programErrors()))));
    QVERIFY2(endedCleanly(program), qPrintable(howItEnded(program, programErrors())));
    const QString unexpected = unexpectedOutput(programErrors());
    QVERIFY2(unexpected.isEmpty(), qPrintable(QStringLiteral("the program said on stderr: ") + unexpected));
}

QTEST_GUILESS_MAIN(TestWayland)
#include "test_wayland.moc"
