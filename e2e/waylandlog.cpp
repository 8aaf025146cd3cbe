/*
 * Matches each ended line of a log against one pattern and brings object ids to the "@" form, the
 * one form objectIn looks for in an argument.
 */
#include "waylandlog.h"

#include <QRegularExpression>

namespace {

// "xdg_toplevel#13" and "xdg_toplevel@13", and "[unknown]#4" in a bind.
QString sameSeparator(QString text)
{
    static const QRegularExpression hashId(QStringLiteral("([\\w\\]])#(\\d+)"));
    return text.replace(hashId, QStringLiteral("\\1@\\2"));
}

} // namespace

QList<WaylandLog::Message> WaylandLog::read(const QString &text)
{
    // A queue name in braces is skipped if there; the last group is greedy, so it runs to the
    // line's final bracket.
    static const QRegularExpression line(
        QStringLiteral("^\\[\\s*\\d+\\.\\d+\\]\\s+(?:\\{[^}]*\\}\\s+)?(->\\s+)?(\\w+[@#]\\d+)\\.(\\w+)\\((.*)\\)$"));
    QList<Message> messages;
    const qsizetype ended = text.lastIndexOf(QLatin1Char('\n'));
    if (ended < 0)
        return messages;
    for (const QString &each : text.first(ended).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(each);
        if (!match.hasMatch())
            continue;
        const QString arguments = sameSeparator(match.captured(4));
        // Splitting an empty string would give one empty argument, so "commit()" is given an empty
        // list instead.
        messages.append({match.hasCaptured(1), sameSeparator(match.captured(2)), match.captured(3),
                         arguments.isEmpty() ? QStringList() : arguments.split(QStringLiteral(", "))});
    }
    return messages;
}

QString WaylandLog::objectIn(const QString &argument)
{
    static const QRegularExpression object(QStringLiteral("^(?:new id )?(\\w+@\\d+)$"));
    const QRegularExpressionMatch match = object.match(argument);
    return match.hasMatch() ? match.captured(1) : QString();
}
