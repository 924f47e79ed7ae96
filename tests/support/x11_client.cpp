// The Xlib calls behind testsupport::X11Client.
#include "x11_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

namespace {

// Xlib's default handler prints the error and ends the process. With this one a failed request is
// passed over, and the functions below go by what the calls return.
int ignoreErrors(::Display *, XErrorEvent *)
{
    return 0;
}

// A property's bytes, or nothing; format 8 only (titles), so the length is in bytes.
QString textProperty(::Display *display, ::Window window, Atom property, Atom type)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QString text;
    // The length 1024 counts 32-bit units, so at most 4096 bytes of a title are read. If the
    // property has another type than the one asked for, the call still succeeds but with a count
    // of 0, and the text stays empty.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format, &count, &after, &data)
            == Success
        && data != nullptr) {
        if (format == 8)
            text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
        XFree(data);
    }
    return text;
}

// An absent property also returns Success, with None as its type, so the type decides. One 32-bit
// unit is enough to learn it, without fetching a whole icon.
bool hasProperty(::Display *display, ::Window window, Atom property)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &actualType, &format,
                                          &count, &after, &data)
            == Success
        && actualType != None;
    if (data != nullptr)
        XFree(data);
    return found;
}

// The process a window says it belongs to, or 0.
unsigned long pidProperty(::Display *display, ::Window window, Atom property)
{
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    unsigned long pid = 0;
    // Xlib hands out format 32 items as longs, eight bytes each on 64-bit Linux, hence the cast to
    // unsigned long and not to a 32-bit type. An absent property, or one of another type, leaves
    // pid at 0.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &actualType, &format, &count, &after,
                           &data)
            == Success
        && data != nullptr && format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long *>(data);
    if (data != nullptr)
        XFree(data);
    return pid;
}

bool takesDelete(::Display *display, ::Window window, Atom deleteWindow)
{
    Atom *protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count) != 0) {
        for (int k = 0; k < count; ++k)
            found = found || protocols[k] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

// If the window vanishes midway, the remaining queries fail and their fields keep the defaults;
// the window still gets its entry.
TopWindow describe(::Display *display, ::Window window)
{
    TopWindow found;
    found.id = window;
    found.title = textProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                               XInternAtom(display, "UTF8_STRING", False));
    if (found.title.isEmpty())
        found.title = textProperty(display, window, XA_WM_NAME, AnyPropertyType);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
        // IsViewable needs every ancestor mapped too: a mapped child of an unmapped window is not
        // viewable.
        found.viewable = attributes.map_state == IsViewable;
        int x = 0;
        int y = 0;
        ::Window child = 0;
        // The attributes give a position relative to the parent, so the window's own origin is
        // translated to the root: borders aside, a child at (10, 20) in a window at (100, 50)
        // lands at (110, 70).
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        found.geometry = QRect(x, y, attributes.width, attributes.height);
    }
    found.hasIcon = hasProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False));
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) != 0) {
        found.wmClass = QString::fromLocal8Bit(hint.res_name != nullptr ? hint.res_name : "") + QLatin1Char('/')
            + QString::fromLocal8Bit(hint.res_class != nullptr ? hint.res_class : "");
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    found.pid = pidProperty(display, window, XInternAtom(display, "_NET_WM_PID", False));
    found.takesDelete = takesDelete(display, window, XInternAtom(display, "WM_DELETE_WINDOW", False));
    return found;
}

// Adds each window before its own descendants and leaves out the one it starts from. A window that
// can no longer be queried just ends its branch.
void collect(::Display *display, ::Window window, std::vector<TopWindow> &out)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return;
    for (unsigned int k = 0; k < count; ++k) {
        out.push_back(describe(display, children[k]));
        collect(display, children[k], out);
    }
    if (children != nullptr)
        XFree(children);
}

} // namespace

struct X11Client::Connection {
    ::Display *display = nullptr;
    XErrorHandler previous = nullptr;
    ~Connection()
    {
        if (display == nullptr)
            return;
        // Closing the display first syncs with the server, so errors of requests still under way
        // reach ignoreErrors. With the handler restored before that, such an error could end the
        // process.
        XCloseDisplay(display);
        XSetErrorHandler(previous);
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Connection to
// delete it.
X11Client::X11Client() : connection_(std::make_unique<Connection>()) {}
X11Client::~X11Client() = default;

bool X11Client::open(const QString &display)
{
    connection_->display = XOpenDisplay(display.toLocal8Bit().constData());
    if (connection_->display != nullptr)
        connection_->previous = XSetErrorHandler(ignoreErrors);
    return connection_->display != nullptr;
}

QSize X11Client::screenSize() const
{
    ::Display *display = connection_->display;
    if (display == nullptr)
        return {};
    return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

std::vector<TopWindow> X11Client::windows() const
{
    std::vector<TopWindow> found;
    ::Display *display = connection_->display;
    if (display == nullptr)
        return found;
    XGrabServer(display); // a consistent snapshot of the tree
    collect(display, DefaultRootWindow(display), found);
    XUngrabServer(display);
    // The ungrab may still sit in Xlib's output buffer; until it reaches the server, the other
    // clients, the tested program among them, stay blocked.
    XSync(display, False);
    return found;
}

std::optional<TopWindow> X11Client::shown(const std::function<bool(const TopWindow &)> &wanted) const
{
    for (const TopWindow &window : windows()) {
        if (window.viewable && wanted(window))
            return window;
    }
    return std::nullopt;
}

void X11Client::close(unsigned long id) const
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
    // window, whatever events it selected. This is only a request: the program decides whether to
    // close, and nothing here waits for that.
    XSendEvent(display, id, False, NoEventMask, &event);
    XSync(display, False);
}

void X11Client::focus(unsigned long id) const
{
    ::Display *display = connection_->display;
    if (display == nullptr)
        return;
    XSetInputFocus(display, id, RevertToParent, CurrentTime);
    XSync(display, False);
}

std::vector<unsigned long> X11Client::pixels(unsigned long id, const QRect &area) const
{
    std::vector<unsigned long> found;
    ::Display *display = connection_->display;
    if (display == nullptr || area.isEmpty())
        return found;
    // The request fails as a whole, giving null, when the window is not viewable or the area
    // reaches outside it; there is no partial result.
    XImage *image = XGetImage(display, id, area.x(), area.y(), static_cast<unsigned int>(area.width()),
                              static_cast<unsigned int>(area.height()), AllPlanes, ZPixmap);
    if (image == nullptr)
        return found;
    found.reserve(static_cast<std::size_t>(area.width()) * static_cast<std::size_t>(area.height()));
    // Pixel (x, y) ends up at index y * width + x: in an area 10 wide, (3, 2) is element 23.
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            found.push_back(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return found;
}

} // namespace testsupport
