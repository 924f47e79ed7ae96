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
// caught by the window's event handlers, which show its message in the error box.
class PictureError : public std::runtime_error {
public:
    // The reason names the file at fault by its whole path, or the folders looked in.
    PictureError(const QString &file, const QString &reason);
    QString message() const { return QString::fromUtf8(what()); }
};

// The folder where an install keeps the pictures, found from where the program itself stands, so
// that any prefix, or the package's files unpacked anywhere, serve; empty when there is none, as
// for a program run from its build tree.
QString installedPictureFolder();

// Decodes the bytes of a BMP file; raises on any fault, naming the file as name and as path, or as
// "the file" when no path is given.
QImage decodeBmp(const QByteArray &data, const QString &name, const QString &path = {});

// Finds, reads and decodes a picture of dir (or, when absent there, of the folder installed),
// afresh at every call: a file spoilt or mended between two loads shows at the second. The file
// is the regular file in the folder whose name matches name without regard to case, following
// links; an exact match wins, and among other matches the first in the order of their UTF-16 code
// units. A link that leads nowhere counts as no file, and so does a name that cannot be looked at
// in a folder that cannot be listed; the installed folder is looked in only when dir holds nothing
// else of that name. Anything else there
// raises: a broken picture, or what is no file (a directory, a pipe, a socket, a device, or a link
// to one), which is never opened. The game gives the working directory and the install's folder;
// a test gives folders of its own.
QImage loadPicture(const QDir &dir, const QString &name, const QString &installed);

// The same in the working directory and the install's picture folder.
QImage loadPicture(const QString &name);

} // namespace game
