// The help: its text, the README's copy of it, and the window that shows it.
#include "help_window.h"
#include "qt_string.h"
#include "texts.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

using testsupport::qs;

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void tellsTheCaptionsAndKeys_data();
    void tellsTheCaptionsAndKeys();
    void readmeHoldsTheHelp();
    void windowShowsTheHelp();
    void caretMovesByLine();
};

void TestHelp::tellsTheCaptionsAndKeys_data()
{
    QTest::addColumn<QString>("told");
    QTest::newRow("the caption at a game's start") << QStringLiteral("**%1**").arg(qs(game::text::ButtonStart));
    QTest::newRow("the caption while it goes on") << QStringLiteral("**%1**").arg(qs(game::text::ButtonOk));
    QTest::newRow("the caption once it is over") << QStringLiteral("**%1**").arg(qs(game::text::ButtonNewGame));
    QTest::newRow("the help's own key") << QStringLiteral("| F1 |");
    QTest::newRow("the key that quits") << QStringLiteral("| Ctrl+Q |");
    QTest::newRow("the digits") << QStringLiteral("| `0` to `8`");
}

void TestHelp::tellsTheCaptionsAndKeys()
{
    QFETCH(QString, told);
    const QString help = helpMarkdown();
    QVERIFY2(help.contains(told), qPrintable(told));
    QVERIFY2(!help.contains(QStringLiteral("{{")), "a caption was left unfilled");
}

// The README's rules and keys are the help itself, put there by scripts/readme-help.sh.
void TestHelp::readmeHoldsTheHelp()
{
    QFile file(QStringLiteral(KREVEL_SOURCE_DIR "/README.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(file.readAll());
    const QString begin = QStringLiteral(
        "<!-- The game's help (game/help.md, F1 in the game), put here by scripts/readme-help.sh. -->\n");
    const QString end = QStringLiteral("<!-- End of the game's help. -->\n");
    const qsizetype from = readme.indexOf(begin);
    const qsizetype to = readme.indexOf(end);
    QVERIFY2(from >= 0 && to > from, "the README has lost its marks for the help");
    const QString copy = readme.mid(from + begin.size(), to - from - begin.size());
    QVERIFY2(copy == helpMarkdown(), "the README's help differs from the game's: run scripts/readme-help.sh");
}

void TestHelp::windowShowsTheHelp()
{
    HelpWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), qs(game::text::HelpTitle));
    QVERIFY(window.isModal());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window.text()));
    const QString shown = window.text()->toPlainText();
    for (const char *part : {"Who wins", "Ctrl+Q", "Escape closes it", "New Game"})
        QVERIFY2(shown.contains(QLatin1String(part)), part);
    // A screen reader reads it as a document's text.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(window.text());
    QAccessibleTextInterface *text = reader != nullptr ? reader->textInterface() : nullptr;
    if (text == nullptr)
        QFAIL("a screen reader finds no text in the help");
    QVERIFY(text->text(0, text->characterCount()).contains(QStringLiteral("Who wins")));
    QVERIFY(reader->state().readOnly);
}

// Down walks the text line by line, with a caret a reader follows; Up walks back.
void TestHelp::caretMovesByLine()
{
    HelpWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTextBrowser *browser = window.text();
    QCOMPARE(browser->textCursor().blockNumber(), 0);
    QTest::keyClick(browser, Qt::Key_Down);
    QTest::keyClick(browser, Qt::Key_Down);
    const int after = browser->textCursor().position();
    QVERIFY2(after > 0, "the caret did not move");
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(browser);
    QAccessibleTextInterface *text = reader != nullptr ? reader->textInterface() : nullptr;
    if (text == nullptr)
        QFAIL("a screen reader finds no text in the help");
    QCOMPARE(text->cursorPosition(), after);
    QTest::keyClick(browser, Qt::Key_Up);
    QVERIFY(browser->textCursor().position() < after);
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
