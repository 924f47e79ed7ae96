// The four pictures the game reads from its working folder, and a copy of them for a program a test starts.
#pragma once

#include "assets.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <string_view>

namespace testsupport {

inline const QStringList &pictureNames()
{
    static const QStringList names = [] {
        QStringList files;
        for (const std::string_view file : game::assets::SeatPictures)
            files << QString::fromLatin1(file.data(), static_cast<qsizetype>(file.size()));
        return files;
    }();
    return names;
}

// Copies the four pictures from one folder into another; returns the first that failed, or "".
inline QString copyPictures(const QString &from, const QString &to)
{
    for (const QString &name : pictureNames()) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            return name;
    }
    return {};
}

} // namespace testsupport
