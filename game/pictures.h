// Seat pictures: found by name without regard to case in the working directory, else in the install's
// own picture folder; decoded as BMP.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

#include <stdexcept>

namespace game {

// The one error of the program: a picture that cannot be loaded. Raised where the load fails and
// caught by the window's event handlers, which show it in the error box.
class PictureError : public std::runtime_error {
public:
    PictureError(const QString &file, const QString &reason);
    const QString &file() const { return file_; }
    const QString &reason() const { return reason_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString file_;
    QString reason_;
};

// The path of the regular file in dir whose name matches name without regard to case; an exact
// match wins, and among other matches the first in sorted order. When dir has nothing of that name,
// the same in the folder installed, if one is given. Raises when neither has it, or when what dir
// holds of that name is a directory.
QString findPicture(const QDir &dir, const QString &name, const QString &installed = {});

// The folder where an install keeps the pictures, found from where the program itself stands, so
// that any prefix, or the package's files unpacked anywhere, serve; empty when there is none, as
// for a program run from its build tree.
QString installedPictureFolder();

// Decodes the bytes of a BMP file; raises, naming the file as name, on any fault.
QImage decodeBmp(const QByteArray &data, const QString &name);

// Finds, reads and decodes a picture of the working directory (or, when absent there, of the
// install's picture folder), afresh at every call: a file spoilt or mended between two loads shows
// at the second.
QImage loadPicture(const QString &name);

} // namespace game
