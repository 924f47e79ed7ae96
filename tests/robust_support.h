// Shared pieces of the reliability tests: spoilable pictures, error recorder, invariants.
#pragma once

#include "form_game.h"
#include "game_log.h"
#include "grid.h"
#include "moves.h"
#include "table.h"
#include "texts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace robust {

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline const QStringList &pictureNames()
{
    static const QStringList names{QStringLiteral("Peace.bmp"), QStringLiteral("Krevel.bmp"),
                                   QStringLiteral("Sherif.bmp"), QStringLiteral("Smert.bmp")};
    return names;
}

// What can stand in the working folder under a picture's name. Only the faults from Missing to
// DanglingLink and BadExactGoodVariant leave no usable file behind.
enum class Fault : std::uint8_t {
    Good,
    Missing,
    Empty,
    Truncated,           // a valid BMP cut short
    Png,                 // a PNG image under the .bmp name
    Directory,           // a folder of that name
    Huge,                // the header claims 100000 x 100000
    NegativeWidth,       // the header claims a width of -64
    Fifo,                // a named pipe, which blocks whoever opens it to read
    DanglingLink,        // a symbolic link to nothing
    LinkToGood,          // a symbolic link to the good file, kept under another name
    LowerCaseOnly,       // the good file, renamed to lower case
    UpperCaseOnly,       // the good file, renamed to upper case
    BadVariant,          // the good file, and an empty one under an upper-case name
    BadExactGoodVariant, // an empty file under the exact name, the good one in lower case
};

inline const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::Good:
        return "good";
    case Fault::Missing:
        return "missing";
    case Fault::Empty:
        return "empty";
    case Fault::Truncated:
        return "truncated";
    case Fault::Png:
        return "png";
    case Fault::Directory:
        return "directory";
    case Fault::Huge:
        return "huge";
    case Fault::NegativeWidth:
        return "negative width";
    case Fault::Fifo:
        return "fifo";
    case Fault::DanglingLink:
        return "dangling link";
    case Fault::LinkToGood:
        return "link to good";
    case Fault::LowerCaseOnly:
        return "lower case only";
    case Fault::UpperCaseOnly:
        return "upper case only";
    case Fault::BadVariant:
        return "bad variant";
    case Fault::BadExactGoodVariant:
        return "bad exact, good variant";
    }
    return "?";
}

// Whether loading the picture by its own name fails with this fault in place.
inline bool faultFails(Fault fault)
{
    switch (fault) {
    case Fault::Good:
    case Fault::LinkToGood:
    case Fault::LowerCaseOnly:
    case Fault::UpperCaseOnly:
    case Fault::BadVariant:
        return false;
    default:
        return true;
    }
}

inline void putLe32(QByteArray &bytes, int offset, std::uint32_t value)
{
    if (offset + 4 <= bytes.size())
        std::memcpy(bytes.data() + offset, &value, 4);
}

// A temporary folder holding the four good pictures, made the working directory while it lives.
class PictureFolder {
public:
    PictureFolder() : previous_(QDir::currentPath())
    {
        for (const QString &name : pictureNames()) {
            QFile source(QStringLiteral(KREVEL_PICTURES_DIR "/") + name);
            if (source.open(QIODevice::ReadOnly))
                originals_.insert(name, source.readAll());
        }
        for (const QString &name : pictureNames())
            mend(name);
        QDir::setCurrent(dir_.path());
    }
    ~PictureFolder() { QDir::setCurrent(previous_); }
    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    bool isValid() const { return dir_.isValid() && originals_.size() == pictureNames().size(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    QByteArray good(const QString &name) const { return originals_.value(name); }

    // Removes everything whose name matches without regard to case: files and folders alike.
    void clear(const QString &name)
    {
        QDir dir(dir_.path());
        const QStringList entries
            = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) != 0 && entry != QStringLiteral("kept.") + name)
                continue;
            const QString at = dir.filePath(entry);
            if (QFileInfo(at).isDir() && !QFileInfo(at).isSymLink())
                QDir(at).removeRecursively();
            else
                QFile::remove(at);
        }
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    void mend(const QString &name) { spoil(name, Fault::Good); }

