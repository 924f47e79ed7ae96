// Prints the help as the game shows it on F1, in Markdown: scripts/readme-help.sh puts it in the README.
#include "help_window.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const QByteArray text = helpMarkdown().toUtf8();
    return std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout)
            == static_cast<std::size_t>(text.size())
        ? 0
        : 1;
}
