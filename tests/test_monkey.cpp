// Random clicks, keys, resizes and closes on the real window, pictures good or spoiled: nothing ever breaks.
#include "invariants.h"
#include "moves.h"
#include "picture_folder.h"
#include "shown_window.h"
#include "window_moves.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using testsupport::Fault;

// Ends the test, saying where, when one event runs longer than any event may: a hang in the
// window's thread cannot report itself.
class HangWatch {
public:
    explicit HangWatch(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}
    ~HangWatch()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    HangWatch(const HangWatch &) = delete;
    HangWatch &operator=(const HangWatch &) = delete;

    // Called before each event, with what replays it.
    void beat(std::uint64_t seed, long long event)
    {
        seed_ = seed;
        event_ = event;
        last_ = now();
    }

private:
    static std::int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
            if (now() - last_ > std::chrono::duration_cast<std::chrono::milliseconds>(limit_).count()) {
                std::fprintf(stderr, "HANG: seed %llu, event %lld has run for over %lld s\n",
                             static_cast<unsigned long long>(seed_.load()), event_.load(),
                             static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    std::chrono::seconds limit_;
    std::atomic<std::uint64_t> seed_{0};
    std::atomic<long long> event_{0};
    std::atomic<std::int64_t> last_{now()};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_; // last, so that it starts once everything it reads is made
};

// Games are counted until the time or the count runs out, whichever comes first; a slower build
// (the sanitizers) thus plays fewer games in the same time.
struct Budget {
    qint64 milliseconds;
    int maxGames;
    QElapsedTimer clock;
    int started = 0;  // games dealt
    int finished = 0; // games that reached "New Game"
    int windows = 0;
    long long events = 0;
    HangWatch *watch = nullptr;

    bool spent() const { return clock.elapsed() >= milliseconds || started >= maxGames; }
};

std::uint64_t baseSeed()
{
    bool ok = false;
    const auto fixed = qEnvironmentVariable("KREVEL_SEED").toULongLong(&ok);
    return ok ? fixed : QRandomGenerator::global()->generate64();
}

// A game that runs this long on good pictures without its end has lost its way.
constexpr int MaxHealthyEventsPerGame = 4000;

// One window, driven by one seed, from its creation to its close or the end of the budget.
class Monkey {
public:
    // replay: the KREVEL_SEED with which this window is the first of its test.
    Monkey(std::uint64_t seed, std::uint64_t replay, testsupport::PictureFolder *spoilable)
        : seed_(seed), replay_(replay), act_(seed ^ 0x6D6F6E6B6579ULL), folder_(spoilable)
    {}

    // Empty when all went well, else what went wrong and where.
    QString run(Budget &budget)
    {
        const QString fault = drive(budget);
        // Mend the folder for the next window, whatever this one left behind.
        if (folder_ != nullptr) {
            for (const QString &name : testsupport::pictureNames())
                folder_->mend(name);
        }
        if (!fault.isEmpty())
            return QStringLiteral("window seed %1 (replay with KREVEL_SEED=%2), event %3 (%4): %5")
                .arg(seed_)
                .arg(replay_)
                .arg(event_)
                .arg(lastAction_, fault);
        return {};
    }

private:
    std::int32_t draw(std::int32_t n) { return act_.draw(n); }
    bool chance(int percentTimesTen) { return draw(1000) < percentTimesTen; }

    QString drive(Budget &budget)
    {
        ++budget.windows;
        form_ = std::make_unique<TFormGame>(std::make_unique<game::SeededRandom>(seed_));
        errors_.expect(true); // check() tells each box it did not want
        form_->setErrorBox(errors_.box());
        // Painting costs most of the time; one window in four is painted, the others play the
        // same games unseen, and many more of them fit in the time.
        painted_ = draw(4) == 0;
        form_->setUpdatesEnabled(painted_);
        if (chance(500))
            form_->resize(1 + draw(900), 1 + draw(800));
        lastAction_ = QStringLiteral("show");
        budget.watch->beat(replay_, event_);
        form_->show();
        QCoreApplication::processEvents();
        startGame(budget);
        if (QString fault = check(true); !fault.isEmpty())
            return fault;
        while (!budget.spent()) {
            ++event_;
            ++budget.events;
            budget.watch->beat(replay_, event_);
            const game::Phase phaseBefore = form_->table().Phase;
            settle_ = event_ % 8 == 0;
            if (!act())
                return closeAndDelete();
            // Painting dominates the time, so the window catches up on its events only now and
            // then, and always after a change of size; the layout is checked only then.
            if (settle_)
                QCoreApplication::processEvents();
            if (QString fault = check(settle_); !fault.isEmpty())
                return fault;
            if (phaseBefore != game::PhaseOver && form_->table().Phase == game::PhaseOver) {
                ++budget.finished;
                const QStringList lines = testsupport::currentGameLines(*form_->ListGame);
                if (!pictureFailed_ && testsupport::countVerdicts(lines) != 1)
                    return QStringLiteral("the game ended with %1 verdicts").arg(testsupport::countVerdicts(lines));
            }
            if (phaseBefore == game::PhaseOver && form_->table().Phase != game::PhaseOver)
                startGame(budget);
            if (healthy() && ++healthyEvents_ > MaxHealthyEventsPerGame)
                return QStringLiteral("no end after %1 events on good pictures").arg(MaxHealthyEventsPerGame);
        }
        return closeAndDelete();
    }

    void startGame(Budget &budget)
    {
        ++budget.started;
        pictureFailed_ = false;
        healthyEvents_ = 0;
    }

    bool healthy() const
    {
        for (const Fault fault : spoiled_) {
            if (testsupport::faultFails(fault))
                return false;
        }
        return true;
    }

    // One random event; false when it closes the window.
    bool act()
    {
        TFormGame &form = *form_;
        const int roll = draw(1000);
        if (roll < 300) {
            // A sensible move keeps games moving on to their ends.
            const auto move = testsupport::nextMove(form.table(), act_);
            if (move) {
                lastAction_ = move->press ? QStringLiteral("sensible press")
                                          : QStringLiteral("sensible click on seat %1").arg(move->seat);
                testsupport::perform(form, *move, testsupport::How::Mouse);
            } else {
                lastAction_ = QStringLiteral("no sensible move");
            }
        } else if (roll < 520) {
            const int seat = draw(static_cast<std::int32_t>(form.SeatButtons.size()));
            lastAction_ = QStringLiteral("click on seat %1").arg(seat);
            QTest::mouseClick(form.SeatButtons[static_cast<std::size_t>(seat)], Qt::LeftButton);
        } else if (roll < 650) {
            lastAction_ = QStringLiteral("click on BtnOK (%1)").arg(form.BtnOK->isEnabled() ? "enabled" : "disabled");
            QTest::mouseClick(form.BtnOK, Qt::LeftButton);
        } else if (roll < 680) {
            const int seat = draw(static_cast<std::int32_t>(form.SeatButtons.size()) + 1);
            QWidget *target
                = seat == 0 ? static_cast<QWidget *>(form.BtnOK) : form.SeatButtons[static_cast<std::size_t>(seat - 1)];
            lastAction_ = QStringLiteral("double click on %1")
                              .arg(seat == 0 ? QStringLiteral("BtnOK") : QStringLiteral("seat %1").arg(seat - 1));
            QTest::mouseDClick(target, Qt::LeftButton);
        } else if (roll < 740) {
            keys(form);
        } else if (roll < 800) {
            clickElsewhere(form);
        } else if (roll < 860) {
            // Often smaller than the seat grid, sometimes a single pixel.
            const int width = chance(400) ? 1 + draw(480) : 1 + draw(1200);
            const int height = chance(400) ? 1 + draw(320) : 1 + draw(900);
            lastAction_ = QStringLiteral("resize to %1 x %2").arg(width).arg(height);
            form.resize(width, height);
            settle_ = true;
        } else if (roll < 870) {
            const int lines = form.ListGame->count();
            const game::Phase phase = form.table().Phase;
            lastAction_ = QStringLiteral("hide and show again");
            form.hide();
            QCoreApplication::processEvents();
            form.show();
            QCoreApplication::processEvents();
            // Only the first showing starts a game.
            if (form.ListGame->count() != lines || form.table().Phase != phase)
                reshowFault_ = QStringLiteral("showing the window again changed the game");
        } else if (roll < 873) {
            lastAction_ = QStringLiteral("close");
            return false;
        } else if (folder_ != nullptr && roll < 940) {
            spoilSomething();
        } else {
            lastAction_ = QStringLiteral("wait");
            QTest::qWait(0);
            settle_ = true;
        }
        return true;
    }

    void keys(TFormGame &form)
    {
        const int tabs = draw(30);
        lastAction_ = QStringLiteral("%1 tabs and a space").arg(tabs);
        for (int k = 0; k < tabs; ++k) {
            QWidget *focus = form.focusWidget() != nullptr ? form.focusWidget() : form.ListGame;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        if (QWidget *focus = form.focusWidget())
            QTest::keyClick(focus, chance(800) ? Qt::Key_Space : Qt::Key_Return);
    }

    void clickElsewhere(TFormGame &form)
    {
        std::vector<QWidget *> targets{form.ListGame, form.EditHelp, form.clientArea(), &form};
        for (std::size_t i = 0; i < form.NameBoxes.size(); ++i) {
            targets.push_back(form.NameBoxes[i]);
            targets.push_back(form.VoteBoxes[i]);
        }
        QWidget *target = targets[static_cast<std::size_t>(draw(static_cast<std::int32_t>(targets.size())))];
        const QPoint at(draw(std::max(1, target->width())), draw(std::max(1, target->height())));
        lastAction_ = QStringLiteral("click on %1 at %2,%3")
                          .arg(QString::fromLatin1(target->metaObject()->className()))
                          .arg(at.x())
                          .arg(at.y());
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }

    void spoilSomething()
    {
        const auto which = static_cast<std::size_t>(draw(4));
        const QString &name = testsupport::pictureNames().at(static_cast<qsizetype>(which));
        // Mending is as likely as all the faults together, so that bad spells stay short.
        const Fault fault
            = chance(500) ? Fault::Good : static_cast<Fault>(1 + draw(static_cast<int>(Fault::BadExactGoodVariant)));
        lastAction_ = QStringLiteral("%1 made %2").arg(name, QString::fromLatin1(testsupport::faultName(fault)));
        folder_->spoil(name, fault);
        spoiled_[which] = fault;
    }

    QString check(bool settled)
    {
        if (!reshowFault_.isEmpty())
            return reshowFault_;
        static const QRegularExpression named(
            QStringLiteral("^Cannot load picture \"(Peace|Krevel|krevel|Sherif|Smert)\\.bmp\": .+"));
        while (seenErrors_ < errors_.count()) {
            const testsupport::ShownError &error = errors_.at(seenErrors_++);
            if (folder_ == nullptr)
                return QStringLiteral("error box on good pictures: %1").arg(error.message);
            if (error.title != QLatin1String("Krevel") || !named.match(error.message).hasMatch())
                return QStringLiteral("error box titled \"%1\": %2").arg(error.title, error.message);
            pictureFailed_ = true;
        }
        const int lines = form_->ListGame->count();
        if (lines < logCount_)
            return QStringLiteral("the log shrank from %1 to %2 lines").arg(logCount_).arg(lines);
        logCount_ = lines;
        if (QString fault = testsupport::tableFault(form_->table(), pictureFailed_); !fault.isEmpty())
            return fault;
        if (QString fault = testsupport::windowFault(*form_, settled); !fault.isEmpty())
            return fault;
        if (form_->table().Phase == game::PhaseOver
            && (form_->BtnOK->text() != QLatin1String("New Game")
                || form_->EditHelp->text() != QLatin1String("Game over")))
            return QStringLiteral("the game waits for a new one under \"%1\" / \"%2\"")
                .arg(form_->BtnOK->text(), form_->EditHelp->text());
        return testsupport::stuckFault(form_->table());
    }

    QString closeAndDelete()
    {
        // Sometimes the window goes without being closed first, as when the program ends.
        const bool close = chance(700);
        lastAction_ = close ? QStringLiteral("close and delete") : QStringLiteral("delete");
        if (close)
            form_->close();
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const QWidgetList left = QApplication::topLevelWidgets();
        if (!left.isEmpty())
            return QStringLiteral("%1 top-level widgets outlive the window, the first a %2")
                .arg(left.size())
                .arg(QString::fromLatin1(left.first()->metaObject()->className()));
        return {};
    }

    std::uint64_t seed_;
    std::uint64_t replay_;
    game::SeededRandom act_;
    testsupport::PictureFolder *folder_;
    std::unique_ptr<TFormGame> form_;
    testsupport::ErrorBoxes errors_;
    std::size_t seenErrors_ = 0;
    std::array<Fault, 4> spoiled_{};
    bool pictureFailed_ = false;
    int healthyEvents_ = 0;
    int logCount_ = 0;
    long long event_ = 0;
    QString lastAction_;
    QString reshowFault_;
    bool settle_ = false;
    bool painted_ = false;
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomPlayOnGoodPictures();
    void randomPlayWhilePicturesChange();

private:
    void play(qint64 milliseconds, int maxGames, bool spoil);
    std::uint64_t base_ = 0;
};

void TestMonkey::initTestCase()
{
    testsupport::quietIgnoredClicks();
    base_ = baseSeed();
    qInfo("base seed %llu (replay with KREVEL_SEED=%llu)", static_cast<unsigned long long>(base_),
          static_cast<unsigned long long>(base_));
}

void TestMonkey::play(qint64 milliseconds, int maxGames, bool spoil)
{
    testsupport::PictureFolder folder;
    QVERIFY(folder.isValid());
    // Far above the time of any event, also under the sanitizers.
    HangWatch watch(std::chrono::seconds(30));
    Budget budget{milliseconds, maxGames, {}};
    budget.watch = &watch;
    budget.clock.start();
    // Window k plays seed base + offset + k: a failing window's seed, less the offset, replays it
    // as the first window.
    const std::uint64_t offset = spoil ? 0x100000000ULL : 0;
    for (std::uint64_t k = 0; !budget.spent(); ++k) {
        Monkey monkey(base_ + offset + k, base_ + k, spoil ? &folder : nullptr);
        const QString fault = monkey.run(budget);
        if (!fault.isEmpty())
            QFAIL(qPrintable(fault));
    }
    qInfo("%d windows, %d games dealt, %d played to the end, %lld events in %lld ms", budget.windows, budget.started,
          budget.finished, budget.events, budget.clock.elapsed());
    QVERIFY(budget.finished > 0);
}

void TestMonkey::randomPlayOnGoodPictures()
{
    play(12000, 20000, false);
}

void TestMonkey::randomPlayWhilePicturesChange()
{
    play(8000, 10000, true);
}

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
