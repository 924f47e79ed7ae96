// The relay behind testsupport::WaylandRelay: Wayland's wire format is 32-bit words, each message a header
// of the object's id and (size << 16 | opcode), then its arguments; file descriptors travel beside
// the bytes as SCM_RIGHTS and are passed on with them.
#include "wayland_watch.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Relays each accepted client over its own connection to the compositor and derives window state
// from the requests that pass. One background thread polls the sockets. It forwards client bytes
// before parsing them, but holds compositor bytes back until they form whole messages, so that a
// close event can be slipped in between two of them. Parsed requests update shared window records
// under a mutex, and the public methods read those records from other threads. A close request is
// queued there and announced through a pipe that wakes the thread. Start the relay before asking
// for anything; stopping joins the thread before its sockets go.
constexpr std::size_t HeaderSize = 8;
constexpr std::size_t MaxMessage = 4096; // libwayland's limit
// Bounds the control buffers of sendmsg and recvmsg, and so the descriptors that one call can
// carry.
constexpr std::size_t MaxFds = 64;

// The opcodes this relay reads, from wayland.xml and xdg-shell.xml.
constexpr std::uint32_t DisplayId = 1;
constexpr std::uint32_t DisplayGetRegistry = 1;
constexpr std::uint32_t RegistryBind = 0;
constexpr std::uint32_t WmBaseGetXdgSurface = 2;
constexpr std::uint32_t XdgSurfaceDestroy = 0;
constexpr std::uint32_t XdgSurfaceGetToplevel = 1;
constexpr std::uint32_t ToplevelDestroy = 0;
constexpr std::uint32_t ToplevelSetTitle = 2;
constexpr std::uint32_t ToplevelSetAppId = 3;
constexpr std::uint32_t ToplevelCloseEvent = 1;
constexpr std::uint32_t SurfaceDestroy = 0;
constexpr std::uint32_t SurfaceAttach = 1;
constexpr std::uint32_t SurfaceCommit = 6;

