// Finding a seat picture by name without regard to case, its errors, and reloading a changed file.
#include "bmp_bytes.h"
#include "picture_folder.h"
#include "pictures.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {

using testsupport::Fault;
using testsupport::PictureFolder;
using FileStatus = struct stat;

// A small BMP of one colour; pictures of the same size have the same length.
QByteArray bmpOf(QRgb colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return testsupport::bmpBytes(image);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

QRgb colourOf(const QImage &image)
{
    return image.isNull() ? 0 : image.pixel(0, 0) | 0xff000000u;
}

// What a load raised: the whole message, and what it says after the name asked for; both empty
// when the picture loaded.
struct Outcome {
    QString what;
    QString reason;
};

template <typename Load> Outcome attempt(const QString &asked, QImage *image, Load load)
{
    try {
        *image = load();
        return {};
    } catch (const game::PictureError &error) {
        const QString named = QStringLiteral("Cannot load picture \"%1\": ").arg(asked);
        const QString what = error.message();
        return {what, what.startsWith(named) ? what.mid(named.size()) : QStringLiteral("(unnamed) ") + what};
    }
}

// As the game loads a picture.
Outcome load(const QString &name, QImage *image)
{
    return attempt(name, image, [&name] { return game::loadPicture(name); });
}

Outcome loadFrom(const QDir &dir, const QString &name, const QString &installed, QImage *image)
{
    return attempt(name, image, [&] { return game::loadPicture(dir, name, installed); });
}

constexpr QRgb Red = 0xffff0000u;
constexpr QRgb Green = 0xff00ff00u;
constexpr QRgb Blue = 0xff0000ffu;

// The suite runs as root, whom no permission stops. While this lives, the thread that made it, on
// which the lookups run, gives up the two capabilities that pass over permissions, as any other
// user has them not; other threads keep theirs.
class PermissionsBite {
public:
    PermissionsBite()
    {
        if (::syscall(SYS_capget, &header_, saved_.data()) != 0)
            return;
        auto lowered = saved_;
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered.data()) == 0;
    }
    ~PermissionsBite()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_.data());
    }
    PermissionsBite(const PermissionsBite &) = delete;
    PermissionsBite &operator=(const PermissionsBite &) = delete;

    // Whether a file of no permissions now stays closed, and a folder of --x unlisted.
    static bool bite(const QString &unreadable)
    {
        const int fd = ::open(QFile::encodeName(unreadable).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == EACCES;
        ::close(fd);
        return false;
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> saved_{};
    bool lowered_ = false;
};

// A working folder whose path is longer than PATH_MAX, entered one level at a time below the one
// entered now, and removed the same way: the system opens no path that long.
class LongFolder {
public:
    LongFolder() : above_(QDir::currentPath())
    {
        const QString level(200, QLatin1Char('d'));
        path_ = above_;
        while (path_.size() <= PATH_MAX) {
            if (!QDir().mkdir(level) || !QDir::setCurrent(level))
                return;
            ++depth_;
            path_ += QLatin1Char('/') + level;
        }
        entered_ = true;
    }
    ~LongFolder()
    {
        for (const QString &file : QDir().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(file);
        for (; depth_ > 0; --depth_) {
            QDir::setCurrent(QStringLiteral(".."));
            QDir().rmdir(QString(200, QLatin1Char('d')));
        }
        QDir::setCurrent(above_);
    }
    LongFolder(const LongFolder &) = delete;
    LongFolder &operator=(const LongFolder &) = delete;

    bool isValid() const { return entered_; }
    QString path() const { return path_; }

private:
    QString above_;
    QString path_;
    int depth_ = 0;
    bool entered_ = false;
};

// The text with each marker %n replaced by the n-th value, wherever it stands and whichever are used.
QString fill(QString text, const QStringList &values)
{
    for (qsizetype n = values.size(); n > 0; --n)
        text.replace(QLatin1Char('%') + QString::number(n), values.at(n - 1));
    return text;
}

// What a load from the working directory gives: "here" or "there" for the good picture of the
// working or the installed folder, else the reason of its error, which must read as expected.
void expectLoad(const QString &asked, const PictureFolder *working, const PictureFolder &installed,
                const QString &expected)
{
    QImage image;
    const QString reason = loadFrom(QDir(), asked, installed.path(), &image).reason;
    if (expected == QLatin1String("here") || expected == QLatin1String("there")) {
        QCOMPARE(reason, QString());
        const PictureFolder &from = expected == QLatin1String("here") ? *working : installed;
        QCOMPARE(image, game::decodeBmp(from.good(QStringLiteral("Krevel.bmp")), asked));
    } else {
        QCOMPARE(reason, expected);
    }
}

} // namespace

class TestPictureLookup : public QObject {
    Q_OBJECT

private slots:
    void caseIsIgnored_data();
    void caseIsIgnored();
    void exactCaseWins_data();
    void exactCaseWins();
    void noFileIsOpened_data();
    void noFileIsOpened();
    void directoryIsNoPicture();
    void missingPicture_data();
    void missingPicture();
    void rewrittenPictureIsReadAgain();
    void folderChangesShowAtTheNextLoad();
    void oversizedFileIsNotRead_data();
    void oversizedFileIsNotRead();
    void installedFolderFillsIn_data();
    void installedFolderFillsIn();
    void workingFolderGone_data();
    void workingFolderGone();
    void workingFolderUnlisted_data();
    void workingFolderUnlisted();
    void installedFolderShut_data();
    void installedFolderShut();
    void workingFolderTooLong_data();
    void workingFolderTooLong();
    void buildTreeHasNoInstalledFolder();
};

void TestPictureLookup::caseIsIgnored_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("asked");

    QTest::newRow("krevel.bmp finds Krevel.bmp") << "Krevel.bmp"
                                                 << "krevel.bmp";
    QTest::newRow("Peace.bmp finds PEACE.BMP") << "PEACE.BMP"
                                               << "Peace.bmp";
    QTest::newRow("Smert.bmp finds smert.Bmp") << "smert.Bmp"
                                               << "Smert.bmp";
    QTest::newRow("exact") << "Sherif.bmp"
                           << "Sherif.bmp";
}

