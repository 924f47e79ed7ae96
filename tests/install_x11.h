// A client that sees the top-level windows of an X server, for the install test.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace installx11 {

// What the test needs to know about one top-level window.
struct TopWindow {
    unsigned long id = 0;
    std::string title;
    bool viewable = false;
    int width = 0;
    int height = 0;
    bool hasIcon = false; // _NET_WM_ICON is set
    std::string wmClass;  // "instance/class"
};

// A connection to the server; Xlib's types stay inside its source file, away from Qt's names.
class Client {
public:
    Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    ~Client();

    bool open(const QString &display);
    // Every window with a title, anywhere below the root (there is no window manager to reparent).
    std::vector<TopWindow> windows();
    // Asks a window to close the way a window manager does: WM_DELETE_WINDOW.
    void close(unsigned long id);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

} // namespace installx11