// Copies with memcpy because the offset into a byte vector promises no alignment. The caller must
// have checked that four bytes exist at that offset.
std::uint32_t wordAt(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// A message's arguments, read in order; each read fails once past the end.
class Arguments {
public:
    // Only borrows the bytes, so the buffer must stay unchanged while arguments are read. parse()
    // erases consumed requests only after its loop for this reason.
    Arguments(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool word(std::uint32_t &out)
    {
        if (at_ + 4 > size_)
            return false;
        std::memcpy(&out, data_ + at_, 4);
        at_ += 4;
        return true;
    }

    // A length with its terminating NUL, then the bytes, padded to a whole word.
    bool string(std::string &out)
    {
        std::uint32_t length = 0;
        if (!word(length))
            return false;
        // Rounds up to a multiple of four: a length of 5 takes 8 bytes, a length of 12 takes 12.
        // The bound is checked on the padded size, because at_ must land on the next argument.
        const std::size_t padded = (static_cast<std::size_t>(length) + 3) & ~std::size_t{3};
        if (at_ + padded > size_)
            return false;
        // Drops the counted NUL. A length of 0 is the protocol's null string and gives empty text,
        // without letting length - 1 wrap around.
        out.assign(reinterpret_cast<const char *>(data_ + at_), length > 0 ? length - 1 : 0);
        at_ += padded;
        return true;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Emptying the list along with closing makes a second call harmless, so error paths can call it
// whether or not the descriptors were already sent.
void closeAll(std::vector<int> &fds)
{
    for (const int fd : fds)
        ::close(fd);
    fds.clear();
}

// Sends the bytes, the descriptors with the first of them; false when the peer is gone.
bool sendAll(int socket, const std::uint8_t *data, std::size_t size, std::vector<int> &fds)
{
    // A stream socket may take only part of the bytes, so the loop goes on from where the last
    // send stopped. With a size of 0 nothing is sent, and the descriptors stay with the caller.
    while (size > 0) {
        iovec part{const_cast<std::uint8_t *>(data), size};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * MaxFds)] = {};
        if (!fds.empty()) {
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
            cmsghdr *header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            // cmsg_len counts the header and the descriptors without trailing padding, while
            // msg_controllen above uses CMSG_SPACE, which includes it.
            header->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
            std::memcpy(CMSG_DATA(header), fds.data(), sizeof(int) * fds.size());
        }
        // MSG_NOSIGNAL turns a vanished peer into an error return; otherwise SIGPIPE could end the
        // whole test process.
        const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // Emptying the list here also keeps later rounds of the loop from sending the same
        // descriptors again. After a failure they are still the caller's to close.
        closeAll(fds); // the peer has its own copies now
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads what is there, appending bytes and descriptors; false at the end of the stream or an error.
bool receive(int socket, std::vector<std::uint8_t> &bytes, std::vector<int> &fds)
{
    std::uint8_t buffer[MaxMessage * 4];
    iovec part{buffer, sizeof buffer};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * MaxFds)];
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = 0;
    do {
        // The received descriptors are new ones in this process. MSG_CMSG_CLOEXEC marks them
        // close-on-exec at once, so a child started by another thread cannot inherit them.
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return false;
    for (cmsghdr *header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        // The payload is what remains after the control header. With a 16-byte header and cmsg_len
        // 24, that is 8 bytes, or two descriptors.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        const std::size_t first = fds.size();
        fds.resize(first + count);
        std::memcpy(fds.data() + first, CMSG_DATA(header), count * sizeof(int));
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
    return true;
}

// The length of the whole messages at the start of the bytes.
std::size_t wholeMessages(const std::vector<std::uint8_t> &bytes, bool *broken)
{
    std::size_t at = 0;
    while (bytes.size() - at >= HeaderSize) {
        // The second header word holds the size, header included, in its upper half: 0x00080001
        // means 8 bytes and opcode 1.
        const std::size_t size = wordAt(bytes, at + 4) >> 16;
        // A size below the header's would stop the loop from advancing or make the argument length
        // wrap. broken is only ever set here, so the caller must start it as false.
        if (size < HeaderSize || size > MaxMessage || size % 4 != 0) {
            *broken = true;
            return at;
        }
        // An incomplete last message is left for the next read. If 20 bytes hold a 12-byte message
        // and the start of a 16-byte one, the result is 12.
        if (bytes.size() - at < size)
            break;
        at += size;
    }
    return at;
}

} // namespace

// One program's connection and what its requests made.
struct Link {
    int client = -1;
    int server = -1;
    std::vector<std::uint8_t> requests; // read but not yet parsed
    std::vector<std::uint8_t> events;   // from the compositor, not yet a whole message
    // Descriptors received with events and not yet passed on. They go out with the next batch of
    // whole messages, possibly ahead of the message that uses them, which keeps their order.
    std::vector<int> eventFds;
    std::set<std::uint32_t> registries;
    std::set<std::uint32_t> wmBases;
    std::map<std::uint32_t, std::uint32_t> xdgSurfaces; // xdg_surface -> wl_surface
    std::map<std::uint32_t, std::size_t> toplevels;     // xdg_toplevel -> index in State::toplevels
    std::map<std::uint32_t, std::size_t> surfaces;      // wl_surface of a toplevel -> the same index
    std::map<std::uint32_t, bool> attached;             // wl_surface -> a buffer (or none) attached
    // Filled by WaylandRelay::close() on the caller's thread and emptied by the relay thread, both
    // under State::mutex.
    std::vector<std::uint32_t> closes;                  // toplevels to send close to

    // Setting both sockets to -1 marks the link as dead and makes another call harmless. The Link
    // itself keeps its place in State::links, since connection numbers are indexes into it.
    void shut()
    {
        if (client >= 0)
            ::close(client);
        if (server >= 0)
            ::close(server);
        client = server = -1;
        closeAll(eventFds);
    }
};

struct WaylandRelay::State {
    // Guards what the public methods share with the relay thread: the window records, the error
    // text, the list of links and the Link fields that close() looks at. The byte buffers belong
    // to the relay thread alone. It is not recursive, so note() must not be called while it is
    // held.
    mutable std::mutex mutex;
    std::vector<WaylandToplevel> toplevels;
    std::vector<std::unique_ptr<Link>> links;
    std::string errors;
    std::string compositorPath;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::atomic<bool> stopping{false};
    std::thread thread;

    void note(const std::string &what)
    {
        const std::lock_guard lock(mutex);
        errors += what + '\n';
    }

    // Tracks objects by the ids the client gave them: registry, then xdg_wm_base, xdg_surface and
    // toplevel. Each step is recognised only if the one before was recorded, and requests on other
    // objects are ignored.
    void request(Link &link, int connection, std::uint32_t object, std::uint32_t opcode, Arguments args)
    {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        std::string text;
        const std::lock_guard lock(mutex);
        if (object == DisplayId && opcode == DisplayGetRegistry && args.word(a)) {
            link.registries.insert(a);
        } else if (link.registries.count(object) != 0 && opcode == RegistryBind) {
            // bind(name, new_id of any interface: its name, its version, the id)
            if (args.word(a) && args.string(text) && args.word(a) && args.word(b) && text == "xdg_wm_base")
                link.wmBases.insert(b);
        } else if (link.wmBases.count(object) != 0 && opcode == WmBaseGetXdgSurface) {
            // Here a is the new xdg_surface and b the wl_surface it wraps. That pairing later ties
            // buffer commits to the right window.
            if (args.word(a) && args.word(b))
                link.xdgSurfaces[a] = b;
        } else if (const auto xdg = link.xdgSurfaces.find(object); xdg != link.xdgSurfaces.end()) {
            if (opcode == XdgSurfaceGetToplevel && args.word(a)) {
                // Records are only appended, never removed, so the indexes kept in the link's maps
                // stay valid and a destroyed window can still be inspected.
                toplevels.push_back(WaylandToplevel{connection, a, {}, {}, false, false});
                link.toplevels[a] = toplevels.size() - 1;
                link.surfaces[xdg->second] = toplevels.size() - 1;
            } else if (opcode == XdgSurfaceDestroy) {
                link.xdgSurfaces.erase(xdg);
            }
        } else if (const auto top = link.toplevels.find(object); top != link.toplevels.end()) {
            WaylandToplevel &window = toplevels[top->second];
            if (opcode == ToplevelSetTitle && args.string(text)) {
                window.title = text;
            } else if (opcode == ToplevelSetAppId && args.string(text)) {
                window.appId = text;
            } else if (opcode == ToplevelDestroy) {
                window.destroyed = true;
                window.mapped = false;
                // The wl_surface can outlive its toplevel. Dropping its entry keeps later commits
                // from marking the destroyed window as mapped again.
                for (auto it = link.surfaces.begin(); it != link.surfaces.end();)
                    it = it->second == top->second ? link.surfaces.erase(it) : std::next(it);
                link.toplevels.erase(top);
            }
        } else if (const auto surface = link.surfaces.find(object); surface != link.surfaces.end()) {
            if (opcode == SurfaceAttach && args.word(a)) {
                // An attach is only pending until the next commit, so it is kept aside here.
                // Buffer id 0 means no buffer, which unmaps the window.
                link.attached[object] = a != 0;
            } else if (opcode == SurfaceCommit) {
                // A commit without a new attach leaves the mapped state alone. The usual first
                // commit, made before any buffer, therefore does not count as mapping.
                if (const auto buffer = link.attached.find(object); buffer != link.attached.end()) {
                    toplevels[surface->second].mapped = buffer->second;
                    link.attached.erase(buffer);
                }
            } else if (opcode == SurfaceDestroy) {
                link.attached.erase(object);
                link.surfaces.erase(surface);
            }
        }
    }

    // Parses the whole requests read so far; false when the stream makes no sense.
    bool parse(Link &link, int connection)
    {
        bool broken = false;
        const std::size_t whole = wholeMessages(link.requests, &broken);
        for (std::size_t at = 0; at < whole;) {
            const std::uint32_t object = wordAt(link.requests, at);
            const std::uint32_t header = wordAt(link.requests, at + 4);
            const std::size_t size = header >> 16;
            request(link, connection, object, header & 0xffff,
                    Arguments(link.requests.data() + at + HeaderSize, size - HeaderSize));
            at += size;
        }
        // Bytes after the last whole message stay in front for the next read to complete.
        link.requests.erase(link.requests.begin(), link.requests.begin() + static_cast<std::ptrdiff_t>(whole));
        return !broken;
    }

    // Passes on the compositor's whole messages, then any close asked for, between two messages.
    bool flushEvents(Link &link)
    {
        bool broken = false;
        const std::size_t whole = wholeMessages(link.events, &broken);
        if (broken)
            return false;
        if (whole > 0) {
            if (!sendAll(link.client, link.events.data(), whole, link.eventFds))
                return false;
            link.events.erase(link.events.begin(), link.events.begin() + static_cast<std::ptrdiff_t>(whole));
        }
        std::vector<std::uint32_t> closes;
        {
            // The lock is held only for the swap, so a slow client cannot block the public methods
            // during the send below. While part of an event is still buffered, the closes stay
            // queued for a later round.
            const std::lock_guard lock(mutex);
            if (link.events.empty())
                closes.swap(link.closes);
        }
        for (const std::uint32_t id : closes) {
            // A close event has no arguments, so its size is just the 8-byte header and the second
            // word is 0x00080001.
            const std::uint32_t message[2] = {id, (static_cast<std::uint32_t>(HeaderSize) << 16) | ToplevelCloseEvent};
            std::vector<int> none;
            if (!sendAll(link.client, reinterpret_cast<const std::uint8_t *>(message), sizeof message, none))
                return false;
        }
        return true;
    }

    // Runs on the relay thread once poll reports the listener readable. Each client gets its own
    // compositor connection; if that fails, the client is closed and the reason noted.
    void accept()
    {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, compositorPath.c_str(), sizeof address.sun_path - 1);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            note("cannot connect to the compositor at " + compositorPath + ": " + std::strerror(errno));
            ::close(client);
            if (server >= 0)
                ::close(server);
            return;
        }
        auto link = std::make_unique<Link>();
        link->client = client;
        link->server = server;
        // Taken only now because note() above locks the same mutex. It is needed because push_back
        // may move the array while close() indexes it from another thread.
        const std::lock_guard lock(mutex);
        links.push_back(std::move(link));
    }

    void run()
    {
        while (!stopping) {
            // Slots 0 and 1 are the wake pipe and the listener; the k-th live link has its client
            // at 2 + 2k and its server at 3 + 2k. owners maps k back to the index in links, which
            // differs once a link has died.
            std::vector<pollfd> watched{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
            std::vector<std::size_t> owners;
            for (std::size_t k = 0; k < links.size(); ++k) {
                if (links[k]->client < 0)
                    continue;
                watched.push_back({links[k]->client, POLLIN, 0});
                watched.push_back({links[k]->server, POLLIN, 0});
                owners.push_back(k);
            }
            if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
                note(std::string("poll: ") + std::strerror(errno));
                return;
            }
            // The byte carries no meaning beyond ending the poll. It must be drained, or the next
            // poll would return at once.
            if ((watched[0].revents & POLLIN) != 0) {
                char drained[64];
                [[maybe_unused]] const ssize_t ignored = ::read(wake[0], drained, sizeof drained);
            }
            // A link added here is not in owners yet, so it is first served in the next round.
            if ((watched[1].revents & POLLIN) != 0)
                accept();
            for (std::size_t k = 0; k < owners.size(); ++k) {
                Link &link = *links[owners[k]];
                const int connection = static_cast<int>(owners[k]);
                bool open = true;
                // Any event counts, not just POLLIN: a hang-up also leads to receive(), which then
                // reports the end of the stream.
                if (watched[2 + 2 * k].revents != 0) {
                    std::vector<std::uint8_t> bytes;
                    std::vector<int> fds;
                    // Forwarding comes before parsing, so unreadable requests cost only the window
                    // tracking and the program still reaches the compositor.
                    open = receive(link.client, bytes, fds) && sendAll(link.server, bytes.data(), bytes.size(), fds);
                    closeAll(fds);
                    if (open) {
                        link.requests.insert(link.requests.end(), bytes.begin(), bytes.end());
                        if (!parse(link, connection))
                            note("a request the relay cannot read; it stops reading that connection");
                    }
                }
                if (open && watched[3 + 2 * k].revents != 0)
                    open = receive(link.server, link.events, link.eventFds);
                // Runs for every open link in each round, even without new events, because a
                // queued close may be the only reason for waking.
                if (open)
                    open = flushEvents(link);
                if (!open) {
                    const std::lock_guard lock(mutex);
                    link.shut();
                }
            }
        }
    }
};

WaylandRelay::WaylandRelay() : state_(std::make_unique<State>()) {}

WaylandRelay::~WaylandRelay()
{
    stop();
}

QString WaylandRelay::start(const QString &listenPath, const QString &compositorPath)
{
    State &s = *state_;
    s.compositorPath = compositorPath.toStdString();
    const std::string path = listenPath.toStdString();
    sockaddr_un address{};
    // Equality is refused too, since sun_path also has to hold the terminating NUL.
    if (path.size() >= sizeof address.sun_path)
        return QStringLiteral("socket path too long: ") + listenPath;
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    s.listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s.listener < 0 || ::bind(s.listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::listen(s.listener, 8) != 0)
        return QStringLiteral("cannot listen at %1: %2").arg(listenPath, QString::fromLocal8Bit(std::strerror(errno)));
    // Non-blocking, so a writer never hangs on a full pipe; the bytes already in it are enough to
    // wake the thread.
    if (::pipe2(s.wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return QStringLiteral("no pipe: ") + QString::fromLocal8Bit(std::strerror(errno));
    // The thread refers to the State on the heap, which outlives it because the destructor calls
    // stop() and so joins first.
    s.thread = std::thread([&s] { s.run(); });
    return {};
}

// Can be called again, or after a failed start: the thread is joined only if it runs, and released
// descriptors become -1. Window records and errors remain readable afterwards.
void WaylandRelay::stop()
{
    State &s = *state_;
    if (s.thread.joinable()) {
        // Must be set before the wake byte is written, so that the woken thread sees it when it
        // tests the loop condition.
        s.stopping = true;
        [[maybe_unused]] const ssize_t ignored = ::write(s.wake[1], "x", 1);
        s.thread.join();
    }
    for (auto &link : s.links)
        link->shut();
    s.links.clear();
    const auto release = [](int &fd) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    };
    release(s.listener);
    release(s.wake[0]);
    release(s.wake[1]);
}

// Returns a snapshot that does not follow later changes; call it again to see whether a window was
// mapped or destroyed.
std::vector<WaylandToplevel> WaylandRelay::toplevels() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->toplevels;
}

// True means only that the close was queued, not that the program has received or obeyed it. It is
// false when the connection has ended or the toplevel is no longer known there.
bool WaylandRelay::close(const WaylandToplevel &toplevel)
{
    State &s = *state_;
    {
        const std::lock_guard lock(s.mutex);
        if (toplevel.connection < 0 || static_cast<std::size_t>(toplevel.connection) >= s.links.size())
            return false;
        Link &link = *s.links[static_cast<std::size_t>(toplevel.connection)];
        if (link.client < 0 || link.toplevels.count(toplevel.id) == 0)
            return false;
        link.closes.push_back(toplevel.id);
    }
    // Written after the id is queued and the lock released, so the woken thread finds the close
    // waiting.
    [[maybe_unused]] const ssize_t ignored = ::write(s.wake[1], "x", 1);
    return true;
}

QString WaylandRelay::errors() const
{
    const std::lock_guard lock(state_->mutex);
    return QString::fromStdString(state_->errors);
}

} // namespace testsupport
