// The installed game: its files, its menu entry and AppStream data, and the program started from that entry.
#include "appstream_check.h"
#include "assets.h"
#include "first_showing.h"
#include "installed_files.h"
#include "manual_page.h"
#include "picture_names.h"
#include "program_output.h"
#include "test_tools.h"
#include "tool_run.h"
#include "x11_client.h"
#include "xvfb_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <array>
#include <cstdint>

#include <unistd.h>

namespace {

using game::assets::IconSizes;
using testsupport::AppId;
// A game's places on Debian, relative to the prefix.
using testsupport::PicturesPath;
using testsupport::ProgramPath;
// Generous: the program may run under the sanitizers, several times slower.
constexpr int WindowTimeoutMs = 60000;

QString sourcePath(const QString &relative)
{
    return QStringLiteral(KREVEL_SOURCE_DIR "/") + relative;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using testsupport::Outcome;

// A tool's output and errors together, as a terminal shows them.
Outcome run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DESTDIR")); // would move the install out of the temporary folder
    return testsupport::runTool(program, arguments, environment, {}, timeoutMs, testsupport::Channels::Merged);
}

// The keys of the [Desktop Entry] group, string escapes undone.
QMap<QString, QString> readDesktopEntry(const QString &path, QString *error)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + path;
        return keys;
    }
    QString group;
    for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            group = line;
            continue;
        }
        if (group != QLatin1String("[Desktop Entry]"))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            *error = QStringLiteral("not a key: ") + line;
            return keys;
        }
        const QString key = line.left(equals).trimmed();
        if (keys.contains(key)) {
            *error = QStringLiteral("key twice: ") + key;
            return keys;
        }
        QString value;
        const QString escaped = line.mid(equals + 1).trimmed();
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            if (escaped[i] != QLatin1Char('\\') || i + 1 == escaped.size()) {
                value += escaped[i];
                continue;
            }
            const QChar next = escaped[++i];
            value += next == QLatin1Char('s') ? QChar(QLatin1Char(' '))
                : next == QLatin1Char('n')    ? QChar(QLatin1Char('\n'))
                : next == QLatin1Char('t')    ? QChar(QLatin1Char('\t'))
                : next == QLatin1Char('r')    ? QChar(QLatin1Char('\r'))
                                              : next;
        }
        keys.insert(key, value);
    }
    if (group.isEmpty())
        *error = QStringLiteral("no [Desktop Entry] group");
    return keys;
}

// Splits an Exec value into its arguments as a launcher does: double quotes group, and a backslash
// inside them takes the next character literally; "%%" is a literal percent sign, and any other field
// code is refused, since the entry passes the program nothing.
QStringList splitExec(const QString &exec, QString *error)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        const QChar next = i + 1 < exec.size() ? exec[i + 1] : QChar();
        if (c == QLatin1Char('%')) {
            if (next != QLatin1Char('%')) {
                *error = QStringLiteral("field code in Exec: ") + exec;
                return {};
            }
            current += exec[++i];
            inArgument = true;
        } else if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && !next.isNull())
                current += exec[++i];
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            quoted = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        *error = QStringLiteral("unclosed quote in Exec: ") + exec;
    if (inArgument)
        arguments << current;
    return arguments;
}

// Where a test starts the installed program: in the folder its menu entry names, in an empty folder,
// or in one whose pictures are its own and broken.
enum class StartFolder : std::uint8_t { Entry, Empty, BrokenPictures };

// The files an install must hold, relative to its prefix.
QSet<QString> expectedFiles()
{
    const QStringList files = testsupport::installedFiles();
    QSet<QString> expected(files.begin(), files.end());
    for (const testsupport::InstalledLink &link : testsupport::InstalledLinks)
        expected << link.path;
    return expected;
}

} // namespace

Q_DECLARE_METATYPE(StartFolder)

class TestInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void desktopEntry_data();
    void desktopEntry();
    void manualPage_data();
    void manualPage();
    void manualPageStartCommand_data();
    void manualPageStartCommand();
    void metainfo();
    void startsFromItsEntry_data();
    void startsFromItsEntry();

