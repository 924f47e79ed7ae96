// A picture as the bytes of a BMP file, as Qt writes one: the tests' well-formed pictures; and the
// header's fields written in place, in the format's own byte order (little-endian) on any machine.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <cstdint>

namespace testsupport {

inline QByteArray bmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A field at offset, left out where the file is too short to hold it (a cut file keeps its length).
inline void putLe16(QByteArray &bytes, qsizetype offset, std::uint16_t value)
{
    if (offset >= 0 && offset + 2 <= bytes.size())
        qToLittleEndian<quint16>(value, bytes.data() + offset);
}

inline void putLe32(QByteArray &bytes, qsizetype offset, std::uint32_t value)
{
    if (offset >= 0 && offset + 4 <= bytes.size())
        qToLittleEndian<quint32>(value, bytes.data() + offset);
}

} // namespace testsupport
