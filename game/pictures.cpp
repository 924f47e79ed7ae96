// Finding and decoding the seat pictures, and the error raised when that fails.
#include "pictures.h"

#include "text_to_qt.h"
#include "texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QScopeGuard>
#include <QStringList>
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

using text::PictureFault;
using text::PictureFolderNote;

// Pictures are shown at 32 x 32 and drawn for twice that; anything past this is not a seat picture.
constexpr int MaxSide = 4096;

// The C library's account of a path, for what Qt does not tell: the kind of a thing that is no
// file, why a name leads nowhere or cannot be looked at, and which folder a path names.
using FileStatus = struct stat;

// The tables list each kind once and in order, so that a kind is its own index.
static_assert([] {
    for (std::size_t k = 0; k < text::PictureFaults.size(); ++k) {
        if (static_cast<std::size_t>(text::PictureFaults[k].fault) != k)
            return false;
    }
    for (std::size_t k = 0; k < text::PictureFolderNotes.size(); ++k) {
        if (static_cast<std::size_t>(text::PictureFolderNotes[k].note) != k)
            return false;
    }
    return true;
}());

// One of the texts, with its markers filled in at once, so that a path holding "%2" stays as it is.
template <typename... Args> QString say(std::string_view text, const Args &...args)
{
    if constexpr (sizeof...(Args) == 0)
        return toQString(text);
    else
        return toQString(text).arg(args...);
}

// What is wrong with the thing at subject (its path, or "the file"), in words.
template <typename... Args> QString fault(const QString &subject, PictureFault kind, const Args &...args)
{
    return subject + QLatin1Char(' ') + say(text::PictureFaults[static_cast<std::size_t>(kind)].text, args...);
}

// A folder, with what is wrong with it noted after it.
template <typename... Args> QString noted(const QString &folder, PictureFolderNote note, const Args &...args)
{
    return folder + QStringLiteral(", ") + say(text::PictureFolderNotes[static_cast<std::size_t>(note)].text, args...);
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
        return fault(subject(), PictureFault::Empty);
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
        return fault(subject(), PictureFault::NotBmp);
    const char *p = data.constData();
    const std::uint32_t offBits = readLe32(p + 10);
    const std::uint32_t infoSize = readLe32(p + 14);
    if (infoSize != 12 && infoSize < 40)
        return fault(subject(), PictureFault::UnknownHeader);
    // In 64 bits: where qsizetype has 32, a huge header size would wrap the sum past the check.
    if (qint64{14} + qint64{infoSize} > data.size())
        return fault(subject(), PictureFault::Truncated);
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
        return fault(subject(), PictureFault::AbsurdSize, QString::number(width), QString::number(height));
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fault(subject(), PictureFault::BitsPerPixel, QString::number(bits));
    // Uncompressed (0) and bit-field (3) images have a known size; run-length ones do not.
    if (compression == 0 || compression == 3) {
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        if (offBits + stride * height > data.size())
            return fault(subject(), PictureFault::Truncated);
    } else if (compression != 1 && compression != 2) {
        return fault(subject(), PictureFault::Compression);
    }
    if (offBits >= static_cast<std::uint32_t>(data.size()))
        return fault(subject(), PictureFault::Truncated);
    return {};
}

template <typename Subject> QImage decode(const QByteArray &data, const QString &name, const Subject &subject)
{
    const QString wrong = checkHeader(data, subject);
    if (!wrong.isEmpty())
        throw PictureError(name, wrong);
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.isNull())
        throw PictureError(name, fault(subject(), PictureFault::Damaged));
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
        Unreachable, // there, or maybe there, but what it is cannot be found out
    };
    Kind kind = Kind::Nothing;
    QString what;      // NoFile: what it is
    int error = 0;     // Dangling, Unreachable: why it cannot be followed
    bool link = false; // Unreachable: a link, whose target is what cannot be reached
};

Entry classify(const QString &path)
{
    using Kind = Entry::Kind;
    const QFileInfo info(path);
    if (info.isFile())
        return {Kind::File, {}, 0};
    const bool link = info.isSymLink();
    const auto noFile = [link](const QString &what) {
        const QString said = link ? say(text::PictureLinkTo, what) : what;
        return Entry{Kind::NoFile, said, 0};
    };
    if (info.isDir())
        return noFile(say(text::PictureDirectory));
    // Qt tells no pipe from a socket or a device, nor why a name leads nowhere or cannot be looked
    // at (a folder that may not be entered): the system does.
    FileStatus target{};
    if (::stat(QFile::encodeName(path).constData(), &target) == 0)
        return S_ISREG(target.st_mode) ? Entry{Kind::File, {}, 0} : noFile(kindOf(target.st_mode));
    const int error = errno;
    if (link && (error == ENOENT || error == ENOTDIR || error == ELOOP))
        return {Kind::Dangling, {}, error};
    if (!link && (error == ENOENT || error == ENOTDIR))
        return {};
    return {Kind::Unreachable, {}, error, link};
}

// The working directory's path, read afresh at each failure.
struct WorkingDirectory {
    QString path;         // empty when it cannot be found
    int error = 0;        // why the C library cannot name it
    bool removed = false; // removed while the game runs; path is the one it had
};

