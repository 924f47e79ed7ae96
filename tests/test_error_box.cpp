// The error box: its message shown as it is, character for character, and whole on the screen.
#include "error_box.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <optional>

namespace {

// What the box showed, seen while it was open.
struct Seen {
    QString title;
    QString told;     // the message as a screen reader gets it
    QString selected; // what selecting all of it copies
    QRect frame;
    QRect button; // the OK button, on the screen
    QRect area;   // the screen's available area
    bool buttonInBox = false;
    int lineWidth = 0;      // the widest line of the text as laid out
    int labelWidth = 0;     // the room the text has for its lines
    bool reachable = false; // whether scrolling reaches the whole text
};

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Shows the box as the game does, notes what it shows once it is up, and closes it with its button.
std::optional<Seen> shownBox(const QString &message)
{
    QWidget owner;
    owner.resize(200, 150);
    owner.show();
    std::optional<Seen> seen;
    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || !box->windowHandle() || !box->windowHandle()->isExposed() || closed)
            return;
        closed = true;
        Seen s;
        s.title = box->windowTitle();
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (label != nullptr && ok != nullptr) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);
            s.told = reader != nullptr ? reader->text(QAccessible::Name) : QString();
            label->setSelection(0, static_cast<int>(label->text().size()));
            s.selected = label->selectedText();
            s.frame = box->frameGeometry();
            s.button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            s.buttonInBox = box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size()));
            s.area = box->screen()->availableGeometry();
            if (const auto *document = label->findChild<QTextDocument *>())
                s.lineWidth = qCeil(document->idealWidth());
            s.labelWidth = label->contentsRect().width();
            const auto *scroller = box->findChild<QScrollArea *>();
            const int reach = scroller != nullptr
                ? scroller->viewport()->height() + scroller->verticalScrollBar()->maximum()
                : box->height();
            s.reachable = reach >= label->height() && label->height() >= label->heightForWidth(label->width());
            seen = s;
        }
        QTest::mouseClick(ok != nullptr ? static_cast<QWidget *>(ok) : box, Qt::LeftButton);
        if (box->isVisible())
            box->reject();
    });
    poll.start(10);
    showErrorBox(&owner, QStringLiteral("Krevel"), message);
    return seen;
}

} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void showsTheMessageAsItIs_data();
    void showsTheMessageAsItIs();
    void fitsTheScreen_data();
    void fitsTheScreen();
};

void TestErrorBox::showsTheMessageAsItIs_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a tag") << QStringLiteral("a<b>cd");
    QTest::newRow("an entity") << QStringLiteral("x&lt;y");
    QTest::newRow("a line break") << QStringLiteral("q<br>r");
    QTest::newRow("a picture") << QStringLiteral("<img src=Smert.bmp>");
    QTest::newRow("a link and an ampersand") << QStringLiteral("<a href=\"x\">R&D</a>");
}

// A folder named like markup is shown, told and copied character for character.
void TestErrorBox::showsTheMessageAsItIs()
{
    QFETCH(QString, folder);
    const QString message
        = QStringLiteral("Smert.bmp: no such file in the working directory (/home/player/%1)").arg(folder);
    const std::optional<Seen> shown = shownBox(message);
    if (!shown)
        QFAIL("no box came up");
    const Seen &seen = *shown;
    QCOMPARE(seen.title, QStringLiteral("Krevel"));
    QCOMPARE(seen.told, message);
    QCOMPARE(seen.selected, message);
}

void TestErrorBox::fitsTheScreen_data()
{
    QTest::addColumn<QString>("message");
    const QString missing = QStringLiteral(
        "Peace.bmp: no such file in the working directory (/home/player/games), nor in the installed pictures' "
        "folder (/usr/share/games/krevel), which no longer exists");
    QString deep = QStringLiteral("/home/player");
    for (int level = 0; level < 25; ++level)
        deep += QLatin1Char('/') + QString(200, QChar(u'a' + level % 26));
    QTest::newRow("a missing picture") << missing;
    QTest::newRow("a folder 25 levels deep with 200-character names")
        << QStringLiteral("Peace.bmp: no such file in the working directory (%1)").arg(deep);
    QTest::newRow("a name with no place to break") << QStringLiteral("Peace.bmp: %1").arg(QString(3000, u'x'));
}

// The box stands inside the screen with its OK button on it, and the text's lines are no wider than
// the box shows, however long a path: scrolling reaches all of it.
void TestErrorBox::fitsTheScreen()
{
    QFETCH(QString, message);
    const std::optional<Seen> shown = shownBox(message);
    if (!shown)
        QFAIL("no box came up");
    const Seen &seen = *shown;
    const QString where = describe(seen.frame) + QStringLiteral(" on ") + describe(seen.area);
    QVERIFY2(seen.area.contains(seen.frame), qPrintable(where));
    QVERIFY2(seen.area.contains(seen.button) && seen.buttonInBox,
             qPrintable(QStringLiteral("button at %1, box %2").arg(describe(seen.button), where)));
    QVERIFY2(seen.lineWidth > 0 && seen.lineWidth <= seen.labelWidth,
             qPrintable(QStringLiteral("lines %1 wide in %2").arg(seen.lineWidth).arg(seen.labelWidth)));
    QVERIFY2(seen.reachable, "the text reaches past what scrolling shows");
    QCOMPARE(seen.told, message);
    QCOMPARE(seen.selected, message);
}

QTEST_MAIN(TestErrorBox)
#include "test_error_box.moc"
