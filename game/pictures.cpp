// Finding and decoding the seat pictures, and the error raised when that fails.
#include "pictures.h"

#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace game {

namespace {

// Pictures are shown at 32 x 32 and drawn for twice that; anything past this is not a seat picture.
constexpr int MaxSide = 4096;

std::uint32_t readLe32(const char *p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v; // BMP is little-endian, as is every machine this game runs on
}

std::uint16_t readLe16(const char *p)
{
    std::uint16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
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
    if (qsizetype{14} + qsizetype{infoSize} > data.size())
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

// What the file system says of a file; equal stamps of a settled file mean equal bytes.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::int64_t changed = 0;
    bool operator==(const FileStamp &) const = default;
};

std::int64_t nanoseconds(const timespec &time)
{
    return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// A file last changed well before now gets later times from any change to come, even where the
// file system's clock ticks coarsely, so an unchanged stamp means unchanged bytes. A file changed
// just now could change again within the same tick and keep its stamp; its bytes are compared at
// every load until it settles (the "racily clean" entries of version control are handled alike).
bool isSettled(const FileStamp &stamp)
{
    constexpr std::int64_t Margin = 3'000'000'000; // nanoseconds: coarser than any file system's tick
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t limit = nanoseconds(now) - Margin;
    return stamp.modified < limit && stamp.changed < limit;
}

bool isRegularFile(const QString &path, struct stat *info)
{
    return ::stat(QFile::encodeName(path).constData(), info) == 0 && S_ISREG(info->st_mode);
}

} // namespace

PictureError::PictureError(const QString &file, const QString &reason)
    : std::runtime_error(QStringLiteral("Cannot load picture \"%1\": %2").arg(file, reason).toStdString()), file_(file),
      reason_(reason)
{}

namespace {

// findPicture, also handing back what the file system says of the file found, so that a load
// looks at the file once.
QString locatePicture(const QDir &dir, const QString &name, struct stat *info)
{
    QString exact = dir.filePath(name);
    if (isRegularFile(exact, info))
        return exact;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0 && isRegularFile(dir.filePath(file), info))
            return dir.filePath(file);
    }
    const QStringList dirs = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : dirs) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            throw PictureError(name, QStringLiteral("it is a directory, not a file"));
    }
    throw PictureError(name, QStringLiteral("no such file in the working directory"));
}

// A name whose case differs from the file's is found by listing the folder, which costs as much
// as the rest of a game's loads together. What a listing found stands while the folder's own
// stamp has settled and not changed: a file made, removed or renamed in it changes the stamp.
QString locateByListing(const QString &name, struct stat *info)
{
    struct Found {
        FileStamp folder;
        QString path;
    };
    static QHash<QString, Found> found;
    struct stat folderInfo {};
    const bool folderKnown = ::stat(".", &folderInfo) == 0;
    const FileStamp folder = stampOf(folderInfo);
    const auto known = found.constFind(name);
    if (folderKnown && known != found.constEnd() && known->folder == folder && isRegularFile(known->path, info))
        return known->path;
    QString path = locatePicture(QDir(), name, info);
    if (folderKnown && isSettled(folder))
        found.insert(name, Found{folder, path});
    return path;
}

} // namespace

QString findPicture(const QDir &dir, const QString &name)
{
    struct stat info {};
    return locatePicture(dir, name, &info);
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
    struct Cached {
        QByteArray data;
        QImage image;
        FileStamp stamp;
        bool settled = false; // the stamp was settled when the bytes were read
    };
    // Keyed by path and checked against the bytes, unless the file's stamp has settled (see
    // isSettled). Plain system calls: this runs at every elimination, and QFile's machinery costs
    // more than reading twelve kilobytes. Opened without blocking, so that a pipe put in the file's
    // place cannot hang the game; only a regular file is read.
    static QHash<QString, Cached> cache;
    struct stat located {};
    // Nearly every load names its file exactly, in the working directory: that needs no QDir.
    const QString path = isRegularFile(name, &located) ? name : locateByListing(name, &located);
    // Most loads find a settled file as it was: its stamp says so without reading it.
    const auto known = cache.constFind(path);
    if (known != cache.constEnd() && known->settled && stampOf(located) == known->stamp)
        return known->image;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw PictureError(
            name, QStringLiteral("the file cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info {};
    QByteArray data;
    bool readable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // The header caps the dimensions, so nothing longer than this can be a picture we show.
    const bool tooLarge = readable && info.st_size > qint64{MaxSide} * MaxSide * 4 + 65536;
    if (readable && !tooLarge) {
        data.resize(static_cast<qsizetype>(info.st_size));
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t got = ::read(fd, data.data() + done, static_cast<std::size_t>(data.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        readable = done == data.size();
    }
    ::close(fd);
    if (tooLarge)
        throw PictureError(name, QStringLiteral("the file is too large for a picture"));
    if (!readable)
        throw PictureError(name, QStringLiteral("the file cannot be read"));
    // The stamp is the open file's, taken before its bytes were read: a later change shows in
    // the next stamp.
    const FileStamp stamp = stampOf(info);
    const bool settled = isSettled(stamp);
    const auto found = cache.find(path);
    if (found != cache.end() && found->data == data) {
        found->stamp = stamp;
        found->settled = settled;
        return found->image;
    }
    QImage image = decodeBmp(data, name);
    cache.insert(path, Cached{data, image, stamp, settled});
    return image;
}

} // namespace game
