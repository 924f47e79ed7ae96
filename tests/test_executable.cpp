// The real program under its own X server: its window's caption, size and place, and a clean exit on close.
#include "grid.h"
#include "xvfb_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// Last: Xlib's macros (Bool, Status, None, ...) would clash with names in Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
using testsupport::ClientSize;
// Start-up under the sanitizers is slow; a healthy start takes well under a second.
constexpr int StartTimeoutMs = 20000;
constexpr int ExitTimeoutMs = 10000;

const QStringList PictureFiles{"Peace.bmp", "Krevel.bmp", "Sherif.bmp", "Smert.bmp"};

// A window may vanish between being listed and being asked about; Xlib's default handler would
// end the test for that.
int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0;
}

struct TopLevel {
    Window id = 0;
    QString name;
    QRect geometry;
    bool viewable = false;
};

QString nameOf(Display *display, Window window)
{
    char *name = nullptr;
    QString result;
    if (XFetchName(display, window, &name) != 0 && name != nullptr)
        result = QString::fromLocal8Bit(name);
    if (name != nullptr)
        XFree(name);
    return result;
}

// The children of the root window. With no window manager running there are no frames, so these
// are the program's own windows, placed where it asked.
QList<TopLevel> topLevels(Display *display)
{
    QList<TopLevel> found;
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned int k = 0; k < count; ++k) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[k], &attributes) == 0)
            continue;
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, children[k], root, 0, 0, &x, &y, &child);
        found.push_back({children[k], nameOf(display, children[k]), QRect(x, y, attributes.width, attributes.height),
                         attributes.map_state == IsViewable});
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

std::optional<TopLevel> findWindow(Display *display, const auto &wanted)
{
    for (const TopLevel &window : topLevels(display)) {
        if (window.viewable && wanted(window))
            return window;
    }
    return std::nullopt;
}

QString describe(Display *display)
{
    QStringList windows;
    for (const TopLevel &window : topLevels(display))
        windows << QStringLiteral("\"%1\" %2,%3 %4x%5%6")
                       .arg(window.name)
                       .arg(window.geometry.x())
                       .arg(window.geometry.y())
                       .arg(window.geometry.width())
                       .arg(window.geometry.height())
                       .arg(window.viewable ? "" : " (unmapped)");
    return windows.join(QStringLiteral("; "));
}

bool acceptsDelete(Display *display, Window window, Atom deleteWindow)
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

// What a window manager sends when the user closes a window.
void sendDelete(Display *display, Window window, Atom deleteWindow)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Lines on stderr that mean something went wrong: Qt's warnings, sanitizer reports, crashes.
QStringList alarming(const QString &errors)
{
    static const QRegularExpression bad(
        QStringLiteral("error|warning|critical|fatal|fail|cannot|could not|unable|abort|segmentation|"
                       "sanitizer|leak|qt\\.qpa|qxcb"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const QString &line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(bad))
            lines << line;
    }
    return lines;
}

