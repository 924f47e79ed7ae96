// The Debian package: built from a copy of the source as a packager builds it, then checked by lintian,
// by its file list and fields, and by what its build looked up. Built under nocheck: the tests it runs
// at build time are this suite's own, and scripts/check-package.sh runs them there.
#include "appstream_check.h"
#include "installed_files.h"
#include "manual_page.h"
#include "test_tools.h"
#include "tool_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace {

constexpr QLatin1String Version("1.0.0");
// The whole build, from an empty build folder; generous for a busy machine.
constexpr int BuildTimeoutMs = 900000;
constexpr int ToolTimeoutMs = 300000;

using testsupport::describe;
using testsupport::Outcome;

Outcome run(const QString &program, const QStringList &arguments, const QString &folder, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A packager's shell: nothing of this test's build may leak into the package's.
    for (const char *name : {"DESTDIR", "MAKEFLAGS", "MFLAGS", "CMAKE_BUILD_PARALLEL_LEVEL", "CFLAGS", "CXXFLAGS",
                             "CPPFLAGS", "LDFLAGS", "DEB_BUILD_OPTIONS", "DEB_BUILD_PROFILES"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("DEB_BUILD_OPTIONS"),
                       QStringLiteral("nocheck parallel=%1").arg(std::max(1, QThread::idealThreadCount())));
    environment.insert(QStringLiteral("DEB_BUILD_PROFILES"), QStringLiteral("nocheck"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return testsupport::runTool(program, arguments, environment, folder, timeoutMs);
}

// The source as a packager unpacks it: everything but the version control and the build folders.
bool copySource(const QString &from, const QString &to, QString *error)
{
    const QDir source(from);
    for (QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        if (top == QLatin1String(".git") || top.startsWith(QLatin1String("build"))
            || top.startsWith(QLatin1String("obj-")) || it.fileInfo().isSymLink())
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("cannot make ") + target;
                return false;
            }
        } else if (!QFile::copy(path, target)) {
            *error = QStringLiteral("cannot copy ") + path;
            return false;
        }
    }
    return true;
}

// The files of the package, as "mode path" ("mode path -> target" for a link), with the folders left
// out: an install below /usr, its manual pages compressed, and Debian's record of the package.
QSet<QString> expectedFiles()
{
    QSet<QString> files{QStringLiteral("-rw-r--r-- /usr/share/doc/krevel/changelog.gz"),
                        QStringLiteral("-rw-r--r-- /usr/share/doc/krevel/copyright")};
    for (const QString &file : testsupport::installedFiles()) {
        const bool program = file == testsupport::ProgramPath;
        const bool manual = file == testsupport::ManualPath;
        files << (program ? QStringLiteral("-rwxr-xr-x /usr/") : QStringLiteral("-rw-r--r-- /usr/")) + file
                + (manual ? QStringLiteral(".gz") : QString());
    }
    for (const testsupport::InstalledLink &link : testsupport::InstalledLinks) {
        const QString compressed = link.path.endsWith(QLatin1String(".6")) ? QStringLiteral(".gz") : QString();
        files << QStringLiteral("lrwxrwxrwx /usr/") + link.path + compressed + QStringLiteral(" -> ") + link.target
                + compressed;
    }
    return files;
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lintian();
    void files();
    void fields();
    void installedEntry();
    void installedManual();
    void copyright();
    void buildLooksUpNoTestPackage();

private:
    QTemporaryDir work_;
    QString source_;
    QString debPath_;
    QString changesPath_;
    QString unpacked_;
};

void TestPackage::initTestCase()
{
    const QString missing
        = testsupport::tools::missing({{testsupport::tools::dpkgBuildpackage(), "dpkg-buildpackage (package dpkg-dev)"},
                                       {testsupport::tools::dpkgArchitecture(), "dpkg-architecture (package dpkg-dev)"},
                                       {testsupport::tools::dh(), "dh (package debhelper)"},
                                       {testsupport::tools::lintian(), "lintian (package lintian)"},
                                       {testsupport::tools::dpkgDeb(), "dpkg-deb (package dpkg)"}});
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the package cannot be built: missing ") + missing));
    QVERIFY2(work_.isValid(), qPrintable(work_.errorString()));
    // dpkg-buildpackage writes into the source and beside it, so it works on a copy in a folder of its own.
    source_ = work_.filePath(QStringLiteral("krevel"));
    QString error;
    QVERIFY2(copySource(QStringLiteral(KREVEL_SOURCE_DIR), source_, &error), qPrintable(error));

    const Outcome build = run(testsupport::tools::dpkgBuildpackage(), {QStringLiteral("-us"), QStringLiteral("-uc")},
                              source_, BuildTimeoutMs);
    QVERIFY2(build.finished && build.exitCode == 0, qPrintable(describe(build)));

    const Outcome arch
        = run(testsupport::tools::dpkgArchitecture(), {QStringLiteral("-qDEB_HOST_ARCH")}, source_, ToolTimeoutMs);
    QVERIFY2(arch.finished && arch.exitCode == 0, qPrintable(describe(arch)));
    const QString name = QStringLiteral("krevel_%1_%2").arg(Version, arch.output.trimmed());
    debPath_ = work_.filePath(name + QStringLiteral(".deb"));
    changesPath_ = work_.filePath(name + QStringLiteral(".changes"));
    QVERIFY2(QFileInfo::exists(debPath_), qPrintable(debPath_));
    QVERIFY2(QFileInfo::exists(changesPath_), qPrintable(changesPath_));

    unpacked_ = work_.filePath(QStringLiteral("unpacked"));
    const Outcome unpack
        = run(testsupport::tools::dpkgDeb(), {QStringLiteral("-x"), debPath_, unpacked_}, work_.path(), ToolTimeoutMs);
    QVERIFY2(unpack.finished && unpack.exitCode == 0, qPrintable(describe(unpack)));
}

// Debian's checker on everything the build made: the source, the binary package and the build's record.
// Errors and warnings fail; informational, pedantic and experimental tags are shown. The one warning
// let through is AppStream's verdict on the metainfo when its validator, asked again, finds nothing
// but the warnings the project accepts (AppStream 1.0 fails a file for any warning).
void TestPackage::lintian()
{
    const Outcome lint
        = run(testsupport::tools::lintian(),
              {QStringLiteral("--display-info"), QStringLiteral("--pedantic"), QStringLiteral("--display-experimental"),
               QStringLiteral("--fail-on"), QStringLiteral("error,warning"), changesPath_},
              work_.path(), ToolTimeoutMs);
    QVERIFY2(lint.finished, qPrintable(describe(lint)));
    QStringList refused;
    bool acceptedOne = false;
    for (const QString &line : lint.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("W: krevel: appstream-metadata-validation-failed "))) {
            const Outcome validation = run(testsupport::tools::appstreamcli(),
                                           {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), unpacked_},
                                           work_.path(), ToolTimeoutMs);
            int accepted = 0;
            const QStringList left = testsupport::refused(validation.output, &accepted);
            if (validation.finished && left.isEmpty() && accepted > 0) {
                qInfo("lintian, accepted: %s", qPrintable(line));
                acceptedOne = true;
                continue;
            }
            refused << line + QLatin1Char('\n') + validation.output;
        } else if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: "))) {
            refused << line;
        } else {
            qInfo("lintian: %s", qPrintable(line));
        }
    }
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
    QVERIFY2(lint.exitCode == 0 || acceptedOne, qPrintable(describe(lint)));
}

