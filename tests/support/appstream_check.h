// What AppStream's validator says of the metainfo, less the warnings the project accepts.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

// Warnings that cannot honestly be met, each with its reason; nothing else is accepted.
inline const QMap<QString, QString> &acceptedWarnings()
{
    static const QMap<QString, QString> accepted{
        {QStringLiteral("url-homepage-missing"), QStringLiteral("the project has no homepage to name")}};
    return accepted;
}

// The errors and warnings of appstreamcli's output that are not accepted. Its lines read
// "W: <component>:<line>: <tag> [details]"; accepted counts the accepted warnings, each told with its reason.
inline QStringList refused(const QString &output, int *accepted)
{
    QStringList lines;
    *accepted = 0;
    for (const QString &raw : output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed(); // validate-tree indents them below each file's name
        if (!line.startsWith(QLatin1String("W:")) && !line.startsWith(QLatin1String("E:")))
            continue;
        const QString tag = line.section(QStringLiteral(": "), 2).section(QLatin1Char(' '), 0, 0);
        if (line.startsWith(QLatin1String("W:")) && acceptedWarnings().contains(tag)) {
            qInfo("accepted AppStream warning %s: %s", qPrintable(tag), qPrintable(acceptedWarnings()[tag]));
            ++*accepted;
        } else {
            lines << line;
        }
    }
    return lines;
}

} // namespace testsupport