void TestPictureLookup::caseIsIgnored()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, asked);
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    QVERIFY(folder.write(onDisk, bmpOf(Green)));

    QImage image;
    QCOMPARE(load(asked, &image).reason, QString());
    QCOMPARE(image.size(), QSize(4, 4));
    QCOMPARE(colourOf(image), Green);
}

void TestPictureLookup::exactCaseWins_data()
{
    // The files written, in this order, as name=colour (or name=dir for a folder), the name asked
    // for, and the colour loaded: the exact name wins; without one, the first match in the order of
    // the names' UTF-16 code units, in which upper case comes first; only a regular file serves.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, const QStringList &files, const char *asked, const char *shown) {
        QTest::newRow(name) << files << QString::fromUtf8(asked) << QString::fromUtf8(shown);
    };
    row("exact among three", {"peace.bmp=red", "PEACE.BMP=green", "Peace.bmp=blue"}, "Peace.bmp", "blue");
    row("exact written first", {"Peace.bmp=blue", "peace.bmp=red", "PEACE.BMP=green"}, "Peace.bmp", "blue");
    row("upper case asked", {"peace.bmp=red", "Peace.bmp=blue", "PEACE.BMP=green"}, "PEACE.BMP", "green");
    row("lower case asked", {"Krevel.bmp=blue", "krevel.bmp=red", "KREVEL.BMP=green"}, "krevel.bmp", "red");
    row("introduction finds Krevel.bmp", {"Krevel.bmp=blue"}, "krevel.bmp", "blue");
    row("no exact match among three: PEACE.BMP", {"peace.bmp=red", "Peace.bmp=blue", "PEACE.BMP=green"}, "pEACE.bmp",
        "green");
    row("no exact match, PEACE.BMP written first", {"PEACE.BMP=green", "peace.bmp=red"}, "Peace.bmp", "green");
    row("no exact match, PEACE.BMP written last", {"peace.bmp=red", "PEACE.BMP=green"}, "Peace.bmp", "green");
    row("no exact match: Peace.bmp before peace.bmp", {"peace.bmp=red", "Peace.bmp=blue"}, "PEACE.BMP", "blue");
    row("exact name is a folder", {"Peace.bmp=dir", "peace.bmp=red"}, "Peace.bmp", "red");
    row("variant is a folder", {"PEACE.BMP=dir", "Peace.bmp=blue"}, "Peace.bmp", "blue");
    row("first variant is a folder", {"PEACE.BMP=dir", "peace.bmp=red"}, "Peace.bmp", "red");
    // The name is matched whole, whatever characters it holds.
    row("a name with a space", {"Peace=green", "peace .bmp=red"}, "PEACE .bmp", "red");
    row("a name with a wildcard's characters", {"Peace1.bmp=green", "peace?.bmp=red"}, "PEACE?.bmp", "red");
}