private:
    void addPrefixRows();
    QString entryPath(const QString &prefix) const
    {
        return prefix + QStringLiteral("/share/applications/") + AppId + QStringLiteral(".desktop");
    }

    QTemporaryDir temp_;
    // A plain prefix, one whose path must be quoted in Exec and escaped in Path, and one a C locale
    // cannot spell.
    QStringList prefixes_;
};

void TestInstall::initTestCase()
{
    QVERIFY2(temp_.isValid(), qPrintable(temp_.errorString()));
    // CMake takes a backslash in a path for a separator, so that character is left out.
    prefixes_ = {temp_.filePath(QStringLiteral("prefix")),
                 temp_.filePath(QStringLiteral("Krevel's \"games\" 100% $HOME `x`")),
                 temp_.filePath(QStringLiteral("jeux-\u00e9t\u00e9-\u043a\u0440\u0435\u0432\u0435\u043b\u044c"))};
    for (const QString &prefix : std::as_const(prefixes_)) {
        const Outcome install
            = run(QStringLiteral(KREVEL_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KREVEL_BUILD_DIR), QStringLiteral("--prefix"), prefix},
                  120000);
        QVERIFY2(install.finished && install.exitCode == 0, qPrintable(install.output));
    }
}

void TestInstall::addPrefixRows()
{
    QTest::addColumn<int>("prefix");
    QTest::newRow("plain prefix") << 0;
    QTest::newRow("prefix with space, quotes, percent, dollar, backquote") << 1;
    QTest::newRow("prefix not in ASCII") << 2;
}

void TestInstall::layout_data()
{
    addPrefixRows();
}

// Exactly the game's files, those not filled in at install time each a copy of its source, the icons
// at the size their folder names.
void TestInstall::layout()
{
    QFETCH(int, prefix);
    const QDir root(prefixes_[prefix]);
    QSet<QString> installed;
    for (QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        installed << root.relativeFilePath(it.next());
    const QSet<QString> expected = expectedFiles();
    QStringList missing = QSet<QString>(expected).subtract(installed).values();
    QStringList extra = QSet<QString>(installed).subtract(expected).values();
    missing.sort();
    extra.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing: ") + missing.join(QStringLiteral(", "))));
    QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("not expected: ") + extra.join(QStringLiteral(", "))));

    const QFileInfo program(root.filePath(ProgramPath));
    QVERIFY(program.isExecutable());
    // Relative links, so that they hold wherever the prefix is moved.
    for (const testsupport::InstalledLink &link : testsupport::InstalledLinks) {
        char target[256] = {};
        const ssize_t length
            = ::readlink(QFile::encodeName(root.filePath(link.path)).constData(), target, sizeof target);
        QCOMPARE(length > 0 ? QString::fromLocal8Bit(target, length) : QString(), QString(link.target));
    }
    for (const QString &picture : testsupport::pictureNames()) {
        QVERIFY2(contents(root.filePath(PicturesPath + QLatin1Char('/') + picture))
                     == contents(sourcePath(QStringLiteral("pictures/") + picture)),
                 qPrintable(picture));
    }
    for (const int size : IconSizes) {
        const QString relative = QStringLiteral("icons/hicolor/%1x%1/apps/krevel.png").arg(size);
        const QString path = root.filePath(QStringLiteral("share/") + relative);
        QCOMPARE(contents(path), contents(sourcePath(QStringLiteral("pictures/") + relative)));
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(size, size));
    }
    const QString svg = root.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/krevel.svg"));
    QCOMPARE(contents(svg), contents(sourcePath(QStringLiteral("pictures/icons/krevel.svg"))));
}

void TestInstall::desktopEntry_data()
{
    addPrefixRows();
}