// Whether a folder stands at path, and it is another than the working directory. Qt tells no
// folder's identity; the system's device and inode numbers do.
bool otherFolderAt(const QString &path)
{
    FileStatus here{};
    FileStatus there{};
    return ::stat(".", &here) == 0 && ::stat(QFile::encodeName(path).constData(), &there) == 0 && S_ISDIR(there.st_mode)
        && (here.st_dev != there.st_dev || here.st_ino != there.st_ino);
}

WorkingDirectory workingDirectory()
{
    WorkingDirectory here;
    // The C library names a path of any length, where Qt's currentPath stops at PATH_MAX; and it
    // allocates the name itself, so that no buffer of ours is filled unchecked.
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
    if (here.error == ENOENT && target.endsWith(removed)) {
        target.chop(removed.size());
        here.removed = true;
    }
    if (target.startsWith(QLatin1Char('/')))
        here.path = target;
    return here;
}

// A folder looked in. The working directory's entries are looked at by their names relative to
// it, which serve where its own path is gone or too long to open.
struct Folder {
    QString path;
    bool relative = false;

    static Folder of(const QDir &dir) { return {dir.path(), dir.isRelative()}; }

    QString at(const QString &entry) const
    {
        if (relative && path == QLatin1String("."))
            return entry;
        return path + QLatin1Char('/') + entry;
    }
};

// Why the folder cannot be listed, or 0. Qt lists nothing from a folder it cannot list, and says
// not why: the system does.
int listError(const Folder &folder)
{
    DIR *listing = ::opendir(QFile::encodeName(folder.path).constData());
    if (listing == nullptr)
        return errno;
    ::closedir(listing);
    return 0;
}

// The working directory as a message names it, with what is wrong with it, if anything, noted.
struct Described {
    QString said;
    bool noted = false;
};

Described describeWorking(const Folder &folder, int listed)
{
    WorkingDirectory here;
    QString name = folder.path;
    if (folder.relative) {
        here = workingDirectory();
        name = here.path.isEmpty() ? QString() : QDir::cleanPath(here.path + QLatin1Char('/') + folder.path);
    }
    Described described{name.isEmpty() ? say(text::PictureNamelessFolder) : say(text::PictureWorkingFolder, name)};
    const QString plain = described.said;
    if (here.removed && otherFolderAt(here.path))
        described.said = noted(described.said, PictureFolderNote::Replaced);
    else if (here.error == ENOENT || listed == ENOENT)
        described.said = noted(described.said, PictureFolderNote::Gone);
    else if (name.isEmpty())
        described.said = noted(described.said, PictureFolderNote::Nameless, errorText(here.error));
    if (listed != 0 && listed != ENOENT)
        described.said = noted(described.said, PictureFolderNote::Unlisted, errorText(listed));
    described.noted = described.said != plain;
    return described;
}

// The whole path of one of a folder's entries, as a message names it.
QString shownPath(const Folder &folder, const QString &entry)
{
    if (!folder.relative)
        return QDir::cleanPath(folder.path + QLatin1Char('/') + entry);
    const QString below = QDir::cleanPath(folder.path + QLatin1Char('/') + entry);
    const WorkingDirectory here = workingDirectory();
    if (here.path.isEmpty())
        return say(text::PictureInFolder, below, describeWorking(folder, 0).said);
    return QDir::cleanPath(here.path + QLatin1Char('/') + below);
}

// One entry that matches the name asked for.
struct Candidate {
    QString name; // its own name in its folder
    Entry entry;
};

// What a folder holds of a name, without regard to case.
struct Look {
    std::optional<Candidate> file;     // the regular file that serves
    std::optional<Candidate> noFile;   // else the first thing there that is no file, or cannot be reached
    std::optional<Candidate> dangling; // else the first link that leads nowhere
    std::optional<Candidate> unlisted; // the exact name, which cannot be looked at and is not listed
};

// A name filter that matches name alone, its characters taken as they are, and case ignored (as a
// QDir's name filters do unless asked to match case). Given as a list of one: a filter given as a
// string is split at its spaces.
QString filterFor(const QString &name)
{
    QString filter;
    for (const QChar c : name) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            filter += QLatin1Char('[') + c + QLatin1Char(']');
        else
            filter += c;
    }
    return filter;
}