void TestPictureLookup::exactCaseWins()
{
    QFETCH(QStringList, files);
    QFETCH(QString, asked);
    QFETCH(QString, shown);
    PictureFolder folder(PictureFolder::Empty);
    QVERIFY(folder.isValid());
    for (const QString &file : files) {
        const QString name = file.section(QLatin1Char('='), 0, 0);
        const QString colour = file.section(QLatin1Char('='), 1);
        if (colour == QLatin1String("dir"))
            QVERIFY(folder.dir().mkdir(name));
        else
            QVERIFY(folder.write(name, bmpOf(QColor(colour).rgb())));
    }
    if (folder.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() != files.size())
        QSKIP("the file system of the temporary folder ignores case");
    QImage image;
    const Outcome loaded = load(asked, &image);
    QVERIFY2(loaded.what.isEmpty(), qPrintable(loaded.what));
    QCOMPARE(colourOf(image), QColor(shown).rgb());
}

void TestPictureLookup::noFileIsOpened_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("asked");
    QTest::newRow("a directory") << Fault::Directory << "Peace.bmp";
    QTest::newRow("a named pipe") << Fault::Fifo << "Peace.bmp";
    QTest::newRow("a named pipe under another case") << Fault::Fifo << "peace.bmp";
    QTest::newRow("a link to a named pipe") << Fault::LinkToFifo << "Peace.bmp";
    QTest::newRow("a link to a directory") << Fault::LinkToDirectory << "PEACE.BMP";
}

// What stands under a picture's name and is no regular file is reported, and never opened: the
// kernel tells every open of the thing (through a link too) to a watch on it.
void TestPictureLookup::noFileIsOpened()
{
    QFETCH(Fault, fault);
    QFETCH(QString, asked);
    const QString name = QStringLiteral("Peace.bmp");
    PictureFolder folder;
    QVERIFY(folder.isValid());
    folder.spoil(name, fault);
    const bool link = fault == Fault::LinkToFifo || fault == Fault::LinkToDirectory;
    const QString watched = folder.filePath(link ? QStringLiteral("kept.") + name : name);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(watched).constData(), IN_OPEN) >= 0);

    QImage image;
    const Outcome loaded = load(asked, &image);
    QCOMPARE(loaded.what, QStringLiteral("Cannot load picture \"%1\": ").arg(asked) + folder.says(name, fault));
    alignas(inotify_event) std::array<char, 4096> events{};
    const ssize_t told = ::read(watch, events.data(), events.size());
    QVERIFY2(told < 0 && errno == EAGAIN, "the thing under the picture's name was opened");
}

void TestPictureLookup::directoryIsNoPicture()
{
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    QVERIFY(folder.dir().mkdir("Peace.bmp"));

    const QString reason = folder.filePath("Peace.bmp") + " is a directory, not a file";
    QImage image;
    QCOMPARE(load("Peace.bmp", &image).what, "Cannot load picture \"Peace.bmp\": " + reason);
    // Asked in another case, the directory is still what stands in the way, named as it is.
    QCOMPARE(load("peace.bmp", &image).what, "Cannot load picture \"peace.bmp\": " + reason);

    // A file of another case is found past the directory.
    QVERIFY(folder.write("PEACE.BMP", bmpOf(Red)));
    QCOMPARE(load("Peace.bmp", &image).reason, QString());
    QCOMPARE(colourOf(image), Red);
}