// Exactly the game's files, in a Debian game's places, the program alone executable.
void TestPackage::files()
{
    const Outcome list
        = run(testsupport::tools::dpkgDeb(), {QStringLiteral("--contents"), debPath_}, work_.path(), ToolTimeoutMs);
    QVERIFY2(list.finished && list.exitCode == 0, qPrintable(describe(list)));
    QSet<QString> found;
    for (const QString &line : list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "-rw-r--r-- root/root 12342 2026-12-22 12:00 ./usr/share/...", and for a link "... -> target"
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool link = fields.value(0).startsWith(QLatin1Char('l'));
        QVERIFY2(fields.size() == (link ? 8 : 6) && (!link || fields[6] == QLatin1String("->")), qPrintable(line));
        QCOMPARE(fields[1], QStringLiteral("root/root"));
        if (!fields[0].startsWith(QLatin1Char('d')))
            found << fields[0] + QLatin1Char(' ') + fields[5].mid(1)
                    + (link ? QStringLiteral(" -> ") + fields[7] : QString());
    }
    const QSet<QString> expected = expectedFiles();
    QStringList missing = QSet<QString>(expected).subtract(found).values();
    QStringList extra = QSet<QString>(found).subtract(expected).values();
    missing.sort();
    extra.sort();
    QVERIFY2(missing.isEmpty() && extra.isEmpty(),
             qPrintable(QStringLiteral("missing: %1\nnot expected: %2")
                            .arg(missing.join(QStringLiteral(", ")), extra.join(QStringLiteral(", ")))));
}

// The fields a user's package manager acts on.
void TestPackage::fields()
{
    const Outcome control
        = run(testsupport::tools::dpkgDeb(), {QStringLiteral("--field"), debPath_}, work_.path(), ToolTimeoutMs);
    QVERIFY2(control.finished && control.exitCode == 0, qPrintable(describe(control)));
    const QString &text = control.output;
    const auto field = [&text](const QString &name) {
        static const QRegularExpression any(QStringLiteral("^(\\S+): ?(.*)$"), QRegularExpression::MultilineOption);
        for (auto it = any.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(1) == name)
                return match.captured(2);
        }
        return QString();
    };
    QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("krevel"));
    QCOMPARE(field(QStringLiteral("Version")), QString(Version));
    QCOMPARE(field(QStringLiteral("Section")), QStringLiteral("games"));
    // The platform plugins are loaded at run time, so no library dependency brings them.
    QVERIFY2(field(QStringLiteral("Depends")).split(QStringLiteral(", ")).contains(QStringLiteral("qt6-qpa-plugins")),
             qPrintable(text));
    QVERIFY2(field(QStringLiteral("Depends")).contains(QLatin1String("libqt6widgets6")), qPrintable(text));
    // Native on a Wayland desktop when installed.
    QVERIFY2(field(QStringLiteral("Recommends")).split(QStringLiteral(", ")).contains(QStringLiteral("qt6-wayland")),
             qPrintable(text));
}

