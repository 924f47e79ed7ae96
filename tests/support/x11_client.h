// A client of a private X server that sees the program's top-level windows and acts on them as a
// window manager would. No window manager runs there: the program's windows are not reparented
// into frames, and they stand where the program placed them.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

// What the tests need to know about one window.
struct TopWindow {
    unsigned long id = 0;
    QString title;  // _NET_WM_NAME, else WM_NAME
    QRect geometry; // on the screen
    bool viewable = false;
    bool hasIcon = false;     // _NET_WM_ICON is set
    QString wmClass;          // "instance/class"
    unsigned long pid = 0;    // _NET_WM_PID, or 0
    bool takesDelete = false; // WM_DELETE_WINDOW is among its WM_PROTOCOLS
};

// A connection to the server; Xlib's types stay inside its source file, away from Qt's names. While
// it is open, X errors are ignored: a window may vanish between being listed and being asked about.
class X11Client {
public:
    X11Client();
    X11Client(const X11Client &) = delete;
    X11Client &operator=(const X11Client &) = delete;
    ~X11Client();

    bool open(const QString &display);
    QSize screenSize() const;
    // Every window below the root, depth first, from one snapshot of the tree.
    std::vector<TopWindow> windows() const;
    // The first mapped window that is wanted, if any.
    std::optional<TopWindow> shown(const std::function<bool(const TopWindow &)> &wanted) const;
    // Asks a window to close the way a window manager does: WM_DELETE_WINDOW.
    void close(unsigned long id) const;
    // Gives a window the keyboard focus, as a window manager does when it maps one.
    void focus(unsigned long id) const;
    // The pixels of an area of a window as the server holds them, row by row; empty if unreadable.
    std::vector<unsigned long> pixels(unsigned long id, const QRect &area) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace testsupport
