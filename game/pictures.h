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
    // The reason names the file at fault by its whole path, or the folders looked in.
    PictureError(const QString &file, const QString &reason);
    const QString &file() const { return file_; }
    const QString &reason() const { return reason_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    QString file_;
    QString reason_;
};

// The path of the regular file in dir whose name matches name without regard to case, following
// links; an exact match wins, and among other matches the first in sorted order. When dir has no
// file of that name, the same in the folder installed, if one is given. A link that leads nowhere
// counts as no file. Raises when neither has it, or when what a folder holds of that name, with no
// file beside it, is no file: a directory, a pipe, a socket, a device, or a link to one, which is
// never opened.
QString findPicture(const QDir &dir, const QString &name, const QString &installed = {});

// The folder where an install keeps the pictures, found from where the program itself stands, so
// that any prefix, or the package's files unpacked anywhere, serve; empty when there is none, as
// for a program run from its build tree.
QString installedPictureFolder();

// Decodes the bytes of a BMP file; raises on any fault, naming the file as name and as path, or as
// "the file" when no path is given.
QImage decodeBmp(const QByteArray &data, const QString &name, const QString &path = {});

// Finds, reads and decodes a picture of dir (or, when absent there, of the folder installed),
// afresh at every call: a file spoilt or mended between two loads shows at the second.
QImage loadPicture(const QDir &dir, const QString &name, const QString &installed);

// The same in the working directory and the install's picture folder.
QImage loadPicture(const QString &name);

} // namespace game
