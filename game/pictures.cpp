// Finding and decoding the seat pictures, and the error raised when that fails.
#include "pictures.h"

#include "text_to_qt.h"
#include "texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QScopeGuard>
#include <QtEndian>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace game {

namespace {

// Pictures are shown at 32 x 32 and drawn for twice that; anything past this is not a seat picture.
constexpr int MaxSide = 4096;

// The C library's file status, named so that no formatter sees an elaborated type with a brace.
using FileStatus = struct stat;

// One of the texts, with its markers filled in at once, so that a path holding "%2" stays as it is.
template <typename... Args> QString say(std::string_view text, const Args &...args)
{
    if constexpr (sizeof...(Args) == 0)
        return toQString(text);
    else
        return toQString(text).arg(args...);
}

QString errorText(int error)
{
    return qt_error_string(error);
}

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
// checked against the file's length first. The fault names the file as subject() gives it, asked
// only when there is a fault.
template <typename Subject> QString checkHeader(const QByteArray &data, const Subject &subject)
{
    if (data.isEmpty())
        return say(text::PictureEmpty, subject());
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
        return say(text::PictureNotBmp, subject());
    const char *p = data.constData();
    const std::uint32_t offBits = readLe32(p + 10);
    const std::uint32_t infoSize = readLe32(p + 14);
    if (infoSize != 12 && infoSize < 40)
        return say(text::PictureUnknownHeader, subject());
    // In 64 bits: where qsizetype has 32, a huge header size would wrap the sum past the check.
    if (qint64{14} + qint64{infoSize} > data.size())
        return say(text::PictureTruncated, subject());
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
        return say(text::PictureAbsurdSize, subject(), QString::number(width), QString::number(height));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return say(text::PictureBitsPerPixel, subject(), QString::number(bits));
    // Uncompressed (0) and bit-field (3) images have a known size; run-length ones do not.
    if (compression == 0 || compression == 3) {
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        if (offBits + stride * height > data.size())
            return say(text::PictureTruncated, subject());
    } else if (compression != 1 && compression != 2) {
        return say(text::PictureCompression, subject());
    }
    if (offBits >= static_cast<std::uint32_t>(data.size()))
        return say(text::PictureTruncated, subject());
    return {};
}

template <typename Subject> QImage decode(const QByteArray &data, const QString &name, const Subject &subject)
{
    const QString fault = checkHeader(data, subject);
    if (!fault.isEmpty())
        throw PictureError(name, fault);
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.isNull())
        throw PictureError(name, say(text::PictureDamaged, subject()));
    return image;
}

// What a thing that is no file is, in words.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return say(text::PictureDirectory);
    if (S_ISFIFO(mode))
        return say(text::PicturePipe);
    if (S_ISSOCK(mode))
        return say(text::PictureSocket);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return say(text::PictureDevice);
    return say(text::PictureStrange);
}

// What stands at a path, links followed; found without opening it, so that nothing can block.
struct Entry {
    enum class Kind : std::uint8_t {
        Nothing,     // no entry of that name
        File,        // a regular file, or a link to one
        NoFile,      // a directory, a pipe, a socket, a device, or a link to one
        Dangling,    // a link to nothing, or one of a loop of links
        Unreachable, // there, but what it is cannot be found out
    };
    Kind kind = Kind::Nothing;
    QString what;  // NoFile: what it is
    int error = 0; // Dangling, Unreachable: why it cannot be followed
};

Entry classify(const QByteArray &path)
{
    using Kind = Entry::Kind;
    FileStatus target{};
    if (::stat(path.constData(), &target) == 0) {
        if (S_ISREG(target.st_mode))
            return {Kind::File, {}, 0};
        FileStatus self{};
        const QString what = kindOf(target.st_mode);
        const bool link = ::lstat(path.constData(), &self) == 0 && S_ISLNK(self.st_mode);
        return {Kind::NoFile, link ? say(text::PictureLinkTo, what) : what, 0};
    }
    const int followed = errno;
    FileStatus self{};
    if (::lstat(path.constData(), &self) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {};
        return {Kind::Unreachable, {}, error};
    }
    if (S_ISLNK(self.st_mode) && (followed == ENOENT || followed == ENOTDIR || followed == ELOOP))
        return {Kind::Dangling, {}, followed};
    return {Kind::Unreachable, {}, followed};
}

// The working directory's path, read afresh at each failure.
struct WorkingDirectory {
    QString path;  // empty when it cannot be found
    int error = 0; // why getcwd failed
};

