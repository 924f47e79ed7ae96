// A table played from a script of draws, and the check of what it shows each time it rests.
#pragma once

#include "qt_text.h"
#include "recording_view.h"
#include "scripted_random.h"
#include "table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

struct ScriptedGame {
    RecordingView view;
    ScriptedRandom random;
    game::Table table{view, random};
    std::size_t seen = 0; // log lines already looked at

    // Adds the draws the next event is expected to use, all of them.
    void draws(std::initializer_list<std::int32_t> values) { random.push(values); }

    // The lines logged since the last look, newest first, as the log shows them.
    QStringList fresh()
    {
        QStringList lines;
        for (std::size_t k = view.log.size(); k > seen; --k)
            lines << game::toQString(view.log[k - 1]);
        seen = view.log.size();
        return lines;
    }

    // The n of each of the last count draws, oldest first.
    QList<int> lastBounds(std::size_t count) const
    {
        const auto &all = random.bounds();
        QList<int> tail;
        for (std::size_t k = all.size() - std::min(count, all.size()); k < all.size(); ++k)
            tail << all[k];
        return tail;
    }

    // Both run the table and turn a script that does not fit the game into a test failure.
    void press()
    {
        run([this] { table.BtnOKClick(); }, "press");
    }
    void click(std::int32_t seat)
    {
        run([this, seat] { table.buttononclick(seat); }, "click");
    }

private:
    template <typename Event> void run(Event event, const char *what)
    {
        try {
            event();
        } catch (const std::logic_error &error) {
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), QLatin1String(error.what()))));
        }
    }
};

// The lines since the last look, the prompt, the caption and the main button as they should be;
// and every draw given for the event used, no more and no fewer. Failures name the caller's line.
inline void expectShown(ScriptedGame &g, int line, const QStringList &lines, const char *prompt, const char *caption,
                        bool enabled)
{
    const auto same = [line](const QString &what, const QString &actual, const QString &expected) {
        return actual == expected
            ? QString()
            : QStringLiteral("line %1, %2:\n    shown:    %3\n    expected: %4").arg(line).arg(what, actual, expected);
    };
    const QStringList problems{
        same(QStringLiteral("new log lines"), g.fresh().join(QStringLiteral(" | ")), lines.join(QStringLiteral(" | "))),
        same(QStringLiteral("prompt"), game::toQString(g.view.prompt), QString::fromLatin1(prompt)),
        same(QStringLiteral("caption"), game::toQString(g.view.caption), QString::fromLatin1(caption)),
        same(QStringLiteral("main button enabled"), QString::number(g.view.enabled), QString::number(enabled)),
        same(QStringLiteral("main button enabled, as the table knows it"), QString::number(g.table.mainEnabled()),
             QString::number(enabled)),
        same(QStringLiteral("draws left over"), QString::number(g.random.remaining()), QStringLiteral("0")),
    };
    for (const QString &problem : problems)
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

} // namespace testsupport

// Stops the test function at the first difference, as QCOMPARE itself would.
#define EXPECT_SHOWN(game, ...)                                                                                        \
    do {                                                                                                               \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
        testsupport::expectShown(game, __LINE__, __VA_ARGS__);                                                         \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

#define CHECKED(statement)                                                                                             \
    do {                                                                                                               \
        statement;                                                                                                     \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)