void TestPictureLookup::missingPicture_data()
{
    QTest::addColumn<QStringList>("present");

    QTest::newRow("empty folder") << QStringList{};
    QTest::newRow("names that only look alike")
        << QStringList{"Peace.bmp.bak", "Peace.bm", "Peace.bmpx", "xPeace.bmp", "Peace", "Peace .bmp"};
}

void TestPictureLookup::missingPicture()
{
    QFETCH(QStringList, present);
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    for (const QString &name : present)
        QVERIFY(folder.write(name, bmpOf(Red)));

    const QString expected
        = QStringLiteral("Cannot load picture \"Peace.bmp\": ") + testsupport::noSuchPicture(folder.dir());
    QImage image;
    QCOMPARE(loadFrom(folder.dir(), "Peace.bmp", {}, &image).what, expected);
    const Outcome loaded = load("Peace.bmp", &image);
    QCOMPARE(loaded.what, expected);
    QVERIFY(image.isNull());
}

// Every load reads the file: a rewrite shows at the next load, even one that keeps the file's
// length and modification time.
void TestPictureLookup::rewrittenPictureIsReadAgain()
{
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("Peace.bmp");
    QVERIFY(writeFile(path, bmpOf(Red)));
    const QDateTime written = QFileInfo(path).lastModified();
    const auto rewrite = [&](const QByteArray &bytes) {
        QFile file(path);
        return writeFile(path, bytes) && file.open(QIODevice::ReadWrite)
            && file.setFileTime(written, QFileDevice::FileModificationTime);
    };

    QImage image;
    QCOMPARE(load("Peace.bmp", &image).reason, QString());
    QCOMPARE(colourOf(image), Red);

    QVERIFY(rewrite(bmpOf(Blue)));
    QCOMPARE(bmpOf(Blue).size(), bmpOf(Red).size());
    QCOMPARE(load("Peace.bmp", &image).reason, QString());
    QCOMPARE(colourOf(image), Blue);

    QByteArray spoilt = bmpOf(Red);
    spoilt[0] = 'X';
    QVERIFY(rewrite(spoilt));
    image = {};
    const Outcome broken = load("Peace.bmp", &image);
    QVERIFY2(broken.what.startsWith("Cannot load picture \"Peace.bmp\": "), qPrintable(broken.what));
    QVERIFY(image.isNull());

    QVERIFY(rewrite(bmpOf(Red)));
    QCOMPARE(load("Peace.bmp", &image).reason, QString());
    QCOMPARE(colourOf(image), Red);

    // Gone, then back under another case: the lookup starts afresh each time.
    QVERIFY(QFile::remove(path));
    QCOMPARE(load("Peace.bmp", &image).what,
             QStringLiteral("Cannot load picture \"Peace.bmp\": ") + testsupport::noSuchPicture(QDir()));
    QVERIFY(folder.write("peace.bmp", bmpOf(Green)));
    QCOMPARE(load("Peace.bmp", &image).reason, QString());
    QCOMPARE(colourOf(image), Green);
}