    void spoil(const QString &name, Fault fault)
    {
        clear(name);
        const QByteArray bytes = good(name);
        switch (fault) {
        case Fault::Good:
            write(name, bytes);
            break;
        case Fault::Missing:
            break;
        case Fault::Empty:
            write(name, {});
            break;
        case Fault::Truncated:
            write(name, bytes.left(bytes.size() / 2));
            break;
        case Fault::Png:
            QImage::fromData(bytes, "BMP").save(filePath(name), "PNG");
            break;
        case Fault::Directory:
            QDir(dir_.path()).mkdir(name);
            break;
        case Fault::Huge: {
            QByteArray huge = bytes;
            putLe32(huge, 18, 100000);
            putLe32(huge, 22, 100000);
            write(name, huge);
            break;
        }
        case Fault::NegativeWidth: {
            QByteArray negative = bytes;
            putLe32(negative, 18, static_cast<std::uint32_t>(-64));
            write(name, negative);
            break;
        }
        case Fault::Fifo:
            ::mkfifo(QFile::encodeName(filePath(name)).constData(), 0600);
            break;
        case Fault::DanglingLink:
            QFile::link(filePath(QStringLiteral("nothing here")), filePath(name));
            break;
        case Fault::LinkToGood:
            write(QStringLiteral("kept.") + name, bytes);
            QFile::link(filePath(QStringLiteral("kept.") + name), filePath(name));
            break;
        case Fault::LowerCaseOnly:
            write(name.toLower(), bytes);
            break;
        case Fault::UpperCaseOnly:
            write(name.toUpper(), bytes);
            break;
        case Fault::BadVariant:
            write(name, bytes);
            write(name.toUpper(), {});
            break;
        case Fault::BadExactGoodVariant:
            write(name, {});
            write(name.toLower(), bytes);
            break;
        }
    }

private:
    QTemporaryDir dir_;
    QString previous_;
    QHash<QString, QByteArray> originals_;
};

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

struct ShownError {
    QString title;
    QString message;
};

// Stands in for the modal error box; shared, so that a window may outlive the test's variable.
struct ErrorRecorder {
    std::shared_ptr<std::vector<ShownError>> shown = std::make_shared<std::vector<ShownError>>();

    TFormGame::ErrorBox box() const
    {
        return [shown = shown](QWidget *, const QString &title, const QString &message) {
            shown->push_back({title, message});
        };
    }
    std::size_t count() const { return shown->size(); }
    const ShownError &at(std::size_t k) const { return shown->at(k); }
};

inline bool isWaitingPhase(std::uint8_t phase)
{
    // Every other phase advances at once, also when a picture fails in its step.
    switch (phase) {
    case game::PhaseIntroduction:
    case game::PhaseMorning:
    case game::PhaseDayVote:
    case game::PhaseNightPick:
    case game::PhaseCommissarCheck:
    case game::PhaseOver:
        return true;
    default:
        return false;
    }
}

