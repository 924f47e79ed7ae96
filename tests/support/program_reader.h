// The real program (or the test host of its window) started on a private desktop and read over AT-SPI
// as a screen reader reads it: its application, its window's controls, what it said on stderr, and
// whether it ended cleanly once its window was closed. Include it last: GLib's C headers come with it.
#pragma once

#include "child_process.h"
#include "program_output.h"
#include "qt_text.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "atspi_objects.h"

namespace testsupport {

// The program's controls, found once in its accessible tree.
struct Controls {
    Accessible frame;
    Accessible prompt;
    Accessible log;
    Accessible mainButton;
    std::vector<Accessible> seats;
    std::vector<Accessible> nameBoxes;
    std::vector<Accessible> voteBoxes;
};

inline bool isTextRole(AtspiRole role)
{
    return role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_ENTRY;
}

// Finds the window's controls under its frame, each exactly once; returns what a screen reader
// misses or finds twice, or "".
inline QString findControls(Controls &window)
{
    QStringList seatNames;
    for (int i = 0; i < 9; ++i)
        seatNames << seatName(i);
    window.seats.resize(9);
    window.nameBoxes.resize(9);
    window.voteBoxes.resize(9);
    QStringList problems;
    walk(window.frame.get(), 0, [&](AtspiAccessible *object) {
        const AtspiRole itemRole = role(object);
        const QString itemName = name(object);
        const auto keep = [&](Accessible &slot, const QString &what) {
            if (slot)
                problems << QStringLiteral("two %1").arg(what);
            slot.reset(static_cast<AtspiAccessible *>(g_object_ref(object)));
        };
        if (itemRole == ATSPI_ROLE_PUSH_BUTTON) {
            const auto seat = seatNames.indexOf(itemName);
            if (seat >= 0)
                keep(window.seats[static_cast<std::size_t>(seat)], QStringLiteral("seat buttons named ") + itemName);
            else
                keep(window.mainButton, QStringLiteral("push buttons that are not seats"));
        } else if (itemRole == ATSPI_ROLE_LIST && itemName == QStringLiteral("Game log")) {
            keep(window.log, QStringLiteral("lists named \"Game log\""));
        } else if (isTextRole(itemRole)) {
            const auto seat = [&](const QString &prefix) {
                return itemName.startsWith(prefix) ? seatNames.indexOf(itemName.mid(prefix.size())) : -1;
            };
            const auto nameOf = seat(QStringLiteral("Name of "));
            const auto voteOf = seat(QStringLiteral("Vote of "));
            if (itemName == QStringLiteral("Prompt"))
                keep(window.prompt, QStringLiteral("texts named \"Prompt\""));
            else if (nameOf >= 0)
                keep(window.nameBoxes[static_cast<std::size_t>(nameOf)],
                     QStringLiteral("texts named ") + quoted(itemName));
            else if (voteOf >= 0)
                keep(window.voteBoxes[static_cast<std::size_t>(voteOf)],
                     QStringLiteral("texts named ") + quoted(itemName));
        }
    });
    if (!window.prompt)
        problems << QStringLiteral("no text (role text or entry) named \"Prompt\"");
    if (!window.log)
        problems << QStringLiteral("no list named \"Game log\"");
    if (!window.mainButton)
        problems << QStringLiteral("no main button (a push button not named after a seat)");
    for (int i = 0; i < 9; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!window.seats[k])
            problems << QStringLiteral("no push button named ") + quoted(seatName(i));
        if (!window.nameBoxes[k])
            problems << QStringLiteral("no text named ") + quoted(QStringLiteral("Name of ") + seatName(i));
        if (!window.voteBoxes[k])
            problems << QStringLiteral("no text named ") + quoted(QStringLiteral("Vote of ") + seatName(i));
    }
    return problems.isEmpty()
        ? QString()
        : QStringLiteral("a screen reader misses controls: ") + problems.join(QStringLiteral("; "));
}

// One run of a program, read over AT-SPI; ended, with all it started, when it is destroyed.
class ProgramReader {
public:
    ProgramReader() = default;
    ProgramReader(const ProgramReader &) = delete;
    ProgramReader &operator=(const ProgramReader &) = delete;
    ~ProgramReader() { stop(); }

