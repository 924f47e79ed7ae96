// A private X11 desktop for a screen reader's test: an X server, a D-Bus session bus and the
// accessibility bus, each ended with the test.
#pragma once

#include "session_buses.h"
#include "xvfb_server.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class X11Desktop {
public:
    // What is missing to make the desktop, or "".
    static QString missing()
    {
        QStringList absent{XvfbServer::missing(), SessionBuses::missing()};
        absent.removeAll(QString());
        return absent.join(QStringLiteral(", "));
    }

    X11Desktop() = default;
    X11Desktop(const X11Desktop &) = delete;
    X11Desktop &operator=(const X11Desktop &) = delete;
    ~X11Desktop() { stop(); }

    // Returns why the desktop could not be made, or an empty string.
    QString start(int timeoutMs)
    {
        if (!runtime_.isValid())
            return QStringLiteral("no temporary runtime folder");
        QString failure = x_.start(QStringLiteral("1024x768x24"), timeoutMs);
        if (!failure.isEmpty())
            return failure;
        return buses_.start(environment(), QDeadlineTimer(timeoutMs));
    }

    // What a program on this desktop is started with: nothing of the desktop the test runs on.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = SessionBuses::withoutTheTestsDesktop();
        environment.insert(QStringLiteral("DISPLAY"), x_.displayName());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        buses_.addTo(environment);
        return environment;
    }

    // For the test's own AT-SPI client, before atspi_init().
    void enterFromThisProcess() const
    {
        qputenv("DISPLAY", x_.displayName().toLocal8Bit());
        buses_.enterFromThisProcess();
    }

    QString displayName() const { return x_.displayName(); }

    // What the servers said on stderr so far, for failure messages.
    QString errors() { return QStringLiteral("Xvfb: ") + x_.errors() + QLatin1Char('\n') + buses_.errors(); }

    void stop()
    {
        buses_.stop();
        x_.stop();
    }

private:
    QTemporaryDir runtime_;
    XvfbServer x_;
    SessionBuses buses_;
};

} // namespace testsupport
