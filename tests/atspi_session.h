// A private desktop for a screen reader's test: an X server, a D-Bus session bus and the accessibility bus.
#pragma once

#include "xvfb_server.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

// A program in a process group of its own, so that stopping it stops what it started too (a bus
// starts the services asked of it, the accessibility launcher its own bus), and that ends when the
// test dies before it could stop it.
class GroupProcess {
public:
    GroupProcess() = default;
    GroupProcess(const GroupProcess &) = delete;
    GroupProcess &operator=(const GroupProcess &) = delete;
    ~GroupProcess() { stop(); }

    QProcess &process() { return process_; }

    // Returns why it did not start, or an empty string.
    QString start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                  int timeoutMs)
    {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessEnvironment(environment);
        endWithTest(process_, true);
        process_.start();
        if (!process_.waitForStarted(timeoutMs))
            return program + QStringLiteral(" did not start: ") + process_.errorString();
        group_ = static_cast<pid_t>(process_.processId());
        return {};
    }

    bool running() const { return process_.state() == QProcess::Running; }

    void stop()
    {
        if (group_ <= 0)
            return;
        ::kill(-group_, SIGTERM);
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
        // Whatever of the group outlived its leader is killed outright.
        if (::kill(-group_, 0) == 0)
            ::kill(-group_, SIGKILL);
        group_ = 0;
    }

private:
    QProcess process_;
    pid_t group_ = 0;
};

class AccessibleDesktop {
public:
    static QString sessionBusBinary() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }
    static QString launcherBinary()
    {
        return QStandardPaths::findExecutable(
            QStringLiteral("at-spi-bus-launcher"),
            {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    }
    // What is missing to make the desktop, for a skip message; empty when all is there.
    static QString missing()
    {
        QStringList absent;
        if (XvfbServer::binary().isEmpty())
            absent << QStringLiteral("Xvfb (package xvfb)");
        if (sessionBusBinary().isEmpty())
            absent << QStringLiteral("dbus-daemon (package dbus-daemon)");
        if (launcherBinary().isEmpty())
            absent << QStringLiteral("at-spi-bus-launcher (package at-spi2-core)");
        return absent.join(QStringLiteral(", "));
    }

    AccessibleDesktop() = default;
    AccessibleDesktop(const AccessibleDesktop &) = delete;
    AccessibleDesktop &operator=(const AccessibleDesktop &) = delete;
    ~AccessibleDesktop() { stop(); }

    // Returns why the desktop could not be made, or an empty string.
    QString start(int timeoutMs)
    {
        if (!runtime_.isValid())
            return QStringLiteral("no temporary runtime folder");
        QString failure = x_.start(QStringLiteral("1024x768x24"), timeoutMs);
        if (!failure.isEmpty())
            return failure;

        failure
            = bus_.start(sessionBusBinary(),
                         {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
                         environment(), timeoutMs);
        if (!failure.isEmpty())
            return failure;
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray out;
        while (!out.contains('\n')) {
            if (!bus_.running())
                return QStringLiteral("the session bus ended: ")
                    + QString::fromLocal8Bit(bus_.process().readAllStandardError());
            if (deadline.hasExpired())
                return QStringLiteral("the session bus named no address within %1 ms").arg(timeoutMs);
            bus_.process().waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
            out += bus_.process().readAllStandardOutput();
        }
        busAddress_ = QString::fromLocal8Bit(out.left(out.indexOf('\n')).trimmed());

        // The launcher owns org.a11y.Bus on the session bus once its own bus accepts clients:
        // that is where the program and the reader both ask for the address.
        QDBusConnection session = QDBusConnection::connectToBus(busAddress_, connectionName());
        if (!session.isConnected())
            return QStringLiteral("cannot connect to the session bus at ") + busAddress_;
        QDBusServiceWatcher watcher(QStringLiteral("org.a11y.Bus"), session, QDBusServiceWatcher::WatchForRegistration);
        QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
        QProcessEnvironment launcherEnvironment = environment();
        // Its settings stay in memory instead of the user's files.
        launcherEnvironment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        failure = launcher_.start(launcherBinary(), {QStringLiteral("--launch-immediately")}, launcherEnvironment,
                                  timeoutMs);
        if (!failure.isEmpty())
            return failure;
        while (!session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value()) {
            if (!launcher_.running())
                return QStringLiteral("the accessibility bus launcher ended: ")
                    + QString::fromLocal8Bit(launcher_.process().readAllStandardError());
            if (deadline.hasExpired())
                return QStringLiteral("no org.a11y.Bus on the session bus within %1 ms").arg(timeoutMs);
            registered.wait(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        }
        return {};
    }

    // What a program on this desktop is started with: nothing of the desktop the test runs on.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &key : environment.keys()) {
            if (key.startsWith(QStringLiteral("QT_QPA_")) || key.startsWith(QStringLiteral("AT_SPI_"))
                || key == QStringLiteral("WAYLAND_DISPLAY") || key == QStringLiteral("SESSION_MANAGER")
                || key == QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))
                environment.remove(key);
        }
        environment.insert(QStringLiteral("DISPLAY"), x_.displayName());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        if (!busAddress_.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
        return environment;
    }

    // For the test's own AT-SPI client, before atspi_init().
    void enterFromThisProcess() const
    {
        qputenv("DISPLAY", x_.displayName().toLocal8Bit());
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress_.toLocal8Bit());
        qunsetenv("AT_SPI_BUS_ADDRESS");
    }

    QString displayName() const { return x_.displayName(); }
    QString busAddress() const { return busAddress_; }

    // What the servers said on stderr so far, for failure messages.
    QString errors()
    {
        return QStringLiteral("Xvfb: ") + x_.errors() + QStringLiteral("\nsession bus: ")
            + QString::fromLocal8Bit(bus_.process().readAllStandardError())
            + QStringLiteral("\naccessibility bus launcher: ")
            + QString::fromLocal8Bit(launcher_.process().readAllStandardError());
    }

    void stop()
    {
        QDBusConnection::disconnectFromBus(connectionName());
        launcher_.stop();
        bus_.stop();
        x_.stop();
    }

private:
    static QString connectionName() { return QStringLiteral("krevel-test-session"); }

    QTemporaryDir runtime_;
    XvfbServer x_;
    GroupProcess bus_;
    GroupProcess launcher_;
    QString busAddress_;
};
