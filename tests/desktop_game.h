// The desktop tests' common ground: a player's moves, seeds for wanted games, the pictures shown.
#pragma once

#include "form_game.h"
#include "moves.h"
#include "recording_view.h"
#include "seeds.h"
#include "table.h"
#include "texts.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace desktop {

// Names the case to replay when a check of the running test has failed.
struct ReplayNote {
    QString what;
    ~ReplayNote()
    {
        if (QTest::currentTestFailed())
            qWarning("replay: %s", qPrintable(what));
    }
};

inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

using testsupport::chooserSeed;

// The desktop tests' player checks a krevel not yet found whenever it can.
constexpr testsupport::Preference FindKrevel = testsupport::Preference::FindKrevel;

// What one played game showed, as far as the tests need to know it.
struct GameTrace {
    bool ended = false;
    bool krevelFound = false;    // the player checked a krevel
    bool deadWhileOpen = false;  // a seat was out while the game still went on
    bool playerSurvived = false; // the player was alive at the end
    int moves = 0;
};

// Plays the whole first game of a seed on a bare table with the same moves the window tests make.
inline GameTrace traceGame(std::uint64_t seed)
{
    testsupport::NullView view;
    game::SeededRandom random(seed);
    game::SeededRandom choose(chooserSeed(seed));
    game::Table table(view, random);
    table.init(9);
    GameTrace trace;
    while (table.Phase != game::PhaseOver && trace.moves < 500) {
        const std::optional<testsupport::Move> move = testsupport::nextMove(table, choose, FindKrevel);
        if (!move)
            return trace;
        ++trace.moves;
        const bool checking = table.CheckPending;
        testsupport::perform(table, *move);
        if (checking && !move->press && table.Roles[static_cast<std::size_t>(move->seat)] == game::Krevel)
            trace.krevelFound = true;
        const bool open = table.Phase != game::PhaseOver && table.Phase != game::PhaseDecided;
        if (open && std::count(table.Alive.begin(), table.Alive.end(), std::uint8_t{0}) > 0)
            trace.deadWhileOpen = true;
    }
    trace.ended = table.Phase == game::PhaseOver;
    trace.playerSurvived = table.Alive[0] != 0;
    return trace;
}

// The first seed from which the player gets role and the game shows what wants asks for.
inline std::uint64_t findSeed(std::uint8_t role, const std::function<bool(const GameTrace &)> &wants)
{
    testsupport::NullView view;
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        game::SeededRandom random(seed);
        game::Table table(view, random);
        table.init(9);
        if (table.Roles[0] != role)
            continue;
        const GameTrace trace = traceGame(seed);
        if (trace.ended && wants(trace))
            return seed;
    }
    return 0;
}

// The four seat pictures, read straight from their files, as a button shows them at 32 x 32 on
// a screen of the given scale.
class Pictures {
public:
    explicit Pictures(const QString &dir)
    {
        for (const std::string_view file : {game::text::RolePictures[0], game::text::RolePictures[1],
                                            game::text::RolePictures[2], game::text::PictureEliminated}) {
            const QString name = qs(file);
            images_[name] = QImage(QDir(dir).filePath(name)).convertToFormat(QImage::Format_RGB32);
        }
    }

    bool complete() const
    {
        return std::none_of(images_.begin(), images_.end(), [](const auto &entry) { return entry.second.isNull(); });
    }
    const QImage &image(const QString &name) const { return images_.at(name); }
    QStringList names() const
    {
        QStringList list;
        for (const auto &entry : images_)
            list << entry.first;
        return list;
    }

    // The file whose picture the button's icon holds, "" for no icon, "?" for one not from a file.
    QString shownBy(const QPushButton *button) const
    {
        const QIcon icon = button->icon();
        if (icon.isNull())
            return {};
        for (const auto &[name, image] : images_) {
            const QImage shown = icon.pixmap(image.size(), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
            if (shown == image)
                return name;
        }
        return QStringLiteral("?");
    }

private:
    std::map<QString, QImage> images_;
};

// The picture file seat i ought to show: the player's role, the krevel partners the first night
// made known, krevel the commissar player found, "Smert.bmp" once out, and every role at the end.
inline QString expectedPicture(const game::Table &table, std::int32_t i)
{
    const auto at = static_cast<std::size_t>(i);
    if (!table.Alive[at])
        return qs(game::text::PictureEliminated);
    const bool over = table.Phase == game::PhaseOver || table.Phase == game::PhaseDecided;
    const std::uint8_t player = table.Roles[0];
    const bool partner
        = player == game::Krevel && table.Roles[at] == game::Krevel && table.Phase != game::PhaseIntroduction;
    const bool found = player == game::Commissar
        && std::find(table.KnownKrevel.begin(), table.KnownKrevel.end(), i) != table.KnownKrevel.end();
    if (over || i == 0 || partner || found)
        return qs(game::text::RolePictures[table.Roles[at]]);
    return {};
}

// What a screen reader should hear as the description of a button showing the picture file.
inline QString describedAs(const QString &file)
{
    static const std::map<QString, QString> words{{QStringLiteral("peace.bmp"), QStringLiteral("honest")},
                                                  {QStringLiteral("krevel.bmp"), QStringLiteral("krevel")},
                                                  {QStringLiteral("sherif.bmp"), QStringLiteral("commissar")},
                                                  {QStringLiteral("smert.bmp"), QStringLiteral("eliminated")}};
    if (file.isEmpty())
        return {};
    const auto word = words.find(file.toLower());
    return word != words.end() ? word->second : QStringLiteral("?");
}

} // namespace desktop
