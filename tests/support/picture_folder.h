// The pictures' folder of a test: the good files, and every way in which one can be spoiled.
#pragma once

#include "bmp_bytes.h"
#include "picture_names.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace testsupport {

// What can stand in the working folder under a picture's name. Only the faults from Missing to
// DanglingLink, BadExactGoodVariant and those from RandomBytes on leave no usable file behind.
enum class Fault : std::uint8_t {
    Good,
    Missing,
    Empty,
    Truncated,           // a valid BMP cut short
    Png,                 // a PNG image under the .bmp name
    Directory,           // a folder of that name
    Huge,                // the header claims 100000 x 100000
    NegativeWidth,       // the header claims a width of -64
    Fifo,                // a named pipe, which blocks whoever opens it to read
    DanglingLink,        // a symbolic link to nothing
    LinkToGood,          // a symbolic link to the good file, kept under another name
    LowerCaseOnly,       // the good file, renamed to lower case
    UpperCaseOnly,       // the good file, renamed to upper case
    BadVariant,          // the good file, and an empty one under an upper-case name
    BadExactGoodVariant, // an empty file under the exact name, the good one in lower case
    RandomBytes,         // as long as the good file, of seeded noise, never with a BMP's signature
    Socket,              // a Unix socket bound to that name
    LinkToFifo,          // a symbolic link to a named pipe, kept under another name
    LinkToDirectory,     // a symbolic link to a folder, kept under another name
    LinkToDevice,        // a symbolic link to /dev/null
    LinkLoop,            // a symbolic link to itself
    Unreadable,          // the good file, with no permission to read it (bites only without root's powers)
};

inline const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::Good:
        return "good";
    case Fault::Missing:
        return "missing";
    case Fault::Empty:
        return "empty";
    case Fault::Truncated:
        return "truncated";
    case Fault::Png:
        return "png";
    case Fault::Directory:
        return "directory";
    case Fault::Huge:
        return "huge";
    case Fault::NegativeWidth:
        return "negative width";
    case Fault::Fifo:
        return "fifo";
    case Fault::DanglingLink:
        return "dangling link";
    case Fault::LinkToGood:
        return "link to good";
    case Fault::LowerCaseOnly:
        return "lower case only";
    case Fault::UpperCaseOnly:
        return "upper case only";
    case Fault::BadVariant:
        return "bad variant";
    case Fault::BadExactGoodVariant:
        return "bad exact, good variant";
    case Fault::RandomBytes:
        return "random bytes";
    case Fault::Socket:
        return "socket";
    case Fault::LinkToFifo:
        return "link to fifo";
    case Fault::LinkToDirectory:
        return "link to directory";
    case Fault::LinkToDevice:
        return "link to device";
    case Fault::LinkLoop:
        return "link loop";
    case Fault::Unreadable:
        return "unreadable";
    }
    return "?";
}

// Whether loading the picture by its own name fails with this fault in place.
inline bool faultFails(Fault fault)
{
    switch (fault) {
    case Fault::Good:
    case Fault::LinkToGood:
    case Fault::LowerCaseOnly:
    case Fault::UpperCaseOnly:
    case Fault::BadVariant:
        return false;
    default:
        return true;
    }
}

// What a picture error says of a name found neither in dir nor, where there is one, in installed.
inline QString noSuchPicture(const QDir &dir, const QString &installed = {})
{
    QString reason = QStringLiteral("no such file in the working directory (%1)").arg(dir.absolutePath());
    if (!installed.isEmpty())
        reason += QStringLiteral(" or in ") + installed;
    return reason;
}

// A temporary folder, made the working directory while it lives: with the four good pictures,
// or empty for a test that writes its own.
class PictureFolder {
public:
    enum Contents : std::uint8_t { GoodPictures, Empty };

    // The working folder is entered; an installed one stands aside, for the lookup to fall back on,
    // its good pictures in inverted colours, so that a picture loaded shows which folder it came from.
    enum Use : std::uint8_t { Working, Installed };

    explicit PictureFolder(Contents contents = GoodPictures, Use use = Working) : previous_(QDir::currentPath())
    {
        // By the path the game reads back from the system, which resolves any link in the temporary
        // folder's own path.
        path_ = QFileInfo(dir_.path()).canonicalFilePath();
        for (const QString &name : pictureNames()) {
            QFile source(QStringLiteral(KREVEL_PICTURES_DIR "/") + name);
            if (source.open(QIODevice::ReadOnly))
                originals_.insert(name, use == Installed ? inverted(source.readAll()) : source.readAll());
        }
        if (contents == GoodPictures) {
            for (const QString &name : pictureNames())
                mend(name);
        }
        entered_ = dir_.isValid() && !path_.isEmpty() && (use == Installed || QDir::setCurrent(path_));
        use_ = use;
    }
    ~PictureFolder()
    {
        if (use_ == Working)
            QDir::setCurrent(previous_);
    }
    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    bool isValid() const { return entered_ && originals_.size() == pictureNames().size(); }
    QString path() const { return path_; }
    QDir dir() const { return QDir(path_); }
    QString filePath(const QString &name) const { return QDir(path_).filePath(name); }
    QByteArray good(const QString &name) const { return originals_.value(name); }