// A name whose case differs from its file's: a file made, removed or renamed between two loads
// shows at the second.
void TestPictureLookup::folderChangesShowAtTheNextLoad()
{
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    QVERIFY(folder.write("Krevel.bmp", bmpOf(Red)));

    QImage image;
    for (int load = 0; load < 2; ++load) {
        QCOMPARE(::load("krevel.bmp", &image).reason, QString());
        QCOMPARE(colourOf(image), Red);
    }
    // The file found is read again: new bytes show.
    QVERIFY(folder.write("Krevel.bmp", bmpOf(Blue)));
    QCOMPARE(::load("krevel.bmp", &image).reason, QString());
    QCOMPARE(colourOf(image), Blue);
    // A variant that comes first in sorted order is now the one used.
    QVERIFY(folder.write("KREVEL.bmp", bmpOf(Green)));
    QCOMPARE(::load("krevel.bmp", &image).reason, QString());
    QCOMPARE(colourOf(image), Green);
    // Renamed to the exact name, a file wins over the variant.
    QVERIFY(QFile::rename(folder.filePath("Krevel.bmp"), folder.filePath("krevel.bmp")));
    if (QDir(folder.dir()).entryList(QDir::Files).size() == 2) {
        QCOMPARE(::load("krevel.bmp", &image).reason, QString());
        QCOMPARE(colourOf(image), Blue);
    }
    // And with every variant gone, there is no picture.
    for (const QString &file : QDir(folder.dir()).entryList(QDir::Files))
        QVERIFY(QFile::remove(folder.filePath(file)));
    QCOMPARE(::load("krevel.bmp", &image).what,
             QStringLiteral("Cannot load picture \"krevel.bmp\": ") + testsupport::noSuchPicture(QDir()));
}

void TestPictureLookup::oversizedFileIsNotRead_data()
{
    QTest::addColumn<qint64>("extra");
    QTest::addColumn<QString>("reason");

    QTest::newRow("largest a picture may be") << qint64{0} << QString();
    QTest::newRow("one byte more") << qint64{1} << QStringLiteral("%1 is too large for a picture");
}

// A small picture padded out to a huge file: its header is sound, so only its length can refuse
// it, and before a byte of it is read.
void TestPictureLookup::oversizedFileIsNotRead()
{
    QFETCH(qint64, extra);
    QFETCH(QString, reason);
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("Peace.bmp");
    QVERIFY(writeFile(path, bmpOf(Red)));
    // The loader's cap: a 4096 x 4096 image at 32 bits and room for its headers; sparse where the
    // file system allows it, so the padding costs no disk.
    QVERIFY(QFile::resize(path, qint64{4096} * 4096 * 4 + 65536 + extra));

    QImage image;
    QCOMPARE(load("Peace.bmp", &image).reason, fill(reason, {path}));
    QCOMPARE(colourOf(image), reason.isEmpty() ? Red : 0);
}

void TestPictureLookup::installedFolderFillsIn_data()
{
    // What the working folder and the install's folder hold under the picture's name, and where it is
    // found, or what the error says: of the working folder (%1), the install's (%2), the picture's
    // path in each (%3, %4), and why a file cannot be read or a link be followed (%5 Permission
    // denied, %6 No such file or directory, %7 Too many levels of symbolic links).
    QTest::addColumn<Fault>("here");
    QTest::addColumn<Fault>("there");
    QTest::addColumn<QString>("found");
    const auto row = [](const char *name, Fault here, Fault there, const char *found) {
        QTest::newRow(name) << here << there << QString::fromUtf8(found);
    };
    row("absent here, taken from the install", Fault::Missing, Fault::Good, "there");
    row("the install's in another case", Fault::Missing, Fault::UpperCaseOnly, "there");
    row("a picture of the player's own wins", Fault::Good, Fault::Good, "here");
    row("the player's own in another case wins", Fault::LowerCaseOnly, Fault::Good, "here");
    row("a broken one of the player's own is still the one read", Fault::Png, Fault::Good, "%3 is not a BMP image");
    row("an unreadable one of the player's own is still the one read", Fault::Unreadable, Fault::Good,
        "%3 cannot be read (%5)");
    // What is there but no file is reported for what it is, and never opened.
    row("a directory here is reported, not passed over", Fault::Directory, Fault::Good,
        "%3 is a directory, not a file");
    row("a named pipe here", Fault::Fifo, Fault::Good, "%3 is a named pipe, not a file");
    row("a socket here", Fault::Socket, Fault::Good, "%3 is a socket, not a file");
    row("a link to a named pipe here", Fault::LinkToFifo, Fault::Good, "%3 is a link to a named pipe, not a file");
    row("a link to a directory here", Fault::LinkToDirectory, Fault::Good, "%3 is a link to a directory, not a file");
    row("a link to a device here", Fault::LinkToDevice, Fault::Good, "%3 is a link to a device, not a file");
    // A link that leads nowhere counts as no file.
    row("a link to nothing here, taken from the install", Fault::DanglingLink, Fault::Good, "there");
    row("a loop of links here, taken from the install", Fault::LinkLoop, Fault::Good, "there");
    row("a link to nothing here, none installed", Fault::DanglingLink, Fault::Missing,
        "%3 is a link that leads nowhere (%6), and there is no such file in %2");
    row("a loop of links here, none installed", Fault::LinkLoop, Fault::Missing,
        "%3 is a link that leads nowhere (%7), and there is no such file in %2");
    row("in neither", Fault::Missing, Fault::Missing, "no such file in the working directory (%1) or in %2");
    // The installed copy is named when it is the one at fault.
    row("the installed one broken", Fault::Missing, Fault::Png, "%4 is not a BMP image");
    row("the installed one truncated", Fault::Missing, Fault::Truncated, "%4 is truncated");
    row("the installed one unreadable", Fault::Missing, Fault::Unreadable, "%4 cannot be read (%5)");
    row("the installed one a named pipe", Fault::Missing, Fault::Fifo, "%4 is a named pipe, not a file");
    row("the installed one a link to nothing", Fault::Missing, Fault::DanglingLink,
        "no such file in the working directory (%1), and %4 is a link that leads nowhere (%6)");
}

