// A picture as the bytes of a BMP file, as Qt writes one: the tests' well-formed pictures.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace testsupport {

inline QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace testsupport
