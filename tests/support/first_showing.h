// What the real program's first showing leaves on an X server: its window, an error box, or the
// player's picture, the sign that the first game's pictures loaded.
#pragma once

#include "program_output.h"
#include "seat_grid.h"
#include "x11_client.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTest>

#include <cstdint>
#include <vector>

namespace testsupport {

// The environment of the real program started on a test's private X server: none of the test's own
// platform settings (it runs offscreen), Qt's X11 platform on that server, and whole allocation
// stacks under the sanitizers.
inline QProcessEnvironment onXServer(QProcessEnvironment environment, const QString &display)
{
    for (const QString &key : environment.keys()) {
        if (key.startsWith(QStringLiteral("QT_QPA_")) || key == QStringLiteral("WAYLAND_DISPLAY")
            || key == QStringLiteral("SESSION_MANAGER"))
            environment.remove(key);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    wholeAllocationStacks(environment);
    return environment;
}

// Kills the program if it still runs when the test leaves, whichever way it leaves.
struct KillOnExit {
    explicit KillOnExit(QProcess &program) : process(program) {}
    KillOnExit(const KillOnExit &) = delete;
    KillOnExit &operator=(const KillOnExit &) = delete;
    ~KillOnExit()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QProcess &process;
};

// The main window's title begins with the game's name and version.
inline bool isMainWindow(const TopWindow &window)
{
    return window.title.startsWith(QLatin1String("Krevel ver1.00EN"));
}

// The error boxes carry the application's title alone; Qt's own 1 x 1 helper windows carry it too,
// and the box is a real window.
inline bool isErrorBox(const TopWindow &window)
{
    return window.title == QLatin1String("Krevel") && window.geometry.width() > 1 && window.geometry.height() > 1;
}

// Whether the player's seat shows its picture: the middle of its button's icon differs from the same
// place on the next seat's button, which shows none as a game starts. The window draws the first
// game's pictures only once all of them loaded, and an error box follows a load that failed.
inline bool playerPictureShown(const X11Client &client, const TopWindow &window)
{
    const auto middle = [](int seat) { return game::seatButtonGeometry(seat).adjusted(12, 12, -12, -12); };
    const std::vector<unsigned long> own = client.pixels(window.id, middle(0));
    const std::vector<unsigned long> next = client.pixels(window.id, middle(1));
    return !own.empty() && own.size() == next.size() && own != next;
}

// How the first showing ended, once it shows: with the player's picture, or an error box.
enum class FirstShowing : std::uint8_t { Unknown, Pictures, ErrorBox };

// Waits for the first showing of the main window to end one way or the other, within timeoutMs.
inline FirstShowing waitForFirstShowing(const X11Client &client, const TopWindow &window, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (client.shown(isErrorBox))
            return FirstShowing::ErrorBox;
        if (playerPictureShown(client, window))
            return FirstShowing::Pictures;
        if (deadline.hasExpired())
            return FirstShowing::Unknown;
        QTest::qWait(50);
    }
}

} // namespace testsupport
