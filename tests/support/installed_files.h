// The files an install of the game holds, relative to its prefix: the install's and the package's lists.
#pragma once

#include "assets.h"
#include "picture_names.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace testsupport {

constexpr QLatin1String ProgramPath("games/Krevel");
constexpr QLatin1String PicturesPath("share/games/krevel");
constexpr QLatin1String ManualPath("share/man/man6/Krevel.6");
constexpr QLatin1String AppId("org.krevel.Krevel");

// Every file, the program first.
inline QStringList installedFiles()
{
    QStringList files{ProgramPath, ManualPath,
                      QStringLiteral("share/applications/") + AppId + QStringLiteral(".desktop"),
                      QStringLiteral("share/metainfo/") + AppId + QStringLiteral(".metainfo.xml"),
                      QStringLiteral("share/icons/hicolor/scalable/apps/krevel.svg")};
    for (const QString &picture : pictureNames())
        files << PicturesPath + QLatin1Char('/') + picture;
    for (const int size : game::assets::IconSizes)
        files << QStringLiteral("share/icons/hicolor/%1x%1/apps/krevel.png").arg(size);
    return files;
}

// The links among them, each with the relative target it names: the package's name as a command
// and as a manual page.
struct InstalledLink {
    QLatin1String path;
    QLatin1String target;
};
inline constexpr InstalledLink InstalledLinks[] = {
    {QLatin1String("games/krevel"), QLatin1String("Krevel")},
    {QLatin1String("share/man/man6/krevel.6"), QLatin1String("Krevel.6")},
};

} // namespace testsupport
