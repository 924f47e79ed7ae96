// A private Wayland desktop for a test of the real program: a headless weston with its own runtime
// folder and socket, a relay in front of it that watches the program's windows, a D-Bus session bus
// and the accessibility bus. Every server is a GroupProcess: stopped with what it started, and ended
// by the kernel when the test dies first. No X server: the program has only the compositor.
#pragma once

#include "atspi_session.h"
#include "wayland_watch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>

class WaylandDesktop {
public:
    static QString westonBinary() { return QStandardPaths::findExecutable(QStringLiteral("weston")); }
    // Qt's Wayland platform plugin, from qt6-wayland.
    static bool hasQtWayland()
    {
        const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
        return !plugins.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
    }
    // What is missing to make the desktop, for a skip message; empty when all is there.
    static QString missing()
    {
        QStringList absent;
        if (westonBinary().isEmpty())
            absent << QStringLiteral("weston (package weston)");
        if (!hasQtWayland())
            absent << QStringLiteral("Qt's Wayland platform (package qt6-wayland)");
        if (AccessibleDesktop::sessionBusBinary().isEmpty())
            absent << QStringLiteral("dbus-daemon (package dbus-daemon)");
        if (AccessibleDesktop::launcherBinary().isEmpty())
            absent << QStringLiteral("at-spi-bus-launcher (package at-spi2-core)");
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
        if (failure.isEmpty())
            failure = startBuses(deadline);
        return failure;
    }

    // What the program is started with: this desktop's compositor and buses, nothing of the test's own.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &key : environment.keys()) {
            if (key.startsWith(QStringLiteral("QT_QPA_")) || key.startsWith(QStringLiteral("AT_SPI_"))
                || key.startsWith(QStringLiteral("WAYLAND_")) || key == QStringLiteral("DISPLAY")
                || key == QStringLiteral("SESSION_MANAGER") || key == QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))
                environment.remove(key);
        }
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString(RelaySocket));
        if (!busAddress_.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
        return environment;
    }

    // For the test's own AT-SPI client, before atspi_init(): the session bus names the accessibility bus.
    void enterFromThisProcess() const
    {
        qunsetenv("DISPLAY");
        qunsetenv("AT_SPI_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.toLocal8Bit());
    }

    waylandwatch::Relay &relay() { return relay_; }

    // What the servers said so far, for failure messages.
    QString errors()
    {
        QFile log(runtime_.filePath(QStringLiteral("weston.log")));
        return QStringLiteral("weston: ") + (log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray())
            + QStringLiteral("\nrelay: ") + relay_.errors() + QStringLiteral("\nsession bus: ")
            + QString::fromLocal8Bit(bus_.process().readAllStandardError())
            + QStringLiteral("\naccessibility bus launcher: ")
            + QString::fromLocal8Bit(launcher_.process().readAllStandardError());
    }

    void stop()
    {
        QDBusConnection::disconnectFromBus(connectionName());
        launcher_.stop();
        bus_.stop();
        relay_.stop();
        weston_.stop();
    }

private:
    static constexpr QLatin1String CompositorSocket{"compositor"};
    static constexpr QLatin1String RelaySocket{"krevel-wayland"};
    static QString connectionName() { return QStringLiteral("krevel-wayland-session"); }
    static int remaining(const QDeadlineTimer &deadline)
    {
        return static_cast<int>(qMax<qint64>(1, deadline.remainingTime()));
    }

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
                                        environment, remaining(deadline));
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

    QString startBuses(const QDeadlineTimer &deadline)
    {
        QString failure
            = bus_.start(AccessibleDesktop::sessionBusBinary(),
                         {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
                         environment(), remaining(deadline));
        if (!failure.isEmpty())
            return failure;
        QByteArray out;
        while (!out.contains('\n')) {
            if (!bus_.running())
                return QStringLiteral("the session bus ended");
            if (deadline.hasExpired())
                return QStringLiteral("the session bus named no address in time");
            bus_.process().waitForReadyRead(remaining(deadline));
            out += bus_.process().readAllStandardOutput();
        }
        busAddress_ = QString::fromLocal8Bit(out.left(out.indexOf('\n')).trimmed());

        // The launcher owns org.a11y.Bus on the session bus once its own bus accepts clients.
        QDBusConnection session = QDBusConnection::connectToBus(busAddress_, connectionName());
        if (!session.isConnected())
            return QStringLiteral("cannot connect to the session bus at ") + busAddress_;
        QDBusServiceWatcher watcher(QStringLiteral("org.a11y.Bus"), session, QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
        QProcessEnvironment launcherEnvironment = environment();
        launcherEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        failure = launcher_.start(AccessibleDesktop::launcherBinary(), {QStringLiteral("--launch-immediately")},
                                  launcherEnvironment, remaining(deadline));
        if (!failure.isEmpty())
            return failure;
        while (!session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value()) {
            if (!launcher_.running())
                return QStringLiteral("the accessibility bus launcher ended");
            if (deadline.hasExpired())
                return QStringLiteral("no org.a11y.Bus on the session bus in time");
            registered.wait(remaining(deadline));
        }
        return {};
    }

    QTemporaryDir runtime_; // XDG_RUNTIME_DIR of the compositor and of the program, mode 0700
    GroupProcess weston_;
    waylandwatch::Relay relay_;
    GroupProcess bus_;
    GroupProcess launcher_;
    QString busAddress_;
};
