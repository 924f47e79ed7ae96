// The Xlib calls behind installx11::Client.
#include "install_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace installx11 {

// Lists the titled windows of an X server and asks one of them to close, over a single display
// connection. open() must succeed first: until then windows() returns an empty list and close()
// does nothing. windows() walks the window tree from the root through collect(), which reads each
// window's properties with the two helpers above it. The connection is closed when the Client is
// destroyed.
struct Client::Connection {
    ::Display *display = nullptr;
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
};

Client::Client() : connection_(std::make_unique<Connection>()) {}
Client::~Client() = default;

bool Client::open(const QString &display)
{
    connection_->display = XOpenDisplay(display.toLocal8Bit().constData());
    return connection_->display != nullptr;
}

namespace {

// A property's bytes, or nothing; format 8 only (titles), so the length is in bytes.
std::string textProperty(::Display *display, ::Window window, Atom property, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::string text;
    // The length is counted in 32-bit units, so 1024 reads at most 4096 bytes; a longer title is
    // cut there.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after, &data)
            == Success
        && data != nullptr) {
        if (format == 8)
            text.assign(reinterpret_cast<const char *>(data), count);
        XFree(data);
    }
    return text;
}

bool hasProperty(::Display *display, ::Window window, Atom property)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    // A missing property still returns Success, with the actual type None, so both are tested. One
    // unit is enough to learn that it exists.
    const bool found = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &actualType, &format,
                                          &count, &after, &data)
            == Success
        && actualType != None;
    if (data != nullptr)
        XFree(data);
    return found;
}

void collect(::Display *display, ::Window window, std::vector<TopWindow> &out)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netIcon = XInternAtom(display, "_NET_WM_ICON", False);
    std::string title = textProperty(display, window, netName, utf8);
    // Older clients set only WM_NAME, whose type varies, so any type is taken.
    if (title.empty())
        title = textProperty(display, window, XA_WM_NAME, AnyPropertyType);
    if (!title.empty()) {
        TopWindow found;
        found.id = window;
        found.title = title;
        XWindowAttributes attributes{};
        // If the window is already gone, the defaults stay: not viewable, 0 x 0.
        if (XGetWindowAttributes(display, window, &attributes)) {
            found.viewable = attributes.map_state == IsViewable;
            found.width = attributes.width;
            found.height = attributes.height;
        }
        found.hasIcon = hasProperty(display, window, netIcon);
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint)) {
            // Names "app" and "App" give "app/App"; a null part becomes empty but the slash stays.
            found.wmClass = std::string(hint.res_name != nullptr ? hint.res_name : "") + '/'
                + (hint.res_class != nullptr ? hint.res_class : "");
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        out.push_back(found);
    }
    ::Window root = 0;
    ::Window parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    // Untitled windows are descended into as well, since a titled one may lie below them. A parent
    // comes before its children in the list.
    for (unsigned int i = 0; i < count; ++i)
        collect(display, children[i], out);
    if (children != nullptr)
        XFree(children);
}

// A window can vanish between XQueryTree and the next request; that is no error here.
int ignoreErrors(::Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

std::vector<TopWindow> Client::windows()
{
    std::vector<TopWindow> found;
    ::Display *display = connection_->display;
    if (display == nullptr)
        return found;
    // The handler is global to the process, so the former one is put back at the end.
    const auto previous = XSetErrorHandler(ignoreErrors);
    XGrabServer(display); // a consistent snapshot of the tree
    collect(display, DefaultRootWindow(display), found);
    XUngrabServer(display);
    // Sends the buffered ungrab and waits until the server has handled every request, so that late
    // errors still reach ignoreErrors and not the restored handler.
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

void Client::close(unsigned long id)
{
    ::Display *display = connection_->display;
    if (display == nullptr)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(display, id, False, NoEventMask, &event);
    // Nothing here waits for a reply, so the request must be pushed out; the window may still
    // exist on return.
    XFlush(display);
}

} // namespace installx11