// The menu entry in the package starts the installed game beside its installed pictures.
void TestPackage::installedEntry()
{
    QFile entry(unpacked_ + QStringLiteral("/usr/share/applications/org.krevel.Krevel.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(QStringLiteral("Exec=/usr/games/Krevel")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.contains(QStringLiteral("TryExec=/usr/games/Krevel")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines.contains(QStringLiteral("Path=/usr/share/games/krevel")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(unpacked_ + QStringLiteral("/usr/games/Krevel")).isExecutable());
    QVERIFY(QFileInfo::exists(unpacked_ + QStringLiteral("/usr/share/games/krevel/Peace.bmp")));
}

// The manual page in the package names the installed pictures' folder, not the one it was staged in,
// and starts the game by its name.
void TestPackage::installedManual()
{
    const Outcome page = run(
        testsupport::tools::gzip(),
        {QStringLiteral("-dc"), unpacked_ + QStringLiteral("/usr/") + testsupport::ManualPath + QStringLiteral(".gz")},
        work_.path(), ToolTimeoutMs);
    QVERIFY2(page.finished && page.exitCode == 0, qPrintable(describe(page)));
    QString said;
    const QString text = testsupport::formattedManual(page.output.toUtf8(), &said);
    QVERIFY2(!text.isEmpty() && said.isEmpty(), qPrintable(said));
    const QString why = testsupport::namesOnlyFolder(text, QStringLiteral("/usr/") + testsupport::PicturesPath);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // /usr/games is on a user's PATH.
    QCOMPARE(testsupport::terminalCommand(text), QStringLiteral("krevel"));
}

// A machine-readable copyright file that points at the system's copy of the licence.
void TestPackage::copyright()
{
    QFile file(unpacked_ + QStringLiteral("/usr/share/doc/krevel/copyright"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(
        text.startsWith(QLatin1String("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")),
        qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("License: GPL-3+")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("/usr/share/common-licenses/GPL-3")), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("TERMS AND CONDITIONS")),
             "the copyright file holds the licence's whole text");
}

// Under nocheck the package's build is the game's build without its tests, nor the benchmark: its
// configure looked up none of the tests' packages, and it still built the program.
void TestPackage::buildLooksUpNoTestPackage()
{
    const QStringList builds = QDir(source_).entryList({QStringLiteral("obj-*")}, QDir::Dirs);
    QCOMPARE(builds.size(), 1);
    const QString build = source_ + QLatin1Char('/') + builds.first();
    QVERIFY(QFileInfo(build + QStringLiteral("/Krevel")).isExecutable());
    QVERIFY(!QFileInfo::exists(build + QStringLiteral("/bench")));
    QFile cache(build + QStringLiteral("/CMakeCache.txt"));
    QVERIFY(cache.open(QIODevice::ReadOnly | QIODevice::Text));
    static const QRegularExpression testPackage(QStringLiteral("test|atspi|x11|xtst|dbus|glib|gobject"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Qt's Gui module itself depends on its D-Bus module, both in qt6-base-dev, so every Qt Widgets
    // program's configure finds that; and Qt's features (QT_FEATURE_*) describe the installed Qt.
    const QSet<QString> fromQtGui{QStringLiteral("Qt6DBus_DIR"), QStringLiteral("Qt6DBusTools_DIR")};
    QStringList found;
    bool testingOff = false;
    bool toolsOff = false;
    for (const QString &line : QString::fromUtf8(cache.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("//")) || line.startsWith(QLatin1Char('#'))
            || !line.contains(QLatin1Char(':')))
            continue;
        const QString name = line.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("BUILD_TESTING")) {
            testingOff = line == QLatin1String("BUILD_TESTING:BOOL=OFF");
            continue;
        }
        if (name == QLatin1String("KREVEL_BUILD_TOOLS")) {
            toolsOff = line == QLatin1String("KREVEL_BUILD_TOOLS:BOOL=OFF");
            continue;
        }
        if (name.startsWith(QLatin1String("QT_FEATURE_")) || name.startsWith(QLatin1String("CMAKE_CTEST_"))
            || fromQtGui.contains(name))
            continue;
        if (testPackage.match(name).hasMatch())
            found << line;
    }
    QVERIFY2(testingOff, "the package's build did not configure with BUILD_TESTING=OFF");
    QVERIFY2(toolsOff, "the package's build did not configure with KREVEL_BUILD_TOOLS=OFF");
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("looked up for the tests: ") + found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
