// Judging a started program's stderr: Qt's own notices pass, whole and only whole; anything else stays.
#include "program_output.h"

#include <QTest>

namespace {

// Four lines joined by newlines, with none at the end, so a test adds the last newline where it
// wants one.
const QString LocaleNotice
    = QStringLiteral("Detected locale \"C\" with character encoding \"ANSI_X3.4-1968\", which is not UTF-8.\n"
                     "Qt depends on a UTF-8 locale, and has switched to \"C.UTF-8\" instead.\n"
                     "If this causes problems, reconfigure your locale. See the locale(1) manual\n"
                     "for more information.");
const QString Subscription
    = QStringLiteral("qt.accessibility.atspi: Subscription string not handled: \"Window:Destroy:\"");
const QString BusAddress = QStringLiteral("qt.accessibility.atspi: AtSpiAdaptor::applicationInterface does not "
                                          "implement \"GetApplicationBusAddress\" \"/org/a11y/atspi/accessible/root\"");
// A warning of the bridge that a program's own accessible objects cause.
const QString OurWarning = QStringLiteral("qt.accessibility.atspi: Could not find accessible on path: "
                                          "\"/org/a11y/atspi/accessible/2147483650\"");

} // namespace

class TestProgramOutput : public QObject {
    Q_OBJECT

private slots:
    void unexpectedOutput_data();
    void unexpectedOutput();
    void tailKeepsTheEnd();
};

// Each row pairs the stderr text with what must remain once the notices are taken out; an empty
// second value means nothing is left to report.
void TestProgramOutput::unexpectedOutput_data()
{
    QTest::addColumn<QString>("errors");
    QTest::addColumn<QString>("left");
    QTest::newRow("nothing said") << QString() << QString();
    QTest::newRow("the locale switch") << LocaleNotice + QLatin1Char('\n') << QString();
    // Only the quoted "C" is replaced: in "C.UTF-8" no quote follows the C, so that part stays.
    // The notice must pass with another starting locale too.
    QTest::newRow("another locale switched from")
        << QString(LocaleNotice).replace(QStringLiteral("\"C\""), QStringLiteral("\"POSIX\"")) << QString();
    QTest::newRow("each of Qt's notices, twice")
        << QStringList{Subscription, LocaleNotice, BusAddress, Subscription, BusAddress}.join(QLatin1Char('\n'))
        << QString();
    // OurWarning shares the qt.accessibility.atspi prefix with two of the notices, so dropping
    // lines by category would lose it. It must also come back without the newlines that joined it
    // to its neighbours.
    QTest::newRow("a warning of ours among them")
        << QStringList{Subscription, OurWarning, LocaleNotice}.join(QLatin1Char('\n')) << OurWarning;
    QTest::newRow("a notice with more on its line")
        << Subscription + QStringLiteral(" and then some") << Subscription + QStringLiteral(" and then some");
    QTest::newRow("a notice inside another line")
        << QStringLiteral("warning: ") + BusAddress << QStringLiteral("warning: ") + BusAddress;
    // Sections 0 to 1 are the first two of the notice's four lines.
    QTest::newRow("the locale switch cut short")
        << LocaleNotice.section(QLatin1Char('\n'), 0, 1) << LocaleNotice.section(QLatin1Char('\n'), 0, 1);
    QTest::newRow("a sanitizer's report") << QStringLiteral("==12==ERROR: LeakSanitizer: detected memory leaks")
                                          << QStringLiteral("==12==ERROR: LeakSanitizer: detected memory leaks");
}

void TestProgramOutput::unexpectedOutput()
{
    QFETCH(QString, errors);
    QFETCH(QString, left);
    QCOMPARE(testsupport::unexpectedOutput(errors), left);
}

// A failure message carries the end of a long report, where a sanitizer's summary stands.
void TestProgramOutput::tailKeepsTheEnd()
{
    QStringList report;
    for (int line = 1; line <= 200; ++line)
        report << QStringLiteral("line %1").arg(line);
    const QString tail = testsupport::tailOf(report.join(QLatin1Char('\n')) + QLatin1Char('\n'), 80);
    QVERIFY(tail.startsWith(QStringLiteral("(last 80 of 200 lines)\nline 121\n")));
    QVERIFY(tail.endsWith(QStringLiteral("\nline 200")));
    // A report within the default limit comes back without the header line, less its final
    // newline.
    QCOMPARE(testsupport::tailOf(QStringLiteral("only\n")), QStringLiteral("only"));
}

QTEST_GUILESS_MAIN(TestProgramOutput)
#include "test_program_output.moc"