WorkingDirectory workingDirectory()
{
    WorkingDirectory here;
    // glibc names a path longer than PATH_MAX too, which Qt's currentPath does not. This call, not
    // getcwd into a buffer of our own, so that the program holds no C library call that the
    // compiler could have checked and did not (a hardening check would count it).
    if (char *path = ::get_current_dir_name()) {
        here.path = QFile::decodeName(path);
        std::free(path); // the C library's own allocation
        return here;
    }
    here.error = errno;
    // A folder removed while the game runs has no path the C library gives, but the kernel still
    // tells the one it had.
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/cwd"));
    const QString removed = QStringLiteral(" (deleted)");
    if (here.error == ENOENT && target.endsWith(removed))
        target.chop(removed.size());
    if (target.startsWith(QLatin1Char('/')))
        here.path = target;
    return here;
}

// A folder looked in. The working directory's entries are opened by their names relative to it,
// which work where its own path is gone or too long to open.
struct Folder {
    QString path;
    bool relative = false;

    static Folder of(const QDir &dir) { return {dir.path(), dir.isRelative()}; }

    QByteArray opened(const QByteArray &entry) const
    {
        if (relative && path == QLatin1String("."))
            return entry;
        return QFile::encodeName(path) + '/' + entry;
    }
    QByteArray listed() const { return QFile::encodeName(path); }
};

// The working directory as a message names it, with what is wrong with it, if anything, noted:
// why it cannot be listed, or entered either.
QString describeWorking(const Folder &folder, int listError, int enterError = 0, bool *noted = nullptr)
{
    WorkingDirectory here;
    QString name = folder.path;
    if (folder.relative) {
        here = workingDirectory();
        name = here.path.isEmpty() ? QString() : QDir::cleanPath(here.path + QLatin1Char('/') + folder.path);
    }
    const QString plain = name.isEmpty() ? say(text::PictureNamelessFolder) : say(text::PictureWorkingFolder, name);
    QString said = plain;
    if (here.error == ENOENT || listError == ENOENT)
        said = say(text::PictureFolderGone, said);
    else if (name.isEmpty())
        said = say(text::PictureFolderNameless, said, errorText(here.error));
    if (enterError != 0)
        said = say(text::PictureFolderShut, said, errorText(enterError));
    else if (listError != 0 && listError != ENOENT)
        said = say(text::PictureFolderUnlisted, said, errorText(listError));
    if (noted != nullptr)
        *noted = said != plain;
    return said;
}

// The whole path of one of a folder's entries, as a message names it.
QString shownPath(const Folder &folder, const QString &entry)
{
    if (!folder.relative)
        return QDir::cleanPath(folder.path + QLatin1Char('/') + entry);
    const QString below = QDir::cleanPath(folder.path + QLatin1Char('/') + entry);
    const WorkingDirectory here = workingDirectory();
    if (here.path.isEmpty())
        return say(text::PictureInFolder, below, describeWorking(folder, 0));
    return QDir::cleanPath(here.path + QLatin1Char('/') + below);
}

// One entry that matches the name asked for.
struct Candidate {
    QByteArray path; // to open it by
    QString name;    // its own name in its folder
    Entry entry;
};

// What a folder holds of a name, without regard to case.
struct Look {
    std::optional<Candidate> file;     // the regular file that serves
    std::optional<Candidate> noFile;   // else the first thing there that is no file, or cannot be reached
    std::optional<Candidate> dangling; // else the first link that leads nowhere
    int listError = 0;                 // why the folder cannot be listed
    int enterError = 0;                // why the exact name cannot be looked at, where it is not listed
};

Look lookIn(const Folder &folder, const QString &name)
{
    Look look;
    const QByteArray exactName = QFile::encodeName(name);
    Candidate exact{folder.opened(exactName), name, classify(folder.opened(exactName))};
    if (exact.entry.kind == Entry::Kind::File) {
        look.file = exact;
        return look;
    }
    // Listed afresh, and only when the exact name does not serve: the common case costs one stat.
    QList<std::pair<QString, QByteArray>> others;
    bool listsExact = false;
    if (DIR *listing = ::opendir(folder.listed().constData())) {
        const auto closeListing = qScopeGuard([listing] { ::closedir(listing); });
        while (const dirent *entry = ::readdir(listing)) {
            const QByteArray raw(entry->d_name);
            const QString decoded = QFile::decodeName(raw);
            if (raw == exactName)
                listsExact = true;
            else if (decoded.compare(name, Qt::CaseInsensitive) == 0)
                others.append({decoded, raw});
        }
    } else {
        look.listError = errno;
    }
    std::sort(others.begin(), others.end());

    QList<Candidate> candidates;
    // A name that cannot be looked at may not be there at all, unless the folder lists it.
    if (exact.entry.kind == Entry::Kind::Unreachable && !listsExact)
        look.enterError = look.listError != 0 ? exact.entry.error : 0;
    else if (exact.entry.kind != Entry::Kind::Nothing)
        candidates.append(exact);
    for (const auto &[decoded, raw] : std::as_const(others))
        candidates.append({folder.opened(raw), decoded, classify(folder.opened(raw))});
    for (const Candidate &candidate : std::as_const(candidates)) {
        switch (candidate.entry.kind) {
        case Entry::Kind::File:
            look.file = candidate;
            return look;
        case Entry::Kind::NoFile:
        case Entry::Kind::Unreachable:
            if (!look.noFile)
                look.noFile = candidate;
            break;
        case Entry::Kind::Dangling:
            if (!look.dangling)
                look.dangling = candidate;
            break;
        case Entry::Kind::Nothing:
            break;
        }
    }
    return look;
}

