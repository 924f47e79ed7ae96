// The four pictures the game reads from its working folder, and a copy of them for a program a test starts.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace testsupport {

inline const QStringList &pictureNames()
{
    static const QStringList names{QStringLiteral("Peace.bmp"), QStringLiteral("Krevel.bmp"),
                                   QStringLiteral("Sherif.bmp"), QStringLiteral("Smert.bmp")};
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
