// The game's window as the program shows it, dealt from a seed: for a screen reader's test, which
// needs every role's path on every run, and the program itself deals only from the clock.
#include "accessibility.h"
#include "game.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    game::setUpAccessibility();
    if (argc != 2) {
        std::fputs("usage: reader_host SEED\n", stderr);
        return 2;
    }
    // Named as the program is, so that a reader finds it the same way.
    QApplication::setApplicationName(
        QString::fromLatin1(game::text::ApplicationTitle.data(), game::text::ApplicationTitle.size()));
    TFormGame FormGame(std::make_unique<game::SeededRandom>(std::strtoull(argv[1], nullptr, 10)));
    FormGame.show();
    return QApplication::exec();
}
