// Krevel: the application, its title, the main window and the message loop.
#include "accessibility.h"
#include "assets.h"
#include "game.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    game::setUpAccessibility();
    // The title of the error boxes and of the task bar entry. Not the display name: Qt would
    // append that to the window's caption.
    QApplication::setApplicationName(
        QString::fromLatin1(game::text::ApplicationTitle.data(), game::text::ApplicationTitle.size()));
    // Lets the desktop match the window to its launcher entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.krevel.Krevel"));
    QIcon icon;
    for (const int size : game::assets::IconSizes)
        icon.addFile(QStringLiteral(":/pictures/icons/hicolor/%1x%1/apps/krevel.png").arg(size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("krevel"), icon));
    TFormGame FormGame;
    FormGame.show();
    return QApplication::exec();
}