// The entry starts the installed program in the installed pictures' folder, with the installed icon.
void TestInstall::desktopEntry()
{
    QFETCH(int, prefix);
    const QString root = prefixes_[prefix];
    QString error;
    const auto keys = readDesktopEntry(entryPath(root), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QCOMPARE(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(keys.value(QStringLiteral("Name")), QStringLiteral("Krevel"));
    QCOMPARE(keys.value(QStringLiteral("Terminal")), QStringLiteral("false"));
    const QStringList categories = keys.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
    QVERIFY(categories.contains(QStringLiteral("Game")));
    QVERIFY(categories.contains(QStringLiteral("BoardGame")));

    const QStringList exec = splitExec(keys.value(QStringLiteral("Exec")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(exec, QStringList{root + QLatin1Char('/') + ProgramPath});
    QCOMPARE(keys.value(QStringLiteral("TryExec")), exec.first());
    QCOMPARE(keys.value(QStringLiteral("Path")), root + QLatin1Char('/') + PicturesPath);
    for (const QString &picture : testsupport::pictureNames())
        QVERIFY2(QFileInfo::exists(keys.value(QStringLiteral("Path")) + QLatin1Char('/') + picture),
                 qPrintable(picture));

    const QString icon = keys.value(QStringLiteral("Icon"));
    QVERIFY(!icon.isEmpty());
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/share/icons/hicolor/scalable/apps/") + icon
                              + QStringLiteral(".svg")));
    QVERIFY(
        QFileInfo::exists(root + QStringLiteral("/share/icons/hicolor/48x48/apps/") + icon + QStringLiteral(".png")));

    const QString validator = testsupport::tools::desktopFileValidate();
    if (validator.isEmpty()) {
        qInfo("desktop-file-validate is not installed; the entry was checked by this test alone");
        return;
    }
    const Outcome validation = run(validator, {entryPath(root)}, 60000);
    QVERIFY2(validation.finished && validation.exitCode == 0 && validation.output.trimmed().isEmpty(),
             qPrintable(validation.output));
}

void TestInstall::manualPage_data()
{
    addPrefixRows();
}

// The manual page names the pictures' folder of this install, where the menu entry starts the game,
// and formats without a warning whatever the prefix's characters.
void TestInstall::manualPage()
{
    QFETCH(int, prefix);
    const QString root = prefixes_[prefix];
    QString said;
    const QString text
        = testsupport::formattedManual(contents(root + QLatin1Char('/') + testsupport::ManualPath), &said);
    QVERIFY2(!text.isEmpty() && said.isEmpty(), qPrintable(said));
    const QString why = testsupport::namesOnlyFolder(text, root + QLatin1Char('/') + PicturesPath);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // None of these prefixes' games folders is on a user's PATH.
    QCOMPARE(testsupport::terminalCommand(text), root + QStringLiteral("/games/krevel"));
}

void TestInstall::manualPageStartCommand_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("command");
    // /usr/games and /usr/local/games are on a Debian user's PATH.
    QTest::newRow("the system's") << QStringLiteral("/usr") << QStringLiteral("krevel");
    QTest::newRow("the local system's") << QStringLiteral("/usr/local") << QStringLiteral("krevel");
    QTest::newRow("a user's own") << QStringLiteral("/home/player/.local")
                                  << QStringLiteral("/home/player/.local/games/krevel");
    QTest::newRow("an add-on's") << QStringLiteral("/opt/krevel") << QStringLiteral("/opt/krevel/games/krevel");
}

// Installed under a prefix, staged in a temporary folder as a package build stages it, the page
// tells how to start the game from a terminal as a player there can: by its name where its folder
// is on the PATH, otherwise by its whole path.
void TestInstall::manualPageStartCommand()
{
    QFETCH(QString, prefix);
    QFETCH(QString, command);
    const QTemporaryDir staged;
    QVERIFY2(staged.isValid(), qPrintable(staged.errorString()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), staged.path());
    const Outcome install = testsupport::runTool(
        QStringLiteral(KREVEL_CMAKE_COMMAND),
        {QStringLiteral("--install"), QStringLiteral(KREVEL_BUILD_DIR), QStringLiteral("--prefix"), prefix},
        environment, {}, 120000, testsupport::Channels::Merged);
    QVERIFY2(install.finished && install.exitCode == 0, qPrintable(install.output));
    QString said;
    const QString text = testsupport::formattedManual(
        contents(staged.path() + prefix + QLatin1Char('/') + testsupport::ManualPath), &said);
    QVERIFY2(!text.isEmpty() && said.isEmpty(), qPrintable(said));
    QCOMPARE(testsupport::terminalCommand(text), command);
}

// AppStream accepts the metainfo, and it names the installed entry, program and icon.
void TestInstall::metainfo()
{
    const QString root = prefixes_[0];
    const QString path = root + QStringLiteral("/share/metainfo/") + AppId + QStringLiteral(".metainfo.xml");

    QMap<QString, QString> found;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            element = xml.name().toString();
            if (element == QLatin1String("launchable"))
                element += QLatin1Char(':') + xml.attributes().value(QLatin1String("type")).toString();
            if (element == QLatin1String("icon"))
                element += QLatin1Char(':') + xml.attributes().value(QLatin1String("type")).toString();
            if (xml.name() == QLatin1String("component"))
                found.insert(QStringLiteral("type"), xml.attributes().value(QLatin1String("type")).toString());
        } else if (xml.isCharacters() && !xml.isWhitespace() && !found.contains(element)) {
            found.insert(element, xml.text().toString().trimmed());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(found.value(QStringLiteral("type")), QStringLiteral("desktop-application"));
    QCOMPARE(found.value(QStringLiteral("id")), AppId);
    QCOMPARE(found.value(QStringLiteral("metadata_license")), QStringLiteral("CC0-1.0"));
    QCOMPARE(found.value(QStringLiteral("project_license")), QStringLiteral("GPL-3.0-or-later"));
    const QString launchable = found.value(QStringLiteral("launchable:desktop-id"));
    QCOMPARE(launchable, AppId + QStringLiteral(".desktop"));
    QVERIFY(QFileInfo::exists(root + QStringLiteral("/share/applications/") + launchable));
    // AppStream's <binary> is a name looked up on PATH, where /usr/games is on Debian.
    QCOMPARE(QStringLiteral("games/") + found.value(QStringLiteral("binary")), QString(ProgramPath));
    QVERIFY(QFileInfo(root + QLatin1Char('/') + ProgramPath).isExecutable());
    QString error;
    const auto entry = readDesktopEntry(entryPath(root), &error);
    QCOMPARE(found.value(QStringLiteral("icon:stock")), entry.value(QStringLiteral("Icon")));

    const QString appstreamcli = testsupport::tools::appstreamcli();
    const QString missing = testsupport::tools::missing({{appstreamcli, "appstreamcli (package appstream)"}});
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the metainfo cannot be validated: missing ") + missing));
    const Outcome validation
        = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), path}, 120000);
    QVERIFY2(validation.finished, qPrintable(validation.output));
    // A warning fails AppStream 1.0's exit code, not 0.16's; a software centre may drop the entry for
    // either.
    int accepted = 0;
    const QStringList refused = testsupport::refused(validation.output, &accepted);
    QVERIFY2(refused.isEmpty(), qPrintable(validation.output));
    QVERIFY2(validation.exitCode == 0 || accepted > 0, qPrintable(validation.output));
}