Look lookIn(const Folder &folder, const QString &name)
{
    Look look;
    const Candidate exact{name, classify(folder.at(name))};
    if (exact.entry.kind == Entry::Kind::File) {
        look.file = exact;
        return look;
    }
    // Listed afresh, and only when the exact name does not serve: the common case costs one look.
    QStringList others
        = QDir(folder.path)
              .entryList({filterFor(name)}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    const bool listsExact = others.removeAll(name) > 0;
    // Qt's listing comes in no stated order: among names other than the exact one, the first in the
    // order of their UTF-16 code units serves.
    std::sort(others.begin(), others.end());

    QList<Candidate> candidates;
    // A name that cannot be looked at may not be there at all, unless the folder lists it.
    if (exact.entry.kind == Entry::Kind::Unreachable && !listsExact)
        look.unlisted = exact;
    else if (exact.entry.kind != Entry::Kind::Nothing)
        candidates.append(exact);
    for (const QString &other : std::as_const(others))
        candidates.append({other, classify(folder.at(other))});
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

// What stands in the way under an entry's name.
QString whatStands(const Folder &folder, const Candidate &candidate)
{
    const QString path = shownPath(folder, candidate.name);
    const int error = candidate.entry.error;
    switch (candidate.entry.kind) {
    case Entry::Kind::Unreachable:
        // Only the folder stops a name itself from being looked at for want of permission.
        if (error == EACCES && !candidate.entry.link)
            return fault(path, PictureFault::Unreached, errorText(error));
        return fault(path, PictureFault::UnreadableBecause, errorText(error));
    case Entry::Kind::Dangling:
        return fault(path, PictureFault::LinkNowhere, errorText(error));
    case Entry::Kind::NoFile:
    case Entry::Kind::File:
    case Entry::Kind::Nothing:
        break;
    }
    return fault(path, PictureFault::NotAFile, candidate.entry.what);
}

// What a folder holds of the name, where it holds no file and nothing that stands in the way: a
// link that leads nowhere, a name that cannot be reached, or nothing at all. In the last case the
// folder is named, so that a player who started the game from the wrong one sees which.
struct Miss {
    QString said;        // a fault of an entry, or the folder as named
    bool absent = false; // nothing at all: said is the folder
    bool noted = false;  // absent, and something is wrong with the folder
};

Miss missIn(const Folder &folder, const Look &look, bool working)
{
    if (look.dangling)
        return {whatStands(folder, *look.dangling)};
    const int listed = listError(folder);
    if (look.unlisted && listed != 0)
        return {whatStands(folder, *look.unlisted)};
    if (working) {
        const Described described = describeWorking(folder, listed);
        return {described.said, true, described.noted};
    }
    if (listed == 0)
        return {folder.path, true, false};
    const QString said = listed == ENOENT ? noted(folder.path, PictureFolderNote::Gone)
                                          : noted(folder.path, PictureFolderNote::Unlisted, errorText(listed));
    return {said, true, true};
}

// The misses of the folders looked in, in a sentence: the folders that hold nothing of the name
// together, else each folder's account in turn.
QString missed(const QList<Miss> &misses)
{
    const bool allAbsent = std::all_of(misses.begin(), misses.end(), [](const Miss &miss) { return miss.absent; });
    QString said;
    for (qsizetype k = 0; k < misses.size(); ++k) {
        const Miss &miss = misses.at(k);
        if (allAbsent) {
            if (k == 0)
                said = say(text::PictureNoSuchFile, miss.said);
            else
                said += (misses.at(k - 1).noted ? QStringLiteral(", ") : QStringLiteral(" "))
                    + say(text::PictureOrIn, miss.said);
            continue;
        }
        if (k > 0)
            said += toQString(text::PictureAnd);
        if (!miss.absent)
            said += miss.said;
        else
            said += say(k == 0 ? text::PictureNoSuchFile : text::PictureNoneThere, miss.said);
    }
    return said;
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
    // link that leads nowhere, or a name that cannot be reached, counts as nothing.
    QList<Folder> folders{Folder::of(dir)};
    if (!installed.isEmpty())
        folders.append(Folder{installed, false});
    QList<Miss> misses;
    for (qsizetype k = 0; k < folders.size(); ++k) {
        const Folder &folder = folders.at(k);
        const Look look = lookIn(folder, name);
        if (look.file)
            return {folder, *look.file};
        if (look.noFile)
            throw PictureError(name, whatStands(folder, *look.noFile));
        misses.append(missIn(folder, look, k == 0));
    }
    throw PictureError(name, missed(misses));
}

} // namespace

PictureError::PictureError(const QString &file, const QString &reason)
    : std::runtime_error(say(text::PictureError, file, reason).toStdString())
{}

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
    const int fd
        = ::open(QFile::encodeName(found.folder.at(found.file.name)).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        throw PictureError(name, fault(shown(), PictureFault::UnreadableBecause, errorText(error)));
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    FileStatus opened{};
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        throw PictureError(name, fault(shown(), PictureFault::UnreadableBecause, errorText(error)));
    }
    if (!S_ISREG(opened.st_mode))
        throw PictureError(name, fault(shown(), PictureFault::NotAFile, kindOf(opened.st_mode)));
    // The header caps the dimensions, so nothing longer than this can be a picture we show.
    if (opened.st_size > qint64{MaxSide} * MaxSide * 4 + 65536)
        throw PictureError(name, fault(shown(), PictureFault::TooLarge));
    QFile file; // after the guard, so that it lets go of fd before fd is closed
    if (!file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        throw PictureError(name, fault(shown(), PictureFault::Unreadable));
    const QByteArray data = file.read(opened.st_size);
    if (file.error() != QFileDevice::NoError)
        throw PictureError(name, fault(shown(), PictureFault::Unreadable));
    return decode(data, name, shown);
}

QImage loadPicture(const QString &name)
{
    return loadPicture(QDir(), name, installedPictureFolder());
}

} // namespace game
