// Finding a seat picture by name without regard to case, its errors, and reloading a changed file.
#include "bmp_bytes.h"
#include "picture_folder.h"
#include "pictures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

QByteArray contentsOf(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QRgb colourOf(const QImage &image)
{
    return image.isNull() ? 0 : image.pixel(0, 0) | 0xff000000u;
}

// What the lookup raised, or an empty reason when it found something.
struct Outcome {
    QString found;
    QString file;
    QString reason;
    QString what;
};

Outcome lookUp(const QDir &dir, const QString &name)
{
    try {
        return {QFileInfo(game::findPicture(dir, name)).fileName(), {}, {}, {}};
    } catch (const game::PictureError &error) {
        return {{}, error.file(), error.reason(), QString::fromUtf8(error.what())};
    }
}

Outcome load(const QString &name, QImage *image)
{
    try {
        *image = game::loadPicture(name);
        return {};
    } catch (const game::PictureError &error) {
        return {{}, error.file(), error.reason(), QString::fromUtf8(error.what())};
    }
}

constexpr QRgb Red = 0xffff0000u;
constexpr QRgb Green = 0xff00ff00u;
constexpr QRgb Blue = 0xff0000ffu;

} // namespace

class TestPictureLookup : public QObject {
    Q_OBJECT

private slots:
    void caseIsIgnored_data();
    void caseIsIgnored();
    void exactCaseWins();
    void directoryIsNoPicture();
    void missingPicture_data();
    void missingPicture();
    void rewrittenPictureIsReadAgain();
    void folderChangesShowAtTheNextLoad();
    void oversizedFileIsNotRead_data();
    void oversizedFileIsNotRead();
    void installedFolderFillsIn_data();
    void installedFolderFillsIn();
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

    const Outcome found = lookUp(folder.dir(), asked);
    QCOMPARE(found.reason, QString());
    QCOMPARE(found.found, onDisk);
    QImage image;
    QCOMPARE(load(asked, &image).reason, QString());
    QCOMPARE(image.size(), QSize(4, 4));
    QCOMPARE(colourOf(image), Green);
}

void TestPictureLookup::exactCaseWins()
{
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    const QList<std::pair<QString, QRgb>> variants{{"PEACE.BMP", Red}, {"peace.bmp", Green}, {"Peace.bmp", Blue}};
    for (const auto &[name, colour] : variants)
        QVERIFY(folder.write(name, bmpOf(colour)));
    if (QDir(folder.dir()).entryList(QDir::Files).size() != 3)
        QSKIP("the file system of the temporary folder ignores case");

    for (const auto &[name, colour] : variants) {
        QCOMPARE(lookUp(folder.dir(), name).found, name);
        QImage image;
        QCOMPARE(load(name, &image).reason, QString());
        QCOMPARE(colourOf(image), colour);
    }
    // With no exact match, one of the variants still serves.
    const QString other = lookUp(folder.dir(), "pEACE.bmp").found;
    QVERIFY2(other == "PEACE.BMP" || other == "peace.bmp" || other == "Peace.bmp", qPrintable(other));
}

void TestPictureLookup::directoryIsNoPicture()
{
    testsupport::PictureFolder folder(testsupport::PictureFolder::Empty);
    QVERIFY(folder.isValid());
    QVERIFY(folder.dir().mkdir("Peace.bmp"));

    const Outcome found = lookUp(folder.dir(), "Peace.bmp");
    QCOMPARE(found.found, QString());
    QCOMPARE(found.file, QStringLiteral("Peace.bmp"));
    QVERIFY2(found.reason.contains("directory"), qPrintable(found.reason));
    QCOMPARE(found.what, "Cannot load picture \"Peace.bmp\": " + found.reason);
    QImage image;
    QCOMPARE(load("Peace.bmp", &image).reason, found.reason);
    // Asked in another case, the directory is still what stands in the way.
    QVERIFY2(lookUp(folder.dir(), "peace.bmp").reason.contains("directory"), "asked as peace.bmp");

    // A file of another case is found past the directory.
    QVERIFY(folder.write("PEACE.BMP", bmpOf(Red)));
    QCOMPARE(lookUp(folder.dir(), "Peace.bmp").found, QStringLiteral("PEACE.BMP"));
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
    const Outcome found = lookUp(folder.dir(), "Peace.bmp");
    QCOMPARE(found.found, QString());
    QCOMPARE(found.what, expected);
    QCOMPARE(found.file, QStringLiteral("Peace.bmp"));
    QImage image;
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
    QTest::newRow("one byte more") << qint64{1} << QStringLiteral("the file is too large for a picture");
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
    QCOMPARE(load("Peace.bmp", &image).reason, reason);
    QCOMPARE(colourOf(image), reason.isEmpty() ? Red : 0);
}