// The working folder comes first, faults and all; only a picture absent there comes from the install.
void TestPictureLookup::installedFolderFillsIn()
{
    QFETCH(Fault, here);
    QFETCH(Fault, there);
    QFETCH(QString, found);
    const QString asked = QStringLiteral("Peace.bmp");
    PictureFolder working(PictureFolder::Empty);
    PictureFolder installed(PictureFolder::Empty, PictureFolder::Installed);
    QVERIFY(working.isValid() && installed.isValid());
    const PermissionsBite permissions;
    working.spoil(asked, here);
    installed.spoil(asked, there);
    for (const PictureFolder *folder : {&working, &installed}) {
        if ((folder == &working ? here : there) == Fault::Unreadable && !PermissionsBite::bite(folder->filePath(asked)))
            QSKIP("even without root's capabilities, a file of no permissions can be read here");
    }

    const QString expected = fill(found,
                                  {working.path(), installed.path(), working.filePath(asked), installed.filePath(asked),
                                   qt_error_string(EACCES), qt_error_string(ENOENT), qt_error_string(ELOOP)});
    // Looked up from the working directory by its relative name, as the game does, and by its path.
    for (const QDir &dir : {QDir(), working.dir()}) {
        QImage image;
        const Outcome outcome = loadFrom(dir, asked, installed.path(), &image);
        if (found == QLatin1String("here") || found == QLatin1String("there")) {
            const PictureFolder &from = found == QLatin1String("here") ? working : installed;
            QCOMPARE(outcome.what, QString());
            QCOMPARE(image, game::decodeBmp(from.good(asked), asked));
        } else {
            QCOMPARE(outcome.what, QStringLiteral("Cannot load picture \"%1\": %2").arg(asked, expected));
        }
    }
}

void TestPictureLookup::workingFolderGone_data()
{
    QTest::addColumn<bool>("remade");
    QTest::addColumn<bool>("installedHasIt");
    QTest::addColumn<QString>("found");
    QTest::newRow("the installed copy serves") << false << true << "there";
    QTest::newRow("none installed") << false << false
                                    << "no such file in the working directory (%1), which no longer exists, or in %2";
    // Another folder made at the same path, and the pictures copied in: the game's working folder is
    // still the removed one.
    QTest::newRow("made again, the installed copy serves") << true << true << "there";
    QTest::newRow("made again, none installed")
        << true << false
        << "no such file in the working directory (%1), which was removed (another folder now stands at its path), "
           "or in %2";
}

