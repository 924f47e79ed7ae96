// Damaged BMP files decode to a picture of sane size or raise the picture error, and never crash.
#include "bmp_bytes.h"
#include "pictures.h"
#include "random.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <vector>

namespace {

// The name is relative: decodeBmp gets it only as a label, while loadPicture finds the file
// through the current directory, which initTestCase points at the temporary one. Both must quote
// it in a picture error, or attempt reports a fault.
const QString MutantName = QStringLiteral("Mutant.bmp");

using testsupport::putLe16;
using testsupport::putLe32;

// Least significant byte first, so 0x0000F800 becomes 00 F8 00 00. The four zero bytes come first
// because putLe32 writes into bytes that already exist.
QByteArray le32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    putLe32(bytes, 0, value);
    return bytes;
}

// A BMP file put together field by field, for the kinds of file Qt's writer does not make.
QByteArray assemble(int infoSize, int width, int height, int bits, int compression, const QByteArray &extra,
                    const QByteArray &pixels, int paletteEntries)
{
    // Zeroed first, so a field not written below, such as the last four bytes of a 40-byte header,
    // reads as 0.
    QByteArray info(infoSize, '\0');
    // The 12-byte OS/2 header holds 16-bit sizes and has no room for compression or a palette
    // count, so those two arguments have no effect in this branch.
    if (infoSize == 12) {
        putLe16(info, 0, 12);
        putLe16(info, 4, static_cast<std::uint16_t>(width));
        putLe16(info, 6, static_cast<std::uint16_t>(height));
        putLe16(info, 8, 1);
        putLe16(info, 10, static_cast<std::uint16_t>(bits));
        putLe32(info, 0, 12);
    } else {
        putLe32(info, 0, static_cast<std::uint32_t>(infoSize));
        putLe32(info, 4, static_cast<std::uint32_t>(width));
        // A negative height marks a top-down file and survives the cast as two's complement: -4 is
        // stored as 0xFFFFFFFC.
        putLe32(info, 8, static_cast<std::uint32_t>(height));
        putLe16(info, 12, 1);
        putLe16(info, 14, static_cast<std::uint16_t>(bits));
        putLe32(info, 16, static_cast<std::uint32_t>(compression));
        putLe32(info, 20, static_cast<std::uint32_t>(pixels.size()));
        putLe32(info, 24, 2835);
        putLe32(info, 28, 2835);
        putLe32(info, 32, static_cast<std::uint32_t>(paletteEntries));
    }
    // Pixels start after the 14-byte file header, the info header and whatever stands between, a
    // palette or masks. For the RLE8 file that is 14 + 40 + 16 = 70, and its 34 bytes of runs make
    // a file size of 104.
    const int offBits = 14 + infoSize + static_cast<int>(extra.size());
    QByteArray file("BM");
    file += le32(static_cast<std::uint32_t>(offBits + pixels.size()));
    file += le32(0);
    file += le32(static_cast<std::uint32_t>(offBits));
    return file + info + extra + pixels;
}

// Entries are stored blue, green, red, with a zero fourth byte when channels is 4. The casts keep
// the low eight bits, so the blue of entry 15 is 600 - 512 = 88.
QByteArray palette(int entries, int channels)
{
    QByteArray bytes;
    for (int k = 0; k < entries; ++k) {
        bytes += static_cast<char>(k * 40);
        bytes += static_cast<char>(255 - k * 30);
        bytes += static_cast<char>(k * 70);
        if (channels == 4)
            bytes += '\0';
    }
    return bytes;
}

// Pixel rows of one byte throughout; a stride is a multiple of four bytes.
QByteArray rows(qsizetype stride, qsizetype height, char fill)
{
    return QByteArray(stride * height, fill);
}

// The name is a bare pointer, so it must outlive the vector; bases() passes string literals only.
struct Base {
    const char *name;
    QByteArray bytes;
};

