// A private X server for tests that run the real program: Xvfb on a display number it picks itself.
#pragma once

#include "child_process.h"
#include "test_tools.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer() { stop(); }

    static QString binary() { return tools::xvfb(); }
    // What is missing to start the server, or "".
    static QString missing() { return tools::missing({{binary(), "Xvfb (package xvfb)"}}); }

    // Starts the server and waits until it names its display; returns why it failed, or an empty
    // string. The server writes the number only once it accepts clients.
    QString start(const QString &screen, int timeoutMs)
    {
        process_.setProgram(binary());
        // -displayfd 1: the server picks a free display itself and writes its number to stdout,
        // so parallel tests never race for a display number.
        process_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        endWithTest(process_);
        process_.start();
        if (!process_.waitForStarted(timeoutMs))
            return QStringLiteral("Xvfb did not start: ") + process_.errorString();
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray out;
        while (!out.contains('\n')) {
            if (process_.state() != QProcess::Running)
                return QStringLiteral("Xvfb ended before naming its display: ")
                    + QString::fromLocal8Bit(process_.readAllStandardError());
            if (deadline.hasExpired())
                return QStringLiteral("Xvfb named no display within %1 ms").arg(timeoutMs);
            process_.waitForReadyRead(100);
            out += process_.readAllStandardOutput();
        }
        bool ok = false;
        display_ = out.left(out.indexOf('\n')).trimmed().toInt(&ok);
        if (!ok || display_ < 0)
            return QStringLiteral("Xvfb named no usable display: ") + QString::fromLocal8Bit(out);
        return {};
    }

    // ":N", for DISPLAY and XOpenDisplay.
    QString displayName() const { return QStringLiteral(":%1").arg(display_); }

    // What the server said on stderr so far, for failure messages.
    QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate(); // lets the server remove its lock file and socket
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QProcess process_;
    int display_ = -1;
};

} // namespace testsupport
