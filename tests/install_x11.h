// A private X server and a client that sees its top-level windows, for the install test.
#pragma once

#include <QProcess>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace installx11 {

// Xvfb on a display number it picks itself (-displayfd), so parallel tests never race for one.
class Server {
public:
    Server() = default;
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    ~Server() { stop(); }

    // Empty when Xvfb is not installed.
    static QString binary();
    // Starts the server; returns why it failed, or an empty string once it accepts clients.
    QString start(int timeoutMs);
    void stop();
    // ":N", for DISPLAY and XOpenDisplay.
    QString displayName() const { return QStringLiteral(":%1").arg(display_); }

private:
    QProcess process_;
    int display_ = -1;
};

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