void TestInstall::startsFromItsEntry_data()
{
    QTest::addColumn<int>("prefix");
    QTest::addColumn<StartFolder>("folder");
    QTest::addColumn<bool>("bare");
    QTest::newRow("plain prefix, from the menu") << 0 << StartFolder::Entry << false;
    QTest::newRow("prefix that needs quoting, from the menu") << 1 << StartFolder::Entry << false;
    // Typed in a terminal in the home folder: the pictures come from the install.
    QTest::newRow("plain prefix, from an empty folder") << 0 << StartFolder::Empty << false;
    QTest::newRow("prefix that needs quoting, from an empty folder") << 1 << StartFolder::Empty << false;
    // As a container or a build daemon starts it, with no locale at all, from a path a C locale cannot spell.
    QTest::newRow("prefix not in ASCII, from an empty folder, no locale") << 2 << StartFolder::Empty << true;
    // The folder's own pictures come first, faults and all; shows too that the checks below would see
    // a picture that cannot be loaded.
    QTest::newRow("folder with broken pictures of its own") << 0 << StartFolder::BrokenPictures << false;
}

// Started as a launcher starts it, or from a terminal in any folder, the program shows its window with
// an icon and no error box, and closing the window ends it cleanly.
void TestInstall::startsFromItsEntry()
{
    QFETCH(int, prefix);
    QFETCH(StartFolder, folder);
    QFETCH(bool, bare);
    const QString missing = testsupport::XvfbServer::missing();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the program cannot be shown: missing ") + missing));
    const QString root = prefixes_[prefix];
    QString error;
    const auto entry = readDesktopEntry(entryPath(root), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList exec = splitExec(entry.value(QStringLiteral("Exec")), &error);
    QVERIFY2(error.isEmpty() && !exec.isEmpty(), qPrintable(error));

    testsupport::XvfbServer server;
    const QString started = server.start(QStringLiteral("1024x768x24"), 20000);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    // Everything the program or Qt might write goes into the temporary folder.
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QDir home(temp_.filePath(QStringLiteral("home-") + row));
    QVERIFY(home.mkpath(QStringLiteral("runtime")));
    QVERIFY(QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(home.mkpath(QStringLiteral("empty")));
    QVERIFY(home.mkpath(QStringLiteral("broken")));
    for (const QString &picture : testsupport::pictureNames()) {
        QFile broken(home.filePath(QStringLiteral("broken/") + picture));
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("BM but no picture") > 0);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (bare) {
        for (const QString &key : environment.keys()) {
            if (key == QLatin1String("LANG") || key == QLatin1String("LANGUAGE")
                || key.startsWith(QLatin1String("LC_")))
                environment.remove(key);
        }
    }
    environment = testsupport::onXServer(environment, server.displayName());
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // As a desktop whose data folders include the prefix: the icon theme is looked up there.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), root + QStringLiteral("/share"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder == StartFolder::Entry       ? entry.value(QStringLiteral("Path"))
                                    : folder == StartFolder::Empty ? home.filePath(QStringLiteral("empty"))
                                                                   : home.filePath(QStringLiteral("broken")));
    const bool brokenPictures = folder == StartFolder::BrokenPictures;
    testsupport::endWithTest(program);
    program.start(exec.first(), exec.mid(1));
    QVERIFY2(program.waitForStarted(20000), qPrintable(program.errorString()));
    const testsupport::KillOnExit finish{program};

    testsupport::X11Client client;
    QVERIFY2(client.open(server.displayName()), qPrintable(server.displayName()));
    const auto programSaid = [&program] { return QString::fromLocal8Bit(program.readAllStandardError()); };
    const auto find
        = [&client](const auto &matches) { return client.shown(matches).value_or(testsupport::TopWindow{}); };
    const auto isMain = testsupport::isMainWindow;
    const auto isErrorBox = testsupport::isErrorBox;

    QDeadlineTimer deadline(WindowTimeoutMs);
    testsupport::TopWindow main;
    while (main.id == 0) {
        QVERIFY2(program.state() == QProcess::Running, qPrintable(testsupport::howItEnded(program, programSaid())));
        QVERIFY2(!deadline.hasExpired(), qPrintable(QStringLiteral("no window within the time: ") + programSaid()));
        QTest::qWait(100);
        main = find(isMain);
    }
    QCOMPARE(main.wmClass.section(QLatin1Char('/'), 1), entry.value(QStringLiteral("StartupWMClass")));
    QVERIFY(main.hasIcon);

    // The box for a missing picture comes just after the window; without one, the player's picture
    // shows, once the first game's pictures loaded.
    const testsupport::FirstShowing first = testsupport::waitForFirstShowing(client, main, WindowTimeoutMs);
    QCOMPARE(first, brokenPictures ? testsupport::FirstShowing::ErrorBox : testsupport::FirstShowing::Pictures);
    const testsupport::TopWindow box = find(isErrorBox);
    QCOMPARE(box.id != 0, brokenPictures);

    if (box.id != 0) {
        client.close(box.id);
        deadline.setRemainingTime(WindowTimeoutMs);
        while (find(isErrorBox).id != 0) {
            QVERIFY2(!deadline.hasExpired(), "the error box did not close");
            QTest::qWait(100);
        }
    }
    client.close(main.id);
    QVERIFY2(program.waitForFinished(WindowTimeoutMs), "the program did not end when its window was closed");
    const QString said = programSaid();
    QVERIFY2(testsupport::endedCleanly(program), qPrintable(testsupport::howItEnded(program, said)));
    QVERIFY2(brokenPictures || !said.contains(QLatin1String("Cannot load picture")), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
