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

#include <sys/stat.h>

#include <cstdint>

namespace testsupport {

// What can stand in the working folder under a picture's name. Only the faults from Missing to
// DanglingLink, BadExactGoodVariant and RandomBytes leave no usable file behind.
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

    explicit PictureFolder(Contents contents = GoodPictures) : previous_(QDir::currentPath())
    {
        for (const QString &name : pictureNames()) {
            QFile source(QStringLiteral(KREVEL_PICTURES_DIR "/") + name);
            if (source.open(QIODevice::ReadOnly))
                originals_.insert(name, source.readAll());
        }
        if (contents == GoodPictures) {
            for (const QString &name : pictureNames())
                mend(name);
        }
        entered_ = dir_.isValid() && QDir::setCurrent(dir_.path());
    }
    ~PictureFolder() { QDir::setCurrent(previous_); }
    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    bool isValid() const { return entered_ && originals_.size() == pictureNames().size(); }
    QString path() const { return dir_.path(); }
    QDir dir() const { return QDir(dir_.path()); }
    QString filePath(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    QByteArray good(const QString &name) const { return originals_.value(name); }

    // Removes everything whose name matches without regard to case: files and folders alike.
    void clear(const QString &name)
    {
        QDir dir(dir_.path());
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
            QDir(dir_.path()).mkdir(name);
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
        }
    }

private:
    QTemporaryDir dir_;
    QString previous_;
    QHash<QString, QByteArray> originals_;
    bool entered_ = false;
};

} // namespace testsupport