// Valid files of every layout the decoder meets: Qt's own output, the game's pictures, run-length,
// OS/2, bit-field and top-down files.
std::vector<Base> bases()
{
    std::vector<Base> all;
    QFile peace(QStringLiteral(KREVEL_PICTURES_DIR "/Peace.bmp"));
    // A picture that cannot be opened is left out here without a word; the count in initTestCase
    // then turns that into a failure.
    if (peace.open(QIODevice::ReadOnly))
        all.push_back({"Peace.bmp", peace.readAll()});

    // Widths are chosen so that rows need padding: 37 pixels of one bit take 5 bytes, padded to 8.
    // The same holds for 19 bytes in the 8-bit picture and 99 in the 24-bit one.
    QImage mono(37, 23, QImage::Format_Mono);
    mono.fill(0);
    for (int y = 0; y < mono.height(); ++y)
        mono.setPixel(y % mono.width(), y, 1);
    all.push_back({"1-bit by Qt", testsupport::bmpBytes(mono)});

    QImage indexed(19, 17, QImage::Format_Indexed8);
    // The colour table must exist before the pixels are set, as setPixel refuses an index beyond
    // it.
    indexed.setColorCount(16);
    for (int k = 0; k < 16; ++k)
        indexed.setColor(k, qRgb(k * 16, 255 - k * 16, k * 8));
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, static_cast<uint>((x + y) % 16));
    }
    all.push_back({"8-bit by Qt", testsupport::bmpBytes(indexed)});

    QImage rgb(33, 9, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 200, 30));
    all.push_back({"24-bit by Qt", testsupport::bmpBytes(rgb)});

    // Each row is one run, 16 pixels of colour y % 4, then the pair 0 0 that ends a line; 0 1 ends
    // the picture. The explicit length 2 is needed because a QByteArray made from a plain literal
    // stops at its first zero byte.
    QByteArray rle8;
    for (int y = 0; y < 8; ++y)
        rle8 += QByteArray("\x10") + static_cast<char>(y % 4) + QByteArray("\0\0", 2);
    rle8 += QByteArray("\0\1", 2);
    all.push_back({"RLE8", assemble(40, 16, 8, 8, 1, palette(4, 4), rle8, 4)});

    // In RLE4 the second byte of a run holds two colours that alternate, so 0A 01 gives ten pixels
    // 0, 1, 0, 1 and so on, within the two palette entries.
    QByteArray rle4;
    for (int y = 0; y < 6; ++y)
        rle4 += QByteArray("\x0A\x01") + QByteArray("\0\0", 2);
    rle4 += QByteArray("\0\1", 2);
    all.push_back({"RLE4", assemble(40, 10, 6, 4, 2, palette(2, 4), rle4, 2)});

    // Five pixels of three bytes make 15, padded to a stride of 16. The whole file is 14 + 12 + 48
    // = 74 bytes, long enough for the last field offset, 50, to take four bytes.
    all.push_back({"OS/2 24-bit", assemble(12, 5, 3, 24, 0, {}, rows(16, 3, '\x55'), 0)});

    // Five bits of red, six of green and five of blue. The masks follow the 40-byte header, which
    // moves the pixels to byte 66.
    const QByteArray masks = le32(0xF800) + le32(0x07E0) + le32(0x001F);
    all.push_back({"16-bit bit fields", assemble(40, 7, 5, 16, 3, masks, rows(16, 5, '\x3C'), 0)});

    all.push_back({"32-bit top-down", assemble(40, 6, -4, 32, 0, {}, rows(24, 4, '\x7F'), 0)});

    all.push_back({"4-bit", assemble(40, 9, 5, 4, 0, palette(16, 4), rows(8, 5, '\x12'), 16)});
    return all;
}

