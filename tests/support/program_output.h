// What a program the tests start said on stderr: Qt's own notices, which no program can act on, told
// apart from what the program must answer for; and how it ended, for failure messages.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>

namespace testsupport {

// A notice Qt prints whatever the program does, matched by its whole text.
struct QtNotice {
    const char *pattern; // a regular expression for the whole notice, each of its lines whole
    const char *reason;
};

inline constexpr std::array<QtNotice, 3> QtNotices{{
    {R"(Detected locale "[^"\n]*" with character encoding "[^"\n]*", which is not UTF-8\.\n)"
     R"(Qt depends on a UTF-8 locale, and has switched to "[^"\n]*" instead\.\n)"
     R"(If this causes problems, reconfigure your locale\. See the locale\(1\) manual\n)"
     R"(for more information\.)",
     "Qt 6.8 and later, started with no UTF-8 locale (a container's or a build daemon's bare "
     "environment), switch to C.UTF-8 themselves and say so; the program has nothing to change"},
    {R"(qt\.accessibility\.atspi: Subscription string not handled: "[^"\n]*")",
     "Qt's AT-SPI bridge is told of every kind of event a screen reader listens to, and names the "
     "kinds it has no use for (Orca 48's \"Window:Destroy:\")"},
    {R"(qt\.accessibility\.atspi: AtSpiAdaptor::applicationInterface does not implement )"
     R"("GetApplicationBusAddress" "/org/a11y/atspi/accessible/root")",
     "Qt 6.11's bridge is asked by the AT-SPI registry for a method it does not have, on the "
     "application's own root object"},
}};

// What is left of a program's stderr once Qt's notices are taken out; empty when it said nothing else.
inline QString unexpectedOutput(const QString &errors)
{
    QString left = errors;
    for (const QtNotice &notice : QtNotices) {
        // A notice is whole lines: it starts a line and ends one.
        const QRegularExpression whole(QStringLiteral("(^|\\n)(") + QString::fromLatin1(notice.pattern)
                                       + QStringLiteral(")(?=\\n|$)"));
        left.replace(whole, QStringLiteral("\\1"));
    }
    QStringList lines = left.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines.join(QLatin1Char('\n'));
}

// The last lines of a program's stderr, enough for a sanitizer's report, for a failure message.
inline QString tailOf(const QString &errors, qsizetype lines = 80)
{
    if (errors.trimmed().isEmpty())
        return QStringLiteral("(stderr empty)");
    QStringList all = errors.split(QLatin1Char('\n'));
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    if (all.size() <= lines)
        return all.join(QLatin1Char('\n'));
    return QStringLiteral("(last %1 of %2 lines)\n").arg(lines).arg(all.size())
        + all.mid(all.size() - lines).join(QLatin1Char('\n'));
}

// How a finished program ended, with the tail of its stderr: for the message of a test that wanted a
// clean exit.
inline QString howItEnded(const QProcess &process, const QString &errors)
{
    const QString end = process.exitStatus() == QProcess::NormalExit
        ? QStringLiteral("the program ended with exit code %1").arg(process.exitCode())
        : QStringLiteral("the program crashed (signal %1)").arg(process.exitCode());
    return end + QStringLiteral("; its stderr:\n") + tailOf(errors);
}

// Under the sanitizers, whole stacks for each allocation of a program started with this environment:
// fast unwinding stops at the first system library built without frame pointers, and the suppressions
// name the library frames of the leaks Qt's platforms leave at exit (tests/lsan.supp).
inline void wholeAllocationStacks(QProcessEnvironment &environment)
{
    const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!options.isEmpty())
        environment.insert(QStringLiteral("ASAN_OPTIONS"), options + QStringLiteral(":fast_unwind_on_malloc=0"));
}

// Whether a finished program ended with exit code 0.
inline bool endedCleanly(const QProcess &process)
{
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace testsupport