    // Removes everything whose name matches without regard to case: files and folders alike.
    void clear(const QString &name)
    {
        QDir dir(path_);
        const QStringList entries
            = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) != 0 && entry != QStringLiteral("kept.") + name)
                continue;
            const QString at = dir.filePath(entry);
            if (QFileInfo(at).isDir() && !QFileInfo(at).isSymLink())
                QDir(at).removeRecursively();
            else
                QFile::remove(at);
        }
    }

    bool write(const QString &name, const QByteArray &bytes)
    {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    void mend(const QString &name) { spoil(name, Fault::Good); }

    void spoil(const QString &name, Fault fault)
    {
        clear(name);
        const QByteArray bytes = good(name);
        switch (fault) {
        case Fault::Good:
            write(name, bytes);
            break;
        case Fault::Missing:
            break;
        case Fault::Empty:
            write(name, {});
            break;
        case Fault::Truncated:
            write(name, bytes.left(bytes.size() / 2));
            break;
        case Fault::Png:
            QImage::fromData(bytes, "BMP").save(filePath(name), "PNG");
            break;
        case Fault::Directory:
            QDir(path_).mkdir(name);
            break;
        case Fault::Huge: {
            QByteArray huge = bytes;
            putLe32(huge, 18, 100000);
            putLe32(huge, 22, 100000);
            write(name, huge);
            break;
        }
        case Fault::NegativeWidth: {
            QByteArray negative = bytes;
            putLe32(negative, 18, static_cast<std::uint32_t>(-64));
            write(name, negative);
            break;
        }
        case Fault::Fifo:
            ::mkfifo(QFile::encodeName(filePath(name)).constData(), 0600);
            break;
        case Fault::DanglingLink:
            QFile::link(filePath(QStringLiteral("nothing here")), filePath(name));
            break;
        case Fault::LinkToGood:
            write(QStringLiteral("kept.") + name, bytes);
            QFile::link(filePath(QStringLiteral("kept.") + name), filePath(name));
            break;
        case Fault::LowerCaseOnly:
            write(name.toLower(), bytes);
            break;
        case Fault::UpperCaseOnly:
            write(name.toUpper(), bytes);
            break;
        case Fault::BadVariant:
            write(name, bytes);
            write(name.toUpper(), {});
            break;
        case Fault::BadExactGoodVariant:
            write(name, {});
            write(name.toLower(), bytes);
            break;
        case Fault::RandomBytes: {
            QByteArray noise(bytes.size(), '\0');
            QRandomGenerator generator(4711);
            for (auto &byte : noise)
                byte = static_cast<char>(generator.bounded(256));
            noise[0] = 'X'; // never a BMP signature
            write(name, noise);
            break;
        }
        case Fault::Socket:
            bindSocket(filePath(name));
            break;
        case Fault::LinkToFifo:
            ::mkfifo(QFile::encodeName(filePath(QStringLiteral("kept.") + name)).constData(), 0600);
            QFile::link(filePath(QStringLiteral("kept.") + name), filePath(name));
            break;
        case Fault::LinkToDirectory:
            QDir(path_).mkdir(QStringLiteral("kept.") + name);
            QFile::link(filePath(QStringLiteral("kept.") + name), filePath(name));
            break;
        case Fault::LinkToDevice:
            QFile::link(QStringLiteral("/dev/null"), filePath(name));
            break;
        case Fault::LinkLoop:
            QFile::link(filePath(name), filePath(name));
            break;
        case Fault::Unreadable:
            write(name, bytes);
            QFile::setPermissions(filePath(name), {});
            break;
        }
    }

    // What the picture error says, after the name asked for, of the fault standing under name: the
    // path the game names is this folder's.
    QString says(const QString &name, Fault fault) const
    {
        const QString path = filePath(name);
        switch (fault) {
        case Fault::Empty:
        case Fault::BadExactGoodVariant:
            return path + QStringLiteral(" is empty");
        case Fault::Truncated:
            return path + QStringLiteral(" is truncated");
        case Fault::Png:
        case Fault::RandomBytes:
            return path + QStringLiteral(" is not a BMP image");
        case Fault::Directory:
            return path + QStringLiteral(" is a directory, not a file");
        case Fault::Huge:
            return path + QStringLiteral(" claims absurd dimensions (100000 x 100000)");
        case Fault::NegativeWidth:
            return path
                + QStringLiteral(" claims absurd dimensions (-64 x %1)")
                      .arg(qFromLittleEndian<qint32>(good(name).constData() + 22));
        case Fault::Fifo:
            return path + QStringLiteral(" is a named pipe, not a file");
        case Fault::DanglingLink:
            return path + QStringLiteral(" is a link that leads nowhere (%1)").arg(qt_error_string(ENOENT));
        case Fault::Socket:
            return path + QStringLiteral(" is a socket, not a file");
        case Fault::LinkToFifo:
            return path + QStringLiteral(" is a link to a named pipe, not a file");
        case Fault::LinkToDirectory:
            return path + QStringLiteral(" is a link to a directory, not a file");
        case Fault::LinkToDevice:
            return path + QStringLiteral(" is a link to a device, not a file");
        case Fault::LinkLoop:
            return path + QStringLiteral(" is a link that leads nowhere (%1)").arg(qt_error_string(ELOOP));
        case Fault::Unreadable:
            return path + QStringLiteral(" cannot be read (%1)").arg(qt_error_string(EACCES));
        case Fault::Missing:
            return noSuchPicture(dir());
        case Fault::Good:
        case Fault::LinkToGood:
        case Fault::LowerCaseOnly:
        case Fault::UpperCaseOnly:
        case Fault::BadVariant:
            break;
        }
        return {};
    }

private:
    static QByteArray inverted(const QByteArray &bmp)
    {
        QImage image = QImage::fromData(bmp, "BMP");
        image.invertPixels();
        return bmpBytes(image);
    }

    static bool bindSocket(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(fd); // the socket's name stays in the folder
        return bound;
    }

    QTemporaryDir dir_;
    QString path_;
    QString previous_;
    QHash<QString, QByteArray> originals_;
    Use use_ = Working;
    bool entered_ = false;
};

} // namespace testsupport
