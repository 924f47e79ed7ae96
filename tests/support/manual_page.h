// The manual page as its reader sees it: formatted by groff as man formats it, and the pictures' folder it names.
#pragma once

#include "installed_files.h"
#include "test_tools.h"
#include "tool_run.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace testsupport {

// The page formatted for a UTF-8 terminal in plain text, 200 columns wide: paragraphs still break and
// stretch their lines, and a test's temporary path still fits on one. *said gets what groff warned of,
// or why it failed. Empty when it could not be formatted.
inline QString formattedManual(const QByteArray &page, QString *said)
{
    // A file with a plain ASCII name: groff reads its input's name as text too, and a name beyond
    // ASCII, such as a test's prefix, brings warnings of its own.
    QTemporaryFile file;
    if (!file.open() || file.write(page) != page.size() || !file.flush()) {
        *said = QStringLiteral("cannot write the page to a temporary file");
        return {};
    }
    const Outcome formatted
        = runTool(tools::groff(),
                  {QStringLiteral("-k"), QStringLiteral("-ww"), QStringLiteral("-man"), QStringLiteral("-Tutf8"),
                   QStringLiteral("-P-cbou"), QStringLiteral("-rLL=200n"), file.fileName()},
                  QProcessEnvironment::systemEnvironment(), {}, 60000);
    *said = formatted.errors;
    if (!formatted.finished || formatted.exitCode != 0) {
        *said = describe(formatted);
        return {};
    }
    return formatted.output;
}

// Empty when every mention of the pictures' place in text is folder, and there is one; otherwise what
// is wrong.
inline QString namesOnlyFolder(const QString &text, const QString &folder)
{
    const qsizetype mentions = text.count(QString(PicturesPath));
    const qsizetype named = text.count(folder);
    if (named == 0)
        return QStringLiteral("the page does not name ") + folder + QStringLiteral(":\n") + text;
    if (named != mentions)
        return QStringLiteral("the page names other folders than ") + folder + QStringLiteral(":\n") + text;
    return {};
}

// The command the formatted page gives for starting the game from a terminal: the first line after
// the one that introduces it, trimmed. Empty when the page gives none.
inline QString terminalCommand(const QString &text)
{
    // The paragraph's words as a formatter breaks and stretches its lines.
    static const QRegularExpression intro(
        QStringLiteral("To\\s+start\\s+it\\s+from\\s+a\\s+terminal,\\s+in\\s+whichever\\s+folder\\s+you\\s+are:"));
    const QRegularExpressionMatch found = intro.match(text);
    if (!found.hasMatch())
        return {};
    const QStringList after = text.mid(found.capturedEnd()).split(QLatin1Char('\n'));
    for (const QString &line : after) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

} // namespace testsupport