void TestPictureLookup::installedFolderFillsIn_data()
{
    // What the working folder and the install's folder hold of the picture asked for ("" for nothing,
    // "/" for a directory of that name), and where it is found, or the reason it is not.
    QTest::addColumn<QString>("here");
    QTest::addColumn<QString>("there");
    QTest::addColumn<QString>("found");
    QTest::newRow("absent here, taken from the install") << ""
                                                         << "Peace.bmp"
                                                         << "there";
    QTest::newRow("the install's in another case") << ""
                                                   << "PEACE.BMP"
                                                   << "there";
    QTest::newRow("a picture of the player's own wins") << "Peace.bmp"
                                                        << "Peace.bmp"
                                                        << "here";
    QTest::newRow("the player's own in another case wins") << "peace.bmp"
                                                           << "Peace.bmp"
                                                           << "here";
    QTest::newRow("a broken one of the player's own is still the one read") << "Peace.bmp!"
                                                                            << "Peace.bmp"
                                                                            << "here";
    QTest::newRow("a directory here is reported, not passed over") << "/"
                                                                   << "Peace.bmp"
                                                                   << "it is a directory, not a file";
    QTest::newRow("in neither") << ""
                                << ""
                                << "no such file in the working directory (%1) or in %2";
}

// The working folder comes first, faults and all; only a picture absent there comes from the install.
void TestPictureLookup::installedFolderFillsIn()
{
    QFETCH(QString, here);
    QFETCH(QString, there);
    QFETCH(QString, found);
    const QString asked = QStringLiteral("Peace.bmp");
    testsupport::PictureFolder working(testsupport::PictureFolder::Empty);
    QVERIFY(working.isValid());
    QTemporaryDir installed;
    QVERIFY(installed.isValid());
    if (here == QLatin1String("/"))
        QVERIFY(QDir(working.dir()).mkdir(asked));
    else if (here.endsWith(QLatin1Char('!')))
        QVERIFY(working.write(here.chopped(1), QByteArray("not a picture")));
    else if (!here.isEmpty())
        QVERIFY(working.write(here, bmpOf(Green)));
    if (!there.isEmpty())
        QVERIFY(writeFile(QDir(installed.path()).filePath(there), bmpOf(Blue)));

    Outcome outcome;
    try {
        outcome.found = game::findPicture(working.dir(), asked, installed.path());
    } catch (const game::PictureError &error) {
        outcome.file = error.file();
        outcome.reason = error.reason();
    }
    if (found == QLatin1String("here")) {
        QCOMPARE(outcome.found, working.dir().filePath(here.endsWith(QLatin1Char('!')) ? here.chopped(1) : here));
    } else if (found == QLatin1String("there")) {
        QCOMPARE(outcome.found, QDir(installed.path()).filePath(there));
        QCOMPARE(colourOf(QImage::fromData(contentsOf(outcome.found), "BMP")), Blue);
    } else {
        QCOMPARE(outcome.found, QString());
        QCOMPARE(outcome.file, asked);
        QCOMPARE(outcome.reason, found.arg(working.dir().absolutePath(), installed.path()));
    }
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