QString whatStands(const Folder &folder, const Candidate &candidate)
{
    if (candidate.entry.kind == Entry::Kind::Unreachable)
        return say(text::PictureUnreadableBecause, shownPath(folder, candidate.name), errorText(candidate.entry.error));
    return say(text::PictureNotAFile, shownPath(folder, candidate.name), candidate.entry.what);
}

QString leadsNowhere(const Folder &folder, const Candidate &link)
{
    return say(text::PictureLinkNowhere, shownPath(folder, link.name), errorText(link.entry.error));
}

// The file that serves, and where it stands.
struct Found {
    Folder folder;
    Candidate file;
};

Found locate(const QDir &dir, const QString &name, const QString &installed)
{
    // Whatever the working directory holds of that name is the one used, faults and all: a player's
    // own pictures replace the installed ones, and a broken one is reported, not passed over. Only a
    // link that leads nowhere counts as nothing.
    const Folder working = Folder::of(dir);
    const Look here = lookIn(working, name);
    if (here.file)
        return {working, *here.file};
    if (here.noFile)
        throw PictureError(name, whatStands(working, *here.noFile));
    // The folder is named: a player who started the game from the wrong one sees which.
    bool noted = false;
    const QString notHere = here.dangling
        ? leadsNowhere(working, *here.dangling)
        : say(text::PictureNoSuchFile, describeWorking(working, here.listError, here.enterError, &noted));
    if (installed.isEmpty())
        throw PictureError(name, notHere);
    const Folder shipped{installed, false};
    const Look there = lookIn(shipped, name);
    if (there.file)
        return {shipped, *there.file};
    if (there.noFile)
        throw PictureError(name, whatStands(shipped, *there.noFile));
    if (there.dangling)
        throw PictureError(name, say(text::PictureAnd, notHere, leadsNowhere(shipped, *there.dangling)));
    if (here.dangling)
        throw PictureError(name, say(text::PictureAnd, notHere, say(text::PictureNoneThere, installed)));
    throw PictureError(name, say(noted ? text::PictureOrInAfterNote : text::PictureOrIn, notHere, installed));
}

} // namespace

PictureError::PictureError(const QString &file, const QString &reason)
    : std::runtime_error(say(text::PictureError, file, reason).toStdString()), file_(file), reason_(reason)
{}

QString findPicture(const QDir &dir, const QString &name, const QString &installed)
{
    return QFile::decodeName(locate(dir, name, installed).file.path);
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

QImage decodeBmp(const QByteArray &data, const QString &name, const QString &path)
{
    return decode(data, name, [&path] { return path.isEmpty() ? say(text::PictureTheFile) : path; });
}

QImage loadPicture(const QDir &dir, const QString &name, const QString &installed)
{
    const Found found = locate(dir, name, installed);
    // Named in full only when something fails: the working directory's path is read afresh then.
    const auto shown = [&found] { return shownPath(found.folder, found.file.name); };
    // The lookup saw a regular file, but a named pipe could take its place before the open, and
    // opening a pipe to read waits for a writer. Qt cannot open without waiting, so the descriptor
    // is opened here with O_NONBLOCK and handed to QFile; anything but a plain file goes unread.
    const int fd = ::open(found.file.path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        throw PictureError(name, say(text::PictureUnreadableBecause, shown(), errorText(error)));
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    FileStatus opened{};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        throw PictureError(name, say(text::PictureUnreadableBecause, shown(), errorText(error)));
    }
    if (!S_ISREG(opened.st_mode))
        throw PictureError(name, say(text::PictureNotAFile, shown(), kindOf(opened.st_mode)));
    // The header caps the dimensions, so nothing longer than this can be a picture we show.
    if (opened.st_size > qint64{MaxSide} * MaxSide * 4 + 65536)
        throw PictureError(name, say(text::PictureTooLarge, shown()));
    QFile file; // after the guard, so that it lets go of fd before fd is closed
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw PictureError(name, say(text::PictureUnreadable, shown()));
    const QByteArray data = file.read(opened.st_size);
    if (file.error() != QFileDevice::NoError)
        throw PictureError(name, say(text::PictureUnreadable, shown()));
    return decode(data, name, shown);
}

QImage loadPicture(const QString &name)
{
    return loadPicture(QDir(), name, installedPictureFolder());
}

} // namespace game
