// The buses of a private desktop: a D-Bus session bus, and the accessibility bus that its launcher
// starts and names on it, where the program and a screen reader meet. The desktop's display server
// (an X server, a compositor) is its owner's.
#pragma once

#include "child_process.h"
#include "test_tools.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace testsupport {

class SessionBuses {
public:
    static QString sessionBusBinary() { return tools::dbusDaemon(); }
    static QString launcherBinary() { return tools::atspiLauncher(); }
    // What is missing to start the buses, or "".
    static QString missing()
    {
        return tools::missing({{sessionBusBinary(), "dbus-daemon (package dbus-daemon)"},
                               {launcherBinary(), "at-spi-bus-launcher (package at-spi2-core)"}});
    }

    // The test's environment without its own desktop: no display, compositor, buses or Qt platform.
    static QProcessEnvironment withoutTheTestsDesktop()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &key : environment.keys()) {
            if (key.startsWith(QStringLiteral("QT_QPA_")) || key.startsWith(QStringLiteral("AT_SPI_"))
                || key.startsWith(QStringLiteral("WAYLAND_")) || key == QStringLiteral("DISPLAY")
                || key == QStringLiteral("SESSION_MANAGER") || key == QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))
                environment.remove(key);
        }
        return environment;
    }

    SessionBuses() = default;
    SessionBuses(const SessionBuses &) = delete;
    SessionBuses &operator=(const SessionBuses &) = delete;
    ~SessionBuses() { stop(); }

    // Starts both buses in the desktop's environment; returns why they could not start, or "".
    QString start(const QProcessEnvironment &environment, const QDeadlineTimer &deadline)
    {
        QString failure
            = bus_.start(sessionBusBinary(),
                         {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
                         environment, remainingMs(deadline));
        if (!failure.isEmpty())
            return failure;
        QByteArray out;
        while (!out.contains('\n')) {
            if (!bus_.running())
                return QStringLiteral("the session bus ended: ") + bus_.errors();
            if (deadline.hasExpired())
                return QStringLiteral("the session bus named no address in time");
            bus_.process().waitForReadyRead(remainingMs(deadline));
            out += bus_.process().readAllStandardOutput();
        }
        address_ = QString::fromLocal8Bit(out.left(out.indexOf('\n')).trimmed());

        // The launcher owns org.a11y.Bus on the session bus once its own bus accepts clients:
        // that is where the program and the reader both ask for the address.
        QDBusConnection session = QDBusConnection::connectToBus(address_, connectionName());
        if (!session.isConnected())
            return QStringLiteral("cannot connect to the session bus at ") + address_;
        QDBusServiceWatcher watcher(QStringLiteral("org.a11y.Bus"), session, QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
        QProcessEnvironment launcherEnvironment = environment;
        addTo(launcherEnvironment);
        // Its settings stay in memory instead of the user's files.
        launcherEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        failure = launcher_.start(launcherBinary(), {QStringLiteral("--launch-immediately")}, launcherEnvironment,
                                  remainingMs(deadline));
        if (!failure.isEmpty())
            return failure;
        while (!session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value()) {
            if (!launcher_.running())
                return QStringLiteral("the accessibility bus launcher ended: ") + launcher_.errors();
            if (deadline.hasExpired())
                return QStringLiteral("no org.a11y.Bus on the session bus in time");
            registered.wait(remainingMs(deadline));
        }
        return {};
    }

    // A program started with this environment finds the accessibility bus through the session bus.
    void addTo(QProcessEnvironment &environment) const
    {
        if (!address_.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    }

    // For the test's own AT-SPI client, before atspi_init().
    void enterFromThisProcess() const
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toLocal8Bit());
        qunsetenv("AT_SPI_BUS_ADDRESS");
    }

    // What the buses said on stderr so far, for failure messages.
    QString errors()
    {
        return QStringLiteral("session bus: ") + bus_.errors() + QStringLiteral("\naccessibility bus launcher: ")
            + launcher_.errors();
    }

    void stop()
    {
        QDBusConnection::disconnectFromBus(connectionName());
        launcher_.stop();
        bus_.stop();
    }

private:
    static QString connectionName() { return QStringLiteral("krevel-test-session"); }

    GroupProcess bus_;
    GroupProcess launcher_;
    QString address_;
};

} // namespace testsupport
