// The order in which a press's changes reach the controls and the live region: what the focused
// control itself shows, then the news, then the rest. Qt's offscreen platform sends no accessibility
// event, so the order is read off the controls themselves at the moment the news goes out.
#include "game.h"
#include "moves.h"
#include "narrator.h"
#include "seeds.h"
#include "shown_window.h"

#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QTest>

#include <cstdint>
#include <optional>

namespace {

// What each control shows, by what it is ("vote 3", "prompt"), and the control that shows it.
struct Shown {
    QMap<QString, QString> values;
    QMap<QString, const QWidget *> owners;
    int lines = 0;

    void put(const QString &what, const QWidget *owner, const QString &value)
    {
        values[what] = value;
        owners[what] = owner;
    }
};

Shown shownBy(const TFormGame &form)
{
    Shown shown;
    shown.lines = form.ListGame->count();
    shown.put(QStringLiteral("prompt"), form.EditHelp, form.EditHelp->text());
    shown.put(QStringLiteral("caption"), form.BtnOK, form.BtnOK->text());
    shown.put(QStringLiteral("enabled"), form.BtnOK, form.BtnOK->isEnabled() ? QStringLiteral("on") : QString());
    for (std::size_t i = 0; i < form.SeatButtons.size(); ++i) {
        const QPushButton *button = form.SeatButtons[i];
        if (button == nullptr)
            continue;
        const QString seat = QString::number(i);
        shown.put(QStringLiteral("picture ") + seat, button, QString::number(button->icon().cacheKey()));
        shown.put(QStringLiteral("description ") + seat, button, button->accessibleDescription());
        shown.put(QStringLiteral("name ") + seat, form.NameBoxes[i], form.NameBoxes[i]->text());
        shown.put(QStringLiteral("vote ") + seat, form.VoteBoxes[i], form.VoteBoxes[i]->text());
    }
    return shown;
}

// Where the focus is put before each press.
QWidget *target(const TFormGame &form, const QString &where)
{
    if (where == QLatin1String("log"))
        return form.ListGame;
    if (where == QLatin1String("prompt"))
        return form.EditHelp;
    if (where == QLatin1String("main button"))
        return form.BtnOK;
    if (form.SeatButtons.size() < 6)
        return nullptr;
    if (where == QLatin1String("your vote box"))
        return form.VoteBoxes[0];
    if (where == QLatin1String("a seat's button"))
        return form.SeatButtons[4];
    if (where == QLatin1String("a seat's name box"))
        return form.NameBoxes[4];
    if (where == QLatin1String("another seat's vote box"))
        return form.VoteBoxes[5];
    return nullptr;
}

} // namespace

class TestPressOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void focusedFirstThenNewsThenTheRest_data();
    void focusedFirstThenNewsThenTheRest();
};

void TestPressOrder::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(KREVEL_PICTURES_DIR)));
    testsupport::quietIgnoredClicks();
}

void TestPressOrder::focusedFirstThenNewsThenTheRest_data()
{
    QTest::addColumn<game::Role>("role");
    QTest::addColumn<QString>("where");
    const std::pair<game::Role, const char *> roles[]{
        {game::Honest, "honest"}, {game::Krevel, "krevel"}, {game::Commissar, "commissar"}};
    for (const auto &[role, name] : roles) {
        for (const char *where : {"log", "prompt", "main button", "your vote box", "a seat's button",
                                  "a seat's name box", "another seat's vote box"}) {
            QTest::addRow("%s, focus on %s", name, where) << role << QString::fromLatin1(where);
        }
    }
}

// Every press of a whole game and of the next game's start, the focus kept on one control: when the
// news goes out, the log holds the press's lines and the focused control shows what the press left
// it, while every other control still shows what it showed before; after the news they show the
// rest. Where the focus was on a seat that the press replaced, the focus has moved to the seat's
// successor, which shows it all before the news.
void TestPressOrder::focusedFirstThenNewsThenTheRest()
{
    QFETCH(game::Role, role);
    QFETCH(QString, where);
    const std::uint64_t seed = testsupport::findSeed(
        role, [role](const testsupport::GameTrace &trace) { return role != game::Commissar || trace.krevelFound; });
    QVERIFY(seed != 0);
    testsupport::ShownWindow window(seed);
    TFormGame &form = window.form;
    QVERIFY(window.show());
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *narrator = form.findChild<Narrator *>();
    QVERIFY(narrator != nullptr);
    QTRY_COMPARE(form.liveRegion().times(), 1);

    Shown before;
    std::optional<Shown> atNews;
    QPointer<QWidget> focusBefore;
    const QWidget *focusAtNews = nullptr;
    int news = 0;
    connect(narrator, &Narrator::said, this, [&](const QString &) {
        ++news;
        atNews = shownBy(form);
        focusAtNews = QApplication::focusWidget();
    });
    game::SeededRandom choose(testsupport::chooserSeed(seed));
    bool started = false;
    for (int press = 0; press < 500 && (!started || form.table().Phase == game::PhaseIntroduction); ++press) {
        const testsupport::ReplayNote note{QStringLiteral("seed %1, press %2").arg(seed).arg(press)};
        if (QWidget *focus = target(form, where); focus != nullptr && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
        if (form.table().Phase == game::PhaseOver)
            started = true; // New Game, then Start: the seats replaced, then a new game's first press
        const std::optional<testsupport::Move> move
            = testsupport::nextMove(form.table(), choose, testsupport::Preference::FindKrevel);
        if (!move)
            QFAIL("the game stopped waiting for the player");
        before = shownBy(form);
        focusBefore = QApplication::focusWidget();
        const QWidget *focused = focusBefore;
        atNews.reset();
        news = 0;
        if (move->press)
            form.BtnOKClick();
        else
            form.buttononclick(form.SeatButtons.at(static_cast<std::size_t>(move->seat)));
        QVERIFY2(news <= 1, "a press was told more than once");
        if (!atNews)
            continue;
        const Shown heard = *atNews;
        const Shown after = shownBy(form);
        QCOMPARE(heard.lines, after.lines);
        const bool replaced = focused != nullptr && focusBefore == nullptr;
        for (auto value = before.values.cbegin(); value != before.values.cend(); ++value) {
            const QString &what = value.key();
            const QWidget *owner = before.owners.value(what);
            const QString told = heard.values.value(what);
            if (replaced || owner == focused || owner == focusAtNews)
                QVERIFY2(told == after.values.value(what),
                         qPrintable(QStringLiteral("%1 showed '%2' at the news, '%3' after it")
                                        .arg(what, told, after.values.value(what))));
            else
                QVERIFY2(told == value.value(),
                         qPrintable(QStringLiteral("%1 showed '%2' before the news, which it shows from '%3'")
                                        .arg(what, told, value.value())));
        }
    }
    QVERIFY(started);
}

QTEST_MAIN(TestPressOrder)
#include "test_press_order.moc"
