// A private Wayland desktop for a test of the real program: a headless weston with its own runtime
// folder and socket, a relay in front of it that watches the program's windows, a D-Bus session bus
// and the accessibility bus. Every server is a GroupProcess: stopped with what it started, and ended
// by the kernel when the test dies first. No X server: the program has only the compositor.
#pragma once

#include "child_process.h"
#include "session_buses.h"
#include "test_tools.h"
#include "wayland_watch.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

class WaylandDesktop {
public:
    static QString westonBinary() { return tools::weston(); }
    // Qt's Wayland platform plugin, from qt6-wayland.
    static bool hasQtWayland()
    {
        const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
        return !plugins.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
    }
    // What is missing to make the desktop, or "".
    static QString missing()
    {
        QStringList absent{tools::missing({{westonBinary(), "weston (package weston)"}})};
        if (!hasQtWayland())
            absent << QStringLiteral("Qt's Wayland platform (package qt6-wayland)");
        absent << SessionBuses::missing();
        absent.removeAll(QString());
        return absent.join(QStringLiteral(", "));
    }

    WaylandDesktop() = default;
    WaylandDesktop(const WaylandDesktop &) = delete;
    WaylandDesktop &operator=(const WaylandDesktop &) = delete;
    ~WaylandDesktop() { stop(); }

    // Returns why the desktop could not be made, or an empty string.
    QString start(int timeoutMs)
    {
        if (!runtime_.isValid())
            return QStringLiteral("no temporary runtime folder");
        const QDeadlineTimer deadline(timeoutMs);
        QString failure = startCompositor(deadline);
        if (!failure.isEmpty())
            return failure;
        return buses_.start(environment(), deadline);
    }

    // What the program is started with: this desktop's compositor and buses, nothing of the test's own.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = SessionBuses::withoutTheTestsDesktop();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString(RelaySocket));
        buses_.addTo(environment);
        return environment;
    }

    // For the test's own AT-SPI client, before atspi_init(): the session bus names the accessibility bus.
    void enterFromThisProcess() const
    {
        qunsetenv("DISPLAY");
        buses_.enterFromThisProcess();
    }

    WaylandRelay &relay() { return relay_; }

    // What the servers said so far, for failure messages.
    QString errors()
    {
        QFile log(runtime_.filePath(QStringLiteral("weston.log")));
        return QStringLiteral("weston: ") + (log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray())
            + QStringLiteral("\nrelay: ") + relay_.errors() + QLatin1Char('\n') + buses_.errors();
    }

    void stop()
    {
        buses_.stop();
        relay_.stop();
        weston_.stop();
    }

private:
    static constexpr QLatin1String CompositorSocket{"compositor"};
    static constexpr QLatin1String RelaySocket{"krevel-wayland"};

    QString startCompositor(const QDeadlineTimer &deadline)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        const QString log = runtime_.filePath(QStringLiteral("weston.log"));
        weston_.process().setStandardOutputFile(log);
        weston_.process().setStandardErrorFile(log, QIODevice::Append);
        // The shell's own clients (its panel, its on-screen keyboard) are its children, in its group.
        QString failure = weston_.start(westonBinary(),
                                        {QStringLiteral("--backend=headless-backend.so"),
                                         QStringLiteral("--socket=") + CompositorSocket,
                                         QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")},
                                        environment, remainingMs(deadline));
        if (!failure.isEmpty())
            return failure;
        // weston makes its socket once it takes clients.
        const QString socket = runtime_.filePath(CompositorSocket);
        while (!QFileInfo::exists(socket)) {
            if (!weston_.running())
                return QStringLiteral("weston ended before it made its socket");
            if (deadline.hasExpired())
                return QStringLiteral("weston made no socket in time");
            QTest::qWait(20);
        }
        return relay_.start(runtime_.filePath(RelaySocket), socket);
    }

    QTemporaryDir runtime_; // XDG_RUNTIME_DIR of the compositor and of the program, mode 0700
    GroupProcess weston_;
    WaylandRelay relay_;
    SessionBuses buses_;
};

} // namespace testsupport
