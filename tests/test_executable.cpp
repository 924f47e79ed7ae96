// The real program under its own X server: its window's caption, size and place, and a clean exit on close.
#include "first_showing.h"
#include "picture_names.h"
#include "program_output.h"
#include "window_layout.h"
#include "x11_client.h"
#include "xvfb_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Starts the built game on a private Xvfb display and judges it from outside, as an X client and
// as the parent process. One test runs straight through: prepare the folders, start the server,
// connect, launch the game, poll for its window, check it, ask it to close, then examine the exit
// and stderr. Each stage relies on the one before, and a failed check leaves the function early,
// so cleanup rests on destructors running in reverse order of declaration. The helpers above the
// test word its failure messages, pick suspicious stderr lines and stop a leftover process.
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
using testsupport::ClientSize;
// Start-up under the sanitizers is slow; a healthy start takes well under a second.
constexpr int StartTimeoutMs = 20000;
constexpr int ExitTimeoutMs = 10000;

using testsupport::TopWindow;

// Lists the windows the client reports, unmapped ones included, for the failure message; with no
// windows the result is an empty string.
QString describe(const testsupport::X11Client &client)
{
    QStringList windows;
    for (const TopWindow &window : client.windows())
        windows << QStringLiteral("\"%1\" %2,%3 %4x%5%6")
                       .arg(window.title)
                       .arg(window.geometry.x())
                       .arg(window.geometry.y())
                       .arg(window.geometry.width())
                       .arg(window.geometry.height())
                       .arg(window.viewable ? "" : " (unmapped)");
    return windows.join(QStringLiteral("; "));
}

// Lines on stderr that mean something went wrong: Qt's warnings, sanitizer reports, crashes.
QStringList alarming(const QString &errors)
{
    // Matches anywhere in a line and in either case, so "fail" also catches "Failed" and
    // "failure", and a harmless line that contains one of these words counts too.
    static const QRegularExpression bad(
        QStringLiteral("error|warning|critical|fatal|fail|cannot|could not|unable|abort|segmentation|"
                       "sanitizer|leak|qt\\.qpa|qxcb"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const QString &line : errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(bad))
            lines << line;
    }
    return lines;
}

} // namespace

class TestExecutable : public QObject {
    Q_OBJECT

private slots:
    void windowOpensCentredAndClosesCleanly();
};

void TestExecutable::windowOpensCentredAndClosesCleanly()
{
    const QString missing = testsupport::XvfbServer::missing();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the real program cannot be shown: missing ") + missing));
    QVERIFY2(QFile::exists(QStringLiteral(KREVEL_BINARY)), KREVEL_BINARY);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString uncopied = testsupport::copyPictures(QStringLiteral(KREVEL_PICTURES_DIR), work.path());
    QVERIFY2(uncopied.isEmpty(), qPrintable(uncopied));
    QTemporaryDir runtime; // Qt wants a private runtime folder and warns without one
    QVERIFY(runtime.isValid());

    // Declared in this order so that the program goes first, then the connection, then the server.
    testsupport::XvfbServer server;
    const QString failure = server.start(QStringLiteral("%1x%2x24").arg(ScreenWidth).arg(ScreenHeight), StartTimeoutMs);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    testsupport::X11Client display;
    QVERIFY2(display.open(server.displayName()),
             qPrintable("cannot connect to " + server.displayName() + ": " + server.errors()));
    QCOMPARE(display.screenSize().width(), ScreenWidth);
    QCOMPARE(display.screenSize().height(), ScreenHeight);

    QProcess krevel;
    const testsupport::KillOnExit killer{krevel};
    // The test itself runs offscreen; the program must draw on this server and nowhere else.
    QProcessEnvironment environment
        = testsupport::onXServer(QProcessEnvironment::systemEnvironment(), server.displayName());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    krevel.setProcessEnvironment(environment);
    krevel.setWorkingDirectory(work.path());
    krevel.setProgram(QStringLiteral(KREVEL_BINARY));
    testsupport::endWithTest(krevel);
    krevel.start();
    QVERIFY2(krevel.waitForStarted(StartTimeoutMs), qPrintable(krevel.errorString()));

    const auto isMain = testsupport::isMainWindow;
    std::optional<TopWindow> window;
    const QDeadlineTimer shown(StartTimeoutMs);
    while (!window && !shown.hasExpired() && krevel.state() == QProcess::Running) {
        QTest::qWait(50);
        window = display.shown(isMain);
    }
    QVERIFY2(window,
             qPrintable(QStringLiteral("no window \"Krevel ver1.00EN...\" within %1 ms; the program %2; "
                                       "windows: %3; stderr: %4")
                            .arg(StartTimeoutMs)
                            .arg(krevel.state() == QProcess::Running ? "runs" : "ended")
                            .arg(describe(display), QString::fromLocal8Bit(krevel.readAllStandardError()))));

    // Mapped at its final place, or moved there just after; give that a moment before judging.
    const QRect centred((ScreenWidth - ClientSize.width()) / 2, (ScreenHeight - ClientSize.height()) / 2,
                        ClientSize.width(), ClientSize.height());
    const QDeadlineTimer settled(3000);
    while (window && window->geometry != centred && !settled.hasExpired()) {
        QTest::qWait(50);
        window = display.shown([id = window->id](const TopWindow &w) { return w.id == id; });
    }
    if (!window)
        QFAIL("the window went away before it was closed");
    QCOMPARE(window->geometry.size(), ClientSize);
    QCOMPARE(window->geometry.topLeft(), centred.topLeft());
    // No error box: the player's picture shows, which it does only once the first game's pictures loaded.
    const testsupport::FirstShowing first = testsupport::waitForFirstShowing(display, *window, StartTimeoutMs);
    QVERIFY2(first != testsupport::FirstShowing::ErrorBox, "an error box came up at start");
    QVERIFY2(first == testsupport::FirstShowing::Pictures,
             qPrintable(QStringLiteral("the player's picture did not show within %1 ms; windows: %2")
                            .arg(StartTimeoutMs)
                            .arg(describe(display))));

    QVERIFY2(window->takesDelete, "the window does not take WM_DELETE_WINDOW");
    display.close(window->id);
    QVERIFY2(krevel.waitForFinished(ExitTimeoutMs),
             qPrintable(QStringLiteral("the program still runs %1 ms after its window was closed").arg(ExitTimeoutMs)));
    const QString errors = QString::fromLocal8Bit(krevel.readAllStandardError());
    QVERIFY2(testsupport::endedCleanly(krevel), qPrintable(testsupport::howItEnded(krevel, errors)));
    const QStringList bad = alarming(testsupport::unexpectedOutput(errors));
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestExecutable)
#include "test_executable.moc"