// Where the header's fields stand, and values that have broken readers before.
constexpr int FieldOffsets[] = {2, 10, 14, 18, 22, 26, 28, 30, 34, 46, 50};
// Values around the signed and unsigned limits, and 4097, one past the largest side attempt
// accepts. Where a field is 16 bits wide only the low half is used, so 100000 becomes 34464.
constexpr std::uint32_t Extremes[]
    = {0, 1, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU, 100000, 0xFFFE7960U /* -100000 */, 0xFFFFFFF2U, 4097, 0xFFFF};

// An empty fault means acceptable behaviour, whether the picture loaded or was refused. On a
// refusal size keeps its invalid default, so two refusals compare equal in size.
struct Outcome {
    bool loaded = false;
    QSize size;
    QString reason; // of the picture error, after the file's name
    QString fault;  // what went wrong, beyond a proper picture error
};

// A load whose picture error must name the file as subject: "the file" for bytes alone, its whole
// path for a file read.
template <typename Load> Outcome attempt(Load load, const QString &subject = QStringLiteral("the file"))
{
    Outcome outcome;
    try {
        const QImage image = load();
        outcome.loaded = true;
        outcome.size = image.size();
        if (image.isNull() || image.width() < 1 || image.height() < 1 || image.width() > 4096 || image.height() > 4096)
            outcome.fault = QStringLiteral("loaded a picture of %1 x %2").arg(image.width()).arg(image.height());
    } catch (const game::PictureError &error) {
        // The subject differs between the two callers, but mid() below cuts it off together with
        // all before it. What remains starts at the space after the subject, so tryBytes can
        // compare the reasons of both directly.
        const QString named = QStringLiteral("Cannot load picture \"%1\": %2 ").arg(MutantName, subject);
        outcome.reason = error.message().mid(named.size() - 1);
        if (!error.message().startsWith(named))
            outcome.fault = QStringLiteral("a picture error that reads \"%1\"").arg(error.message());
    } catch (const std::exception &error) {
        outcome.fault = QStringLiteral("raised %1").arg(QString::fromUtf8(error.what()));
    } catch (...) {
        outcome.fault = QStringLiteral("raised something that is no exception");
    }
    return outcome;
}

} // namespace

// Qt Test runs initTestCase first, which fills the members the tests share, then the private slots
// in order, then cleanupTestCase. The tests copy a base, damage the copy and pass it to tryBytes,
// so bases_ stays as built.
class TestBmpMutations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void basesDecode();
    void extremeHeaderFields();
    void randomMutations();

private:
    // Empty when the bytes were handled properly by both the decoder and the loader.
    QString tryBytes(const QByteArray &bytes);

    std::vector<Base> bases_;
    // Deleted with its contents when the test object goes, so the process must have left it by
    // then.
    QTemporaryDir dir_;
    QString mutant_; // the test file's whole path, as a picture error names it
    QString previous_;
    std::uint64_t seed_ = 0;
};

void TestBmpMutations::initTestCase()
{
    // Qt's reader complains of palettes larger than their pictures; a damaged file is the point here.
    static QtMessageHandler previous = nullptr;
    // A message handler is a plain function pointer, so the lambda cannot capture; that is why
    // previous is static. It is still null until this call returns, hence the check before
    // forwarding.
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("QImage::")))
            return;
        if (previous != nullptr)
            previous(type, context, text);
    });
    bases_ = bases();
    QCOMPARE(bases_.size(), std::size_t{10});
    QVERIFY(dir_.isValid());
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    // Built from the current path after the change of directory, not from dir_.path(), since the
    // system may spell the same directory differently, for instance with symbolic links resolved.
    mutant_ = QDir(QDir::currentPath()).filePath(MutantName);
    bool ok = false;
    // An unset variable or one that is not a decimal number leaves ok false, and a random seed is
    // drawn instead.
    seed_ = qEnvironmentVariable("KREVEL_SEED").toULongLong(&ok);
    if (!ok)
        seed_ = QRandomGenerator::global()->generate64();
    qInfo("seed %llu (replay with KREVEL_SEED=%llu)", static_cast<unsigned long long>(seed_),
          static_cast<unsigned long long>(seed_));
}