// Kills the program if it still runs when the test leaves, whichever way it leaves.
struct KillOnExit {
    QProcess &process;
    ~KillOnExit()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class TestExecutable : public QObject {
    Q_OBJECT

private slots:
    void windowOpensCentredAndClosesCleanly();
};

void TestExecutable::windowOpensCentredAndClosesCleanly()
{
    if (XvfbServer::binary().isEmpty())
        QSKIP("Xvfb is not installed, so the real program cannot be shown (package xvfb)");
    QVERIFY2(QFile::exists(QStringLiteral(KREVEL_BINARY)), KREVEL_BINARY);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    for (const QString &file : PictureFiles)
        QVERIFY2(QFile::copy(QStringLiteral(KREVEL_PICTURES_DIR "/") + file, work.filePath(file)), qPrintable(file));
    QTemporaryDir runtime; // Qt wants a private runtime folder and warns without one
    QVERIFY(runtime.isValid());

    // Declared in this order so that the program goes first, then the connection, then the server.
    XvfbServer server;
    const QString failure = server.start(QStringLiteral("%1x%2x24").arg(ScreenWidth).arg(ScreenHeight), StartTimeoutMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(
        XOpenDisplay(server.displayName().toLocal8Bit().constData()), &XCloseDisplay);
    QVERIFY2(display != nullptr, qPrintable("cannot connect to " + server.displayName() + ": " + server.errors()));
    XSetErrorHandler(ignoreXErrors);
    QCOMPARE(DisplayWidth(display.get(), DefaultScreen(display.get())), ScreenWidth);
    QCOMPARE(DisplayHeight(display.get(), DefaultScreen(display.get())), ScreenHeight);

    QProcess krevel;
    const KillOnExit killer{krevel};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test itself runs offscreen; the program must draw on this server and nowhere else.
    for (const QString &key : environment.keys()) {
        if (key.startsWith(QStringLiteral("QT_QPA_")) || key == QStringLiteral("WAYLAND_DISPLAY")
            || key == QStringLiteral("SESSION_MANAGER"))
            environment.remove(key);
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), server.displayName());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    krevel.setProcessEnvironment(environment);
    krevel.setWorkingDirectory(work.path());
    krevel.setProgram(QStringLiteral(KREVEL_BINARY));
    krevel.start();
    QVERIFY2(krevel.waitForStarted(StartTimeoutMs), qPrintable(krevel.errorString()));

    const auto isMain
        = [](const TopLevel &window) { return window.name.startsWith(QStringLiteral("Krevel ver1.00EN")); };
    std::optional<TopLevel> window;
    const QDeadlineTimer shown(StartTimeoutMs);
    while (!window && !shown.hasExpired() && krevel.state() == QProcess::Running) {
        QTest::qWait(50);
        window = findWindow(display.get(), isMain);
    }
    QVERIFY2(window,
             qPrintable(QStringLiteral("no window \"Krevel ver1.00EN...\" within %1 ms; the program %2; "
                                       "windows: %3; stderr: %4")
                            .arg(StartTimeoutMs)
                            .arg(krevel.state() == QProcess::Running ? "runs" : "ended")
                            .arg(describe(display.get()), QString::fromLocal8Bit(krevel.readAllStandardError()))));

    // Mapped at its final place, or moved there just after; give that a moment before judging.
    const QRect centred((ScreenWidth - ClientSize.width()) / 2, (ScreenHeight - ClientSize.height()) / 2,
                        ClientSize.width(), ClientSize.height());
    const QDeadlineTimer settled(3000);
    while (window && window->geometry != centred && !settled.hasExpired()) {
        QTest::qWait(50);
        window = findWindow(display.get(), [id = window->id](const TopLevel &w) { return w.id == id; });
    }
    if (!window)
        QFAIL("the window went away before it was closed");
    QCOMPARE(window->geometry.size(), ClientSize);
    QCOMPARE(window->geometry.topLeft(), centred.topLeft());
    QVERIFY2(!findWindow(display.get(), [](const TopLevel &w) { return w.name == QStringLiteral("Krevel"); }),
             "an error box came up at start");

    const Atom deleteWindow = XInternAtom(display.get(), "WM_DELETE_WINDOW", False);
    QVERIFY2(acceptsDelete(display.get(), window->id, deleteWindow), "the window does not take WM_DELETE_WINDOW");
    sendDelete(display.get(), window->id, deleteWindow);
    QVERIFY2(krevel.waitForFinished(ExitTimeoutMs),
             qPrintable(QStringLiteral("the program still runs %1 ms after its window was closed").arg(ExitTimeoutMs)));
    const QString errors = QString::fromLocal8Bit(krevel.readAllStandardError());
    QCOMPARE(krevel.exitStatus(), QProcess::NormalExit);
    QVERIFY2(krevel.exitCode() == 0,
             qPrintable(QStringLiteral("exit code %1; stderr: %2").arg(krevel.exitCode()).arg(errors)));
    const QStringList bad = alarming(errors);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestExecutable)
#include "test_executable.moc"