// The first broken rule of the table's state, or an empty string. A failed picture load may leave
// a condemned seat dead before its elimination has finished: it may then still stand in
// KnownKrevel, and a decided game may still wait for its verdict.
inline QString tableFault(const game::Table &t, bool pictureFailed)
{
    if (t.SeatCount != 9)
        return QStringLiteral("SeatCount is %1").arg(t.SeatCount);
    const auto n = static_cast<std::size_t>(t.SeatCount);
    if (t.Roles.size() != n || t.Alive.size() != n || t.Votes.size() != n || t.Names.size() != n)
        return QStringLiteral("a seat array is not %1 long").arg(n);
    std::array<int, 3> roles{};
    int living = 0;
    int livingKrevel = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (t.Roles[i] > game::Commissar)
            return QStringLiteral("seat %1 has role %2").arg(i).arg(t.Roles[i]);
        ++roles[t.Roles[i]];
        if (t.Alive[i] > 1)
            return QStringLiteral("seat %1 has Alive %2").arg(i).arg(t.Alive[i]);
        living += t.Alive[i];
        livingKrevel += t.Alive[i] && t.Roles[i] == game::Krevel;
        if (t.Votes[i] < -1 || t.Votes[i] >= t.SeatCount)
            return QStringLiteral("seat %1 votes %2").arg(i).arg(t.Votes[i]);
        const std::string name = i == 0 ? std::string(game::text::SeatYou) : std::to_string(i) + " comp";
        if (t.Names[i] != name)
            return QStringLiteral("seat %1 is named \"%2\"").arg(i).arg(qs(t.Names[i]));
    }
    if (roles != std::array<int, 3>{6, 2, 1})
        return QStringLiteral("%1 honest, %2 krevel, %3 commissar").arg(roles[0]).arg(roles[1]).arg(roles[2]);
    for (const std::int32_t k : t.KnownKrevel) {
        if (k < 0 || k >= t.SeatCount || t.Roles[static_cast<std::size_t>(k)] != game::Krevel)
            return QStringLiteral("KnownKrevel holds seat %1, which is no krevel").arg(k);
        if (!t.Alive[static_cast<std::size_t>(k)] && !pictureFailed)
            return QStringLiteral("KnownKrevel holds eliminated seat %1").arg(k);
    }
    if (!isWaitingPhase(t.Phase))
        return QStringLiteral("the game rests at Phase %1").arg(t.Phase);
    if (t.CheckPending && (t.Phase != game::PhaseCommissarCheck || !t.Alive[0] || t.Roles[0] != game::Commissar))
        return QStringLiteral("CheckPending at Phase %1").arg(t.Phase);
    if (t.choiceOpen()) {
        const bool day = t.Phase == game::PhaseDayVote;
        const bool night = t.Phase == game::PhaseNightPick && t.Roles[0] == game::Krevel;
        if (!t.Alive[0] || !(day || night))
            return QStringLiteral("a choice is open at Phase %1").arg(t.Phase);
    }
    if ((t.Phase == game::PhaseDayVote || t.Phase == game::PhaseNightPick)
        && (t.VoteSplit < 1 || t.VoteSplit > t.SeatCount))
        return QStringLiteral("VoteSplit is %1").arg(t.VoteSplit);
    const bool decided = livingKrevel == 0 || living < 3;
    if (t.Phase == game::PhaseOver && !decided)
        return QStringLiteral("the game is over with %1 alive, %2 of them krevel").arg(living).arg(livingKrevel);
    if (t.Phase != game::PhaseOver && decided && !pictureFailed)
        return QStringLiteral("the game goes on with %1 alive, %2 of them krevel").arg(living).arg(livingKrevel);
    return {};
}

// The first way in which the game cannot be moved on by a click, or an empty string.
inline QString stuckFault(const game::Table &t)
{
    switch (testsupport::waitOf(t)) {
    case testsupport::Wait::None:
        return QStringLiteral("dead end: the main button is disabled and no choice is open (Phase %1)").arg(t.Phase);
    case testsupport::Wait::SeatChoice:
    case testsupport::Wait::Check:
        if (testsupport::validChoices(t).empty())
            return QStringLiteral("dead end: a seat choice is wanted but no seat is valid (Phase %1)").arg(t.Phase);
        return {};
    case testsupport::Wait::Press:
        return {};
    }
    return {};
}

