// The processes a test starts end with it: when it stops them, and when it dies first, even by a
// signal that no destructor sees.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

// What is left of a deadline, for Qt's waits, which take at least a millisecond.
inline int remainingMs(const QDeadlineTimer &deadline)
{
    return static_cast<int>(qMax<qint64>(1, deadline.remainingTime()));
}

// Makes a child end when the test's process dies; with ownGroup it also leads a process group of
// its own, for what it starts in turn.
inline void endWithTest(QProcess &process, bool ownGroup = false)
{
    const pid_t test = ::getpid();
    process.setChildProcessModifier([test, ownGroup] {
        if (ownGroup)
            ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The test may have died before the line above took effect.
        if (::getppid() != test)
            ::_exit(1);
    });
}

// A program in a process group of its own, so that stopping it stops what it started too (a bus
// starts the services asked of it, the accessibility launcher its own bus, a compositor its shell's
// clients), and that ends when the test dies before it could stop it.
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

    // What it said on stderr so far, unless that goes to a file.
    QString errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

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

} // namespace testsupport