// The working folder removed while the game runs: its name is still said, and what became of it.
void TestPictureLookup::workingFolderGone()
{
    QFETCH(bool, remade);
    QFETCH(bool, installedHasIt);
    QFETCH(QString, found);
    PictureFolder working;
    PictureFolder installed(PictureFolder::Empty, PictureFolder::Installed);
    QVERIFY(working.isValid() && installed.isValid());
    if (installedHasIt)
        installed.mend(QStringLiteral("Krevel.bmp"));
    QVERIFY(QDir(working.path()).removeRecursively());
    QVERIFY(!QFileInfo::exists(working.path()));
    if (remade) {
        QVERIFY(QDir().mkpath(working.path()));
        for (const QString &name : testsupport::pictureNames())
            working.mend(name);
        QVERIFY(QFileInfo(working.filePath(QStringLiteral("Krevel.bmp"))).isFile());
    }
    expectLoad(QStringLiteral("Krevel.bmp"), nullptr, installed, fill(found, {working.path(), installed.path()}));
}

void TestPictureLookup::workingFolderUnlisted_data()
{
    // The working folder's mode, and what a load gives: of the working folder (%1), the install's
    // (%2), and the system's reason (%3, Permission denied).
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("installedHasIt");
    QTest::addColumn<QString>("found");
    QTest::newRow("--x: the exact name is found without a list") << 0100 << "Krevel.bmp" << false << "here";
    QTest::newRow("--x: another case, the installed copy serves") << 0100 << "krevel.bmp" << true << "there";
    QTest::newRow("--x: another case, none installed")
        << 0100 << "krevel.bmp" << false
        << "no such file in the working directory (%1), which cannot be listed (%3) to look for the name in "
           "another case, or in %2";
    // The file is there under its exact name, but nothing in the folder can be reached.
    QTest::newRow("---: the installed copy serves") << 0 << "Krevel.bmp" << true << "there";
    QTest::newRow("---: none installed")
        << 0 << "Krevel.bmp" << false
        << "%1/Krevel.bmp cannot be reached, since its folder cannot be entered (%3), and there is no such file in %2";
    QTest::newRow("---: another case, none installed")
        << 0 << "krevel.bmp" << false
        << "%1/krevel.bmp cannot be reached, since its folder cannot be entered (%3), and there is no such file in %2";
}

// A working folder that may be entered but not listed (mode --x): a name asked for in another case
// than its file's cannot be matched there, and the message says why; nor entered (mode ---).
void TestPictureLookup::workingFolderUnlisted()
{
    QFETCH(int, mode);
    QFETCH(QString, asked);
    QFETCH(bool, installedHasIt);
    QFETCH(QString, found);
    PictureFolder working;
    PictureFolder installed(PictureFolder::Empty, PictureFolder::Installed);
    QVERIFY(working.isValid() && installed.isValid());
    if (installedHasIt)
        installed.mend(QStringLiteral("Krevel.bmp"));
    const PermissionsBite permissions;
    const QByteArray path = QFile::encodeName(working.path());
    QCOMPARE(::chmod(path.constData(), static_cast<mode_t>(mode)), 0);
    const auto restore = qScopeGuard([&path] { ::chmod(path.constData(), 0700); });
    DIR *listing = ::opendir(".");
    const bool listed = listing != nullptr;
    if (listing != nullptr)
        ::closedir(listing);
    FileStatus status{};
    const bool entered = ::stat("Krevel.bmp", &status) == 0;
    if (listed || entered != ((mode & 0100) != 0))
        QSKIP("even without root's capabilities, a folder that forbids it can be listed or entered here");
    expectLoad(asked, &working, installed, fill(found, {working.path(), installed.path(), qt_error_string(EACCES)}));
}

void TestPictureLookup::installedFolderShut_data()
{
    // The installed folder's mode, the name asked for (none in the working folder), and what the
    // error says: of the working folder (%1), the installed one (%2), and the system's reason (%3).
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("says");
    QTest::newRow("r--: listed, but cannot be reached")
        << 0400 << "krevel.bmp"
        << "%2/Krevel.bmp cannot be reached, since its folder cannot be entered (%3)";
    QTest::newRow("---: the exact name cannot be reached")
        << 0 << "Krevel.bmp"
        << "no such file in the working directory (%1), and %2/Krevel.bmp cannot be reached, since its folder cannot "
           "be entered (%3)";
    QTest::newRow("--x: another case cannot be matched")
        << 0100 << "krevel.bmp"
        << "no such file in the working directory (%1) or in %2, which cannot be listed (%3) to look for the name in "
           "another case";
}

