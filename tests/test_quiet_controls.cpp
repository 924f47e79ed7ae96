// The quiet controls' handler: it holds back the events of the controls its scopes were given, of
// the kinds they hold, and passes every other event on once.
#include "quiet_controls.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// The events the handler found in place was given: whose, and of which type.
struct Heard {
    const QObject *object = nullptr;
    QAccessible::Event type = QAccessible::InvalidEvent;
    bool operator==(const Heard &) const = default;
};

std::vector<Heard> &heard()
{
    static std::vector<Heard> events;
    return events;
}

void record(QAccessibleEvent *event)
{
    heard().push_back({event->object(), event->type()});
}

// The handler in place, called by hand: offscreen Qt delivers no event at all.
void deliver(QAccessibleEvent &event)
{
    const QAccessible::UpdateHandler inPlace = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(inPlace);
    inPlace(&event);
}

void deliver(QObject *object, QAccessible::Event type)
{
    QAccessibleEvent event(object, type);
    deliver(event);
}

} // namespace

class TestQuietControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { heard().clear(); }
    void scopesNest_data();
    void scopesNest();
    void holdOnlyTheirOwn();
    void textsHoldTextsAlone();
};

void TestQuietControls::initTestCase()
{
    // The handler passes on to the one it found, here one that records; installed twice, it keeps it.
    QAccessible::installUpdateHandler(&record);
    installQuietControls();
    installQuietControls();
}

void TestQuietControls::scopesNest_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("alone") << 1;
    QTest::newRow("inside another") << 2;
    QTest::newRow("three deep") << 3;
}

// However deeply nested, the scopes hold back their control's names and showing and pass every
// other event on once, whichever of them ends first.
void TestQuietControls::scopesNest()
{
    QFETCH(int, depth);
    QWidget control;
    {
        std::vector<std::unique_ptr<QuietControls>> scopes;
        scopes.reserve(static_cast<std::size_t>(depth));
        for (int k = 0; k < depth; ++k)
            scopes.push_back(std::make_unique<QuietControls>(QuietControls::Held::NamesAndShowing,
                                                             std::vector<const QObject *>{&control}));
        deliver(&control, QAccessible::NameChanged);
        deliver(&control, QAccessible::ObjectShow);
        deliver(&control, QAccessible::DescriptionChanged);
        // The outermost ends first here, and the others still hold the control's events back.
        scopes.front().reset();
        deliver(&control, QAccessible::NameChanged);
    }
    deliver(&control, QAccessible::ObjectShow);
    std::vector<Heard> expected{{&control, QAccessible::DescriptionChanged}};
    if (depth == 1)
        expected.push_back({&control, QAccessible::NameChanged});
    expected.push_back({&control, QAccessible::ObjectShow});
    QCOMPARE(heard(), expected);
}

// A scope holds back the events of the controls it was given alone: another control's name and
// showing go out meanwhile.
void TestQuietControls::holdOnlyTheirOwn()
{
    QWidget quieted;
    QWidget other;
    {
        const QuietControls quiet(QuietControls::Held::NamesAndShowing, {&quieted});
        deliver(&quieted, QAccessible::NameChanged);
        deliver(&other, QAccessible::NameChanged);
        deliver(&other, QAccessible::ObjectShow);
        deliver(&quieted, QAccessible::ObjectShow);
    }
    const std::vector<Heard> expected{{&other, QAccessible::NameChanged}, {&other, QAccessible::ObjectShow}};
    QCOMPARE(heard(), expected);
}

// A box's texts are held, and its focus and name still go out: they are what a reader follows.
void TestQuietControls::textsHoldTextsAlone()
{
    QWidget box;
    {
        const QuietControls quiet(QuietControls::Held::Texts, {&box});
        QAccessibleTextInsertEvent inserted(&box, 0, QStringLiteral("3 comp"));
        QAccessibleTextRemoveEvent removed(&box, 0, QStringLiteral("3 comp"));
        QAccessibleTextUpdateEvent updated(&box, 0, QStringLiteral("3 comp"), QStringLiteral("you"));
        QAccessibleTextCursorEvent moved(&box, 3);
        for (QAccessibleEvent *event : std::initializer_list<QAccessibleEvent *>{&inserted, &removed, &updated, &moved})
            deliver(*event);
        deliver(&box, QAccessible::Focus);
        deliver(&box, QAccessible::NameChanged);
    }
    const std::vector<Heard> expected{{&box, QAccessible::Focus}, {&box, QAccessible::NameChanged}};
    QCOMPARE(heard(), expected);
}

QTEST_MAIN(TestQuietControls)
#include "test_quiet_controls.moc"
