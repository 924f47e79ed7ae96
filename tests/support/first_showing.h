// What the real program's first showing leaves on an X server: its window, an error box, or the
// player's picture, the sign that the first game's pictures loaded.
#pragma once

#include "grid.h"
#include "x11_client.h"

#include <QDeadlineTimer>
#include <QRect>
#include <QString>
#include <QTest>

#include <cstdint>
#include <vector>

namespace testsupport {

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
    const auto middle = [](int seat) { return seatButtonPlace(seat).adjusted(12, 12, -12, -12); };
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
