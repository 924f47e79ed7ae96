// Finding and decoding the seat pictures, and the error raised when that fails.
#include "pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>

namespace game {

namespace {

// Pictures are shown at 32 x 32 and drawn for twice that; anything past this is not a seat picture.
constexpr int MaxSide = 4096;

// BMP's fields are little-endian whatever the machine's own order (s390x is big-endian).
std::uint32_t readLe32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

std::uint16_t readLe16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

// Qt's BMP reader leaves a short file's missing rows blank instead of failing, so the header is
// checked against the file's length first.
QString checkHeader(const QByteArray &data)
{
    if (data.isEmpty())
        return QStringLiteral("the file is empty");
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
        return QStringLiteral("not a BMP image");
    const char *p = data.constData();
    const std::uint32_t offBits = readLe32(p + 10);
    const std::uint32_t infoSize = readLe32(p + 14);
    if (infoSize != 12 && infoSize < 40)
        return QStringLiteral("not a BMP image (unknown header)");
    // In 64 bits: where qsizetype has 32, a huge header size would wrap the sum past the check.
    if (qint64{14} + qint64{infoSize} > data.size())
        return QStringLiteral("the file is truncated");
    qint64 width = 0;
    qint64 height = 0;
    std::uint16_t bits = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) {
        width = readLe16(p + 18);
        height = readLe16(p + 20);
        bits = readLe16(p + 24);
    } else {
        width = static_cast<std::int32_t>(readLe32(p + 18));
        height = static_cast<std::int32_t>(readLe32(p + 22));
        bits = readLe16(p + 28);
        compression = readLe32(p + 30);
    }
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return QStringLiteral("the image claims absurd dimensions (%1 x %2)").arg(width).arg(height);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return QStringLiteral("not a BMP image (%1 bits per pixel)").arg(bits);
    // Uncompressed (0) and bit-field (3) images have a known size; run-length ones do not.
    if (compression == 0 || compression == 3) {
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        if (offBits + stride * height > data.size())
            return QStringLiteral("the file is truncated");
    } else if (compression != 1 && compression != 2) {
        return QStringLiteral("unsupported BMP compression");
    }
    if (offBits >= static_cast<std::uint32_t>(data.size()))
        return QStringLiteral("the file is truncated");
    return {};
}

// The regular file in dir named name without regard to case, or none when nothing of that name is
// there; raises when what is there is a directory.
std::optional<QString> matchPicture(const QDir &dir, const QString &name)
{
    // QFileInfo follows symbolic links: a link to a picture serves, a link to nothing does not.
    QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo(dir.filePath(file)).isFile())
            return dir.filePath(file);
    }
    const QStringList dirs = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : dirs) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            throw PictureError(name, QStringLiteral("it is a directory, not a file"));
    }
    return std::nullopt;
}

} // namespace

PictureError::PictureError(const QString &file, const QString &reason)
    : std::runtime_error(QStringLiteral("Cannot load picture \"%1\": %2").arg(file, reason).toStdString()), file_(file),
      reason_(reason)
{}

QString findPicture(const QDir &dir, const QString &name, const QString &installed)
{
    // Whatever the working directory holds of that name is the one used, faults and all: a player's
    // own pictures replace the installed ones, and a broken one is reported, not passed over.
    if (std::optional<QString> own = matchPicture(dir, name))
        return *own;
    // The folder is named: a player who started the game from the wrong one sees which.
    const QString here = QStringLiteral("no such file in the working directory (%1)").arg(dir.absolutePath());
    if (installed.isEmpty())
        throw PictureError(name, here);
    if (std::optional<QString> shipped = matchPicture(QDir(installed), name))
        return *shipped;
    throw PictureError(name, here + QStringLiteral(" or in ") + installed);
}

QString installedPictureFolder()
{
    // Where the install puts the pictures relative to the program, as the build configured it.
    static const QString folder = [] {
        if (QCoreApplication::instance() == nullptr)
            return QString();
        const QFileInfo pictures(QDir(QCoreApplication::applicationDirPath()),
                                 QStringLiteral(KREVEL_PICTURES_FROM_PROGRAM));
        return pictures.isDir() ? QDir::cleanPath(pictures.absoluteFilePath()) : QString();
    }();
    return folder;
}

QImage decodeBmp(const QByteArray &data, const QString &name)
{
    const QString fault = checkHeader(data);
    if (!fault.isEmpty())
        throw PictureError(name, fault);
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.isNull())
        throw PictureError(name, QStringLiteral("the image data is damaged"));
    return image;
}

QImage loadPicture(const QString &name)
{
    const QString path = findPicture(QDir(), name, installedPictureFolder());
    // findPicture saw a regular file, but a named pipe could take its place before the open, and
    // opening a pipe to read waits for a writer. Qt cannot open without waiting, so the descriptor
    // is opened here with O_NONBLOCK and handed to QFile; anything but a plain file goes unread.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        throw PictureError(name, QStringLiteral("the file cannot be read (%1)").arg(qt_error_string(error)));
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    QFile file; // after the guard, so that it lets go of fd before fd is closed
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)
        || file.isSequential())
        throw PictureError(name, QStringLiteral("the file cannot be read"));
    // The header caps the dimensions, so nothing longer than this can be a picture we show.
    const qint64 size = file.size();
    if (size > qint64{MaxSide} * MaxSide * 4 + 65536)
        throw PictureError(name, QStringLiteral("the file is too large for a picture"));
    const QByteArray data = file.read(size);
    if (file.error() != QFileDevice::NoError)
        throw PictureError(name, QStringLiteral("the file cannot be read"));
    return decodeBmp(data, name);
}

} // namespace game