    // Starts the program in the folder with the desktop's environment, its stderr into a file (not a
    // pipe: the program may say much while the test is busy reading), and finds its application and its
    // window's controls; returns why it failed, or "".
    QString start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                  const QString &folder, const QString &stderrPath, int timeoutMs)
    {
        stop();
        stderrPath_ = stderrPath;
        program_ = std::make_unique<GroupProcess>();
        program_->process().setWorkingDirectory(folder);
        program_->process().setStandardErrorFile(stderrPath_);
        QString failure = program_->start(program, arguments, environment, timeoutMs);
        if (failure.isEmpty())
            failure = findApplication(timeoutMs);
        if (failure.isEmpty()) {
            failure = findControls(window);
            if (!failure.isEmpty())
                failure += QStringLiteral("\nthe window as a reader lists it:\n") + outlineOfWindow();
        }
        return failure;
    }

    void stop()
    {
        window = {};
        application.reset();
        program_.reset(); // ends the program and all it started
    }

    bool running() const { return program_ && program_->running(); }
    QProcess &process() { return program_->process(); }

    QString programErrors() const
    {
        QFile file(stderrPath_);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // After its window was asked to close: why the program did not end at once with exit code 0 and
    // nothing on stderr but Qt's own notices, or "".
    QString closedCleanly(int timeoutMs)
    {
        QProcess &program = process();
        if (!program.waitForFinished(timeoutMs))
            return QStringLiteral("the program still runs %1 ms after its window was closed; stderr:\n%2")
                .arg(timeoutMs)
                .arg(tailOf(programErrors()));
        if (!endedCleanly(program))
            return howItEnded(program, programErrors());
        const QString unexpected = unexpectedOutput(programErrors());
        if (!unexpected.isEmpty())
            return QStringLiteral("the program wrote to stderr: ") + unexpected;
        return {};
    }

    QString outlineOfWindow() const
    {
        if (!window.frame)
            return QStringLiteral("(no window found)");
        QStringList lines;
        outline(window.frame.get(), 0, lines);
        return lines.join(QLatin1Char('\n'));
    }

    Accessible application;
    Controls window;

private:
    // The program's application on the desktop, by its process: a program of an earlier test may
    // still be leaving the desktop.
    QString findApplication(int timeoutMs)
    {
        const Accessible desktop(atspi_get_desktop(0));
        if (!desktop)
            return QStringLiteral("AT-SPI has no desktop");
        const auto pid = static_cast<guint>(program_->process().processId());
        const auto found = [&] {
            if (!program_->running())
                return true;
            const int count = childCount(desktop.get());
            for (int k = 0; k < count && !application; ++k) {
                Accessible app = child(desktop.get(), k);
                GError *error = nullptr;
                if (app && atspi_accessible_get_process_id(app.get(), &error) == pid
                    && name(app.get()) == QStringLiteral("Krevel"))
                    application = std::move(app);
                g_clear_error(&error);
            }
            if (!application)
                return false;
            const Accessible frame = child(application.get(), 0);
            return frame && childCount(frame.get()) > 0;
        };
        if (!pumpUntil(found, timeoutMs) || !program_->running()) {
            QStringList names;
            for (int k = 0; k < childCount(desktop.get()); ++k) {
                if (const Accessible app = child(desktop.get(), k))
                    names << quoted(name(app.get()));
            }
            return QStringLiteral("a screen reader found no application \"Krevel\" with a window within %1 ms; the "
                                  "program %2; the desktop's applications: %3; the program's stderr: %4")
                .arg(timeoutMs)
                .arg(program_->running() ? QStringLiteral("runs") : QStringLiteral("ended"),
                     names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")), programErrors());
        }
        // Read afresh each time: a state or a text must be the program's of now, not a copy.
        atspi_accessible_set_cache_mask(application.get(), ATSPI_CACHE_NONE);
        window.frame = child(application.get(), 0);
        return {};
    }

    QString stderrPath_;
    std::unique_ptr<GroupProcess> program_;
};

} // namespace testsupport
