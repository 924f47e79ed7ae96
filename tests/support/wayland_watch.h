// What a Wayland compositor learns of a program's windows, seen from between the two: a relay on its
// own socket that passes every message on unchanged, reads the program's xdg-shell requests, and can
// ask a window to close as a compositor does when its user clicks the close button.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// One xdg_toplevel the program made.
struct WaylandToplevel {
    int connection = 0;
    std::uint32_t id = 0;
    std::string title;
    std::string appId;
    bool mapped = false;    // a buffer was committed to its surface
    bool destroyed = false; // the program destroyed it
};

class WaylandRelay {
public:
    WaylandRelay();
    WaylandRelay(const WaylandRelay &) = delete;
    WaylandRelay &operator=(const WaylandRelay &) = delete;
    ~WaylandRelay();

    // Listens at listenPath and relays each program that connects there to the compositor's socket
    // at compositorPath, on a thread of its own. Returns why it could not, or an empty string.
    QString start(const QString &listenPath, const QString &compositorPath);
    void stop();

    std::vector<WaylandToplevel> toplevels() const;
    // Sends the toplevel xdg_toplevel.close at the next message boundary; false if it is unknown.
    bool close(const WaylandToplevel &toplevel);
    // What went wrong on the relay's thread, if anything.
    QString errors() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace testsupport