// The installed folder, looked in by its whole path, tells what keeps its picture out of reach.
void TestPictureLookup::installedFolderShut()
{
    QFETCH(int, mode);
    QFETCH(QString, asked);
    QFETCH(QString, says);
    PictureFolder working(PictureFolder::Empty);
    PictureFolder installed(PictureFolder::Empty, PictureFolder::Installed);
    QVERIFY(working.isValid() && installed.isValid());
    installed.mend(QStringLiteral("Krevel.bmp"));
    const PermissionsBite permissions;
    const QByteArray path = QFile::encodeName(installed.path());
    QCOMPARE(::chmod(path.constData(), static_cast<mode_t>(mode)), 0);
    const auto restore = qScopeGuard([&path] { ::chmod(path.constData(), 0700); });
    DIR *listing = ::opendir(path.constData());
    const bool listed = listing != nullptr;
    if (listing != nullptr)
        ::closedir(listing);
    FileStatus status{};
    const bool entered
        = ::stat(QFile::encodeName(installed.filePath(QStringLiteral("Krevel.bmp"))).constData(), &status) == 0;
    if (listed != ((mode & 0400) != 0) || entered != ((mode & 0100) != 0))
        QSKIP("even without root's capabilities, a folder that forbids it can be listed or entered here");
    expectLoad(asked, &working, installed, fill(says, {working.path(), installed.path(), qt_error_string(EACCES)}));
}

void TestPictureLookup::workingFolderTooLong_data()
{
    QTest::addColumn<Fault>("here");
    QTest::addColumn<bool>("installedHasIt");
    QTest::addColumn<QString>("found");
    QTest::newRow("the player's own serves") << Fault::Good << false << "here";
    QTest::newRow("the player's own broken") << Fault::Png << true << "%1/Krevel.bmp is not a BMP image";
    QTest::newRow("the installed copy serves") << Fault::Missing << true << "there";
    QTest::newRow("none installed") << Fault::Missing << false << "no such file in the working directory (%1) or in %2";
}

// A working folder whose path is longer than PATH_MAX: read through relative names, and named whole.
void TestPictureLookup::workingFolderTooLong()
{
    QFETCH(Fault, here);
    QFETCH(bool, installedHasIt);
    QFETCH(QString, found);
    PictureFolder top(PictureFolder::Empty);
    PictureFolder installed(PictureFolder::Empty, PictureFolder::Installed);
    QVERIFY(top.isValid() && installed.isValid());
    if (installedHasIt)
        installed.mend(QStringLiteral("Krevel.bmp"));
    const LongFolder working;
    QVERIFY(working.isValid());
    QVERIFY(working.path().size() > PATH_MAX);
    const QByteArray good = top.good(QStringLiteral("Krevel.bmp"));
    if (here == Fault::Good)
        QVERIFY(writeFile(QStringLiteral("Krevel.bmp"), good));
    else if (here == Fault::Png)
        QVERIFY(QImage::fromData(good, "BMP").save(QStringLiteral("Krevel.bmp"), "PNG"));
    // A picture read here is compared with the good one that top keeps.
    expectLoad(QStringLiteral("Krevel.bmp"), &top, installed, fill(found, {working.path(), installed.path()}));
}

// Run from its build tree, the program has no install beside it and reads the working folder alone.
void TestPictureLookup::buildTreeHasNoInstalledFolder()
{
    QCOMPARE(game::installedPictureFolder(), QString());
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    QImage image;
    QCOMPARE(load(QStringLiteral("Peace.bmp"), &image).reason, testsupport::noSuchPicture(QDir()));
}

QTEST_GUILESS_MAIN(TestPictureLookup)
#include "test_picture_lookup.moc"