void TestBmpMutations::cleanupTestCase()
{
    QDir::setCurrent(previous_);
}

// Decodes from memory, then writes the same bytes to disk and loads them, and returns the first
// thing that went wrong. Both ways must agree on success, size and reason; pixels are not
// compared.
QString TestBmpMutations::tryBytes(const QByteArray &bytes)
{
    // A copy of exactly this length, so that a read past the end lands outside the allocation.
    const QByteArray exact(bytes.constData(), bytes.size());
    const Outcome decoded = attempt([&] { return game::decodeBmp(exact, MutantName); });
    if (!decoded.fault.isEmpty())
        return QStringLiteral("decodeBmp: ") + decoded.fault;
    QFile file(QDir(dir_.path()).filePath(MutantName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(exact) != exact.size())
        return QStringLiteral("cannot write the test file");
    // Closing flushes the buffered bytes, which loadPicture would otherwise not find on disk.
    file.close();
    const Outcome loaded = attempt([] { return game::loadPicture(MutantName); }, mutant_);
    if (!loaded.fault.isEmpty())
        return QStringLiteral("loadPicture: ") + loaded.fault;
    // If only the sizes differ, both quoted reasons in the message are empty, since a loaded
    // picture has none.
    if (loaded.loaded != decoded.loaded || loaded.size != decoded.size || loaded.reason != decoded.reason)
        return QStringLiteral("loadPicture and decodeBmp disagree: \"%1\" and \"%2\"")
            .arg(loaded.reason, decoded.reason);
    return {};
}

// Guards the other tests: a base that did not decode undamaged would make its mutants prove
// little.
void TestBmpMutations::basesDecode()
{
    for (const Base &base : bases_) {
        const Outcome outcome = attempt([&] { return game::decodeBmp(base.bytes, MutantName); });
        QVERIFY2(outcome.loaded && outcome.fault.isEmpty(), base.name);
    }
}

// Every header field at every extreme, the file whole or cut inside its headers.
void TestBmpMutations::extremeHeaderFields()
{
    // With 10 bases, 11 offsets, 10 values and 7 lengths a full run makes 7700 cases, 1100 of them
    // on whole files.
    int loaded = 0;
    int cases = 0;
    for (const Base &base : bases_) {
        for (const int offset : FieldOffsets) {
            for (const std::uint32_t value : Extremes) {
                QByteArray bytes = base.bytes;
                // These two fields are 16 bits wide and adjacent, so a four-byte write at 26 would
                // overwrite 28 as well. Offsets follow the 40-byte header; in the OS/2 file a word
                // at 18 covers width and height together, and 26 is already a pixel.
                if (offset == 26 || offset == 28)
                    putLe16(bytes, offset, static_cast<std::uint16_t>(value));
                else
                    putLe32(bytes, offset, value);
                // -1 keeps the file whole. 26 and 54 are the ends of the 12-byte and 40-byte
                // headers, 33 cuts the compression field one byte short, and 60 stops in what
                // follows the longer header.
                for (const int length : {-1, 26, 30, 33, 40, 54, 60}) {
                    const QByteArray cut = length < 0 ? bytes : bytes.left(length);
                    const QString fault = tryBytes(cut);
                    ++cases;
                    if (!fault.isEmpty())
                        QFAIL(qPrintable(QStringLiteral("%1, field at %2 = %3, %4 bytes: %5")
                                             .arg(QString::fromLatin1(base.name))
                                             .arg(offset)
                                             .arg(value)
                                             .arg(cut.size())
                                             .arg(fault)));
                    // tryBytes tells only of faults, so the file is decoded once more to learn
                    // whether it loaded.
                    loaded += cut.size() == bytes.size() && fault.isEmpty()
                        && attempt([&] { return game::decodeBmp(cut, MutantName); }).loaded;
                }
            }
        }
    }
    qInfo("%d cases, %d of the whole files still loaded", cases, loaded);
}

void TestBmpMutations::randomMutations()
{
    constexpr int Cases = 600;
    int loaded = 0;
    for (int k = 0; k < Cases; ++k) {
        // Each case has a seed of its own, printed with any failure.
        const std::uint64_t caseSeed = seed_ + static_cast<std::uint64_t>(k);
        // Every choice below comes from this generator in sequence, so adding or reordering draws
        // changes what an old seed produces.
        game::SeededRandom random(caseSeed);
        const Base &base = bases_[static_cast<std::size_t>(random.draw(static_cast<std::int32_t>(bases_.size())))];
        QByteArray bytes = base.bytes;
        QStringList done;
        const int steps = 1 + random.draw(3);
        for (int s = 0; s < steps; ++s) {
            // Taken anew at each step, because an earlier step may have cut or lengthened the
            // bytes.
            const int size = static_cast<int>(bytes.size());
            switch (random.draw(6)) {
            case 0: {
                const int flips = 1 + random.draw(8);
                // After a cut to nothing there is no index to draw, so the loop is skipped. The
                // same bit may be drawn twice and so be restored.
                for (int f = 0; f < flips && size > 0; ++f) {
                    const int at = random.draw(size);
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.draw(8)));
                }
                done << QStringLiteral("%1 bits flipped").arg(flips);
                break;
            }
            case 1: {
                const int count = 1 + random.draw(16);
                // Mostly in the headers, where a byte decides the most.
                const int span = random.draw(2) == 0 ? std::min(size, 64) : size;
                for (int f = 0; f < count && span > 0; ++f)
                    bytes[random.draw(span)] = static_cast<char>(random.draw(256));
                done << QStringLiteral("%1 bytes overwritten").arg(count);
                break;
            }
            case 2: {
                const int offset = FieldOffsets[random.draw(static_cast<std::int32_t>(std::size(FieldOffsets)))];
                const std::uint32_t value = Extremes[random.draw(static_cast<std::int32_t>(std::size(Extremes)))];
                // Always four bytes here, so offset 26 also changes the bit count at 28, unlike in
                // extremeHeaderFields.
                putLe32(bytes, offset, value);
                done << QStringLiteral("field at %1 = %2").arg(offset).arg(value);
                break;
            }
            case 3: {
                // The + 1 admits both ends: an empty file and one left whole.
                const int length = random.draw(size + 1);
                bytes.truncate(length);
                done << QStringLiteral("cut to %1 bytes").arg(length);
                break;
            }
            case 4: {
                const int count = 1 + random.draw(4096);
                for (int f = 0; f < count; ++f)
                    bytes += static_cast<char>(random.draw(256));
                done << QStringLiteral("%1 bytes appended").arg(count);
                break;
            }
            default: {
                // The lower bound of 1 keeps the draw valid for an empty array, giving offset 0.
                const int offset = random.draw(std::max(1, std::min(size, 70)));
                // One draw yields at most 0x7FFFFFFE, so it is doubled and a second draw supplies
                // the lowest bit, which reaches values up to 0xFFFFFFFD.
                putLe32(bytes, offset,
                        static_cast<std::uint32_t>(random.draw(0x7FFFFFFF)) * 2U
                            + static_cast<std::uint32_t>(random.draw(2)));
                done << QStringLiteral("random word at %1").arg(offset);
                break;
            }
            }
        }
        const QString fault = tryBytes(bytes);
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("case seed %1 (%2: %3): %4")
                                 .arg(caseSeed)
                                 .arg(QString::fromLatin1(base.name), done.join(QStringLiteral(", ")), fault)));
        loaded += attempt([&] { return game::decodeBmp(bytes, MutantName); }).loaded;
    }
    qInfo("%d mutated files, %d still loaded", Cases, loaded);
}

// QImage works without a GUI application, so a core one is enough. The include below brings in the
// meta-object code, needed here because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBmpMutations)
#include "test_bmp_mutations.moc"
