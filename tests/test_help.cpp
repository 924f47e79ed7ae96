// The help: its text, the README's copy of it, and the window that shows it.
#include "help_window.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void tellsTheCaptionsAndKeys_data();
    void tellsTheCaptionsAndKeys();
    void readmeHoldsTheHelp();
    void windowShowsTheHelp();
    void caretMovesByLine();
    void fitsTheScreen();
};

void TestHelp::tellsTheCaptionsAndKeys_data()
{
    QTest::addColumn<QString>("told");
    // As the game shows them.
    QTest::newRow("the caption at a game's start") << QStringLiteral("reads **Start** at the start of a game");
    QTest::newRow("the caption through the first day's vote")
        << QStringLiteral("for an honest player or the commissar the main button still reads **Start**, grey, "
                          "through the first day's vote (\"Morning. Please vote\") until you click a seat");
    QTest::newRow("the caption while it goes on") << QStringLiteral("**OK**");
    QTest::newRow("the caption once it is over") << QStringLiteral("**New Game**");
    QTest::newRow("the first day's prompt") << QStringLiteral("\"Morning. Please vote\"");
    QTest::newRow("a tie") << QStringLiteral("\"Vote isn't passed\"");
    QTest::newRow("a choice not allowed") << QStringLiteral("\"Incorrect choice\"");
    QTest::newRow("the commissar's prompt") << QStringLiteral("\"Press ok\"");
    QTest::newRow("the help's own key") << QStringLiteral("| F1 |");
    QTest::newRow("the key that quits") << QStringLiteral("| Ctrl+Q |");
    QTest::newRow("the digits") << QStringLiteral("| `0` to `8`");
}

void TestHelp::tellsTheCaptionsAndKeys()
{
    QFETCH(QString, told);
    // Read as a reader does, whatever line breaks the source has.
    const QString help = helpMarkdown().simplified();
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
    QCOMPARE(window.windowTitle(), QStringLiteral("How to play Krevel"));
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
    // Named for what it holds, not only as a text.
    QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("The rules and the keys"));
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

// Over a window as large as the screen, the help stays inside the screen's available area, at most
// its size, with its title bar and its Close button on it.
void TestHelp::fitsTheScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(area.size());
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    HelpWindow window(&owner);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    const auto describe = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    const QString where = describe(frame) + QStringLiteral(" on ") + describe(area);
    QVERIFY2(area.contains(frame), qPrintable(where));
    // The title bar is the frame's top, above the window itself.
    QVERIFY2(area.contains(QRect(frame.topLeft(), QSize(frame.width(), window.geometry().top() - frame.top() + 1))),
             qPrintable(where));
    const auto *buttons = window.findChild<QDialogButtonBox *>();
    QVERIFY(buttons != nullptr);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    QVERIFY(close != nullptr && close->isVisible());
    const QRect button(close->mapToGlobal(QPoint(0, 0)), close->size());
    QVERIFY2(area.contains(button), qPrintable(describe(button) + QStringLiteral(" on ") + describe(area)));
    QVERIFY2(window.rect().contains(QRect(window.mapFromGlobal(button.topLeft()), button.size())),
             "the Close button stands outside its window");
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
