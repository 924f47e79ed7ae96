// A tool run to its end by a test, and what it said.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace testsupport {

struct Outcome {
    bool finished = false; // ended by itself, within the time
    int exitCode = -1;
    QString output;
    QString errors; // empty when the channels were merged into output
};

// Whether the tool's errors are read apart from its output, or as part of it in the order written.
enum class Channels : std::uint8_t { Apart, Merged };

// Runs the program in folder ("" for this one) with the environment; one that outlives timeoutMs is
// killed and waited for.
inline Outcome runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                       const QString &folder, int timeoutMs, Channels channels = Channels::Apart)
{
    QProcess process;
    if (channels == Channels::Merged)
        process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Outcome outcome;
    outcome.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    outcome.exitCode = process.exitCode();
    outcome.output = QString::fromUtf8(process.readAllStandardOutput());
    outcome.errors = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// The exit, whether it finished, and all the tool said, for a failure message.
inline QString describe(const Outcome &outcome)
{
    return QStringLiteral("exit %1%2\n%3\n%4")
        .arg(outcome.exitCode)
        .arg(outcome.finished ? QString() : QStringLiteral(" (did not finish)"), outcome.output, outcome.errors);
}

} // namespace testsupport
