// The seat pictures as the window's buttons should show them, and what a screen reader hears of them.
#pragma once

#include "qt_text.h"
#include "table.h"
#include "texts.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>

namespace testsupport {

// What an icon shows at the given size on a screen of scale 1, in a form that compares with a
// picture read from a file; null for no icon.
inline QImage iconImage(const QIcon &icon, QSize size)
{
    if (icon.isNull())
        return {};
    return icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The four seat pictures, read straight from their files, as a button shows them at 32 x 32 on
// a screen of the given scale.
class Pictures {
public:
    explicit Pictures(const QString &dir)
    {
        for (const std::string_view file : {game::text::RolePictures[0], game::text::RolePictures[1],
                                            game::text::RolePictures[2], game::text::PictureEliminated}) {
            const QString name = game::toQString(file);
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
            if (iconImage(icon, image.size()) == image)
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
        return game::toQString(game::text::PictureEliminated);
    const bool over = table.Phase == game::PhaseOver || table.Phase == game::PhaseDecided;
    const game::Role player = table.Roles[0];
    const bool partner
        = player == game::Krevel && table.Roles[at] == game::Krevel && table.Phase != game::PhaseIntroduction;
    const bool found = player == game::Commissar
        && std::find(table.KnownKrevel.begin(), table.KnownKrevel.end(), i) != table.KnownKrevel.end();
    if (over || i == 0 || partner || found)
        return game::toQString(game::text::RolePictures[table.Roles[at]]);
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

} // namespace testsupport