// The first way in which the window disagrees with the table or its own layout, or an empty string.
// The layout is checked only once pending events have run.
inline QString windowFault(const TFormGame &form, bool checkLayout)
{
    const game::Table &t = form.table();
    if (form.BtnOK->isEnabled() != t.mainEnabled())
        return QStringLiteral("BtnOK is %1 but the table has it %2")
            .arg(form.BtnOK->isEnabled() ? "enabled" : "disabled", t.mainEnabled() ? "enabled" : "disabled");
    if (form.BtnOK->isHidden())
        return QStringLiteral("BtnOK is hidden");
    static const QStringList captions{QStringLiteral("BtnOK"), QStringLiteral("Start"), QStringLiteral("OK"),
                                      QStringLiteral("New Game")};
    if (!captions.contains(form.BtnOK->text()))
        return QStringLiteral("BtnOK reads \"%1\"").arg(form.BtnOK->text());
    int buttons = 0;
    int boxes = 0;
    for (QObject *child : form.clientArea()->children()) {
        if (!child->property("tag").isValid())
            continue;
        if (qobject_cast<QPushButton *>(child) != nullptr)
            ++buttons;
        else if (child->isWidgetType())
            ++boxes;
    }
    if (buttons != t.SeatCount || boxes != 2 * t.SeatCount)
        return QStringLiteral("%1 seat buttons and %2 seat boxes for %3 seats")
            .arg(buttons)
            .arg(boxes)
            .arg(t.SeatCount);
    if (form.SeatButtons.size() < static_cast<std::size_t>(t.SeatCount))
        return QStringLiteral("only %1 entries in SeatButtons").arg(form.SeatButtons.size());
    for (int i = 0; i < t.SeatCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QPushButton *button = form.SeatButtons[at];
        if (button == nullptr || form.NameBoxes[at] == nullptr || form.VoteBoxes[at] == nullptr)
            return QStringLiteral("seat %1 has no controls").arg(i);
        if (button->property("tag").toInt() != i || button->parent() != form.clientArea())
            return QStringLiteral("seat %1's button is tagged %2").arg(i).arg(button->property("tag").toInt());
        if (!button->isEnabled())
            return QStringLiteral("seat %1's button is disabled").arg(i);
        if (button->geometry() != testsupport::seatButtonPlace(i))
            return QStringLiteral("seat %1's button moved to %2,%3").arg(i).arg(button->x()).arg(button->y());
        if (form.NameBoxes[at]->text() != qs(t.seatName(i)))
            return QStringLiteral("seat %1's name box reads \"%2\"").arg(i).arg(form.NameBoxes[at]->text());
    }
    if (!checkLayout)
        return {};
    const QWidget *area = form.clientArea();
    if (area->width() < area->minimumWidth() || area->height() < area->minimumHeight())
        return QStringLiteral("the client area is %1 x %2, below the seat grid").arg(area->width()).arg(area->height());
    if (!area->rect().contains(form.BtnOK->geometry()))
        return QStringLiteral("BtnOK at %1,%2 lies outside the %3 x %4 client area")
            .arg(form.BtnOK->x())
            .arg(form.BtnOK->y())
            .arg(area->width())
            .arg(area->height());
    if (form.BtnOK->geometry().right() != area->width() - 9 || form.BtnOK->geometry().bottom() != area->height() - 5)
        return QStringLiteral("BtnOK is not anchored to the bottom right");
    // The visible client is the scroll area's viewport.
    const QWidget *client = form.scrollArea()->viewport();
    if (area->parentWidget() != client)
        return QStringLiteral("the client area stands outside the scroll area");
    const int expected = std::max(0, client->height() - 1);
    if (form.ListGame->geometry() != QRect(0, 0, testsupport::LogWidth, expected))
        return QStringLiteral("ListGame is %1 x %2, the client is %3 high")
            .arg(form.ListGame->width())
            .arg(form.ListGame->height())
            .arg(client->height());
    return {};
}

// The lines of the game now running, newest first, down to its "=============".
inline QStringList currentGameLines(const GameLog &log)
{
    QStringList lines;
    for (int row = 0; row < log.count(); ++row) {
        lines << log.line(row);
        if (lines.back() == qs(game::text::LogSeparator))
            break;
    }
    return lines;
}

inline int countVerdicts(const QStringList &lines)
{
    return static_cast<int>(lines.count(qs(game::text::CitizensWin)) + lines.count(qs(game::text::KrevelWins)));
}

// QTest warns of every click a disabled button ignores, and those clicks are the point here; the
// offscreen platform warns that it cannot pass size hints on.
inline void quietIgnoredClicks()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg
            && (text.contains(QLatin1String("not accepted by receiving widget"))
                || text.contains(QLatin1String("does not support propagateSizeHints"))))
            return;
        if (previous != nullptr)
            previous(type, context, text);
    });
}

} // namespace robust
