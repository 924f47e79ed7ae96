// Seat pictures: found by name without regard to case in the working directory, decoded as BMP.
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
// match wins, and among other matches the first in sorted order. Raises when there is none.
QString findPicture(const QDir &dir, const QString &name);

// Decodes the bytes of a BMP file; raises, naming the file as name, on any fault.
QImage decodeBmp(const QByteArray &data, const QString &name);

// Finds, reads and decodes a picture of the working directory, afresh at every call: a file
// spoilt or mended between two loads shows at the second.
QImage loadPicture(const QString &name);

} // namespace game
