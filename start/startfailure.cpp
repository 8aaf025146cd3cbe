#include "startfailure.h"

#include <QRegularExpression>

#include <utility>

namespace {

// Qt's platform loader says these when a plugin is missing or will not
// load, with the plugin's name in quotes.
const QRegularExpression notFound(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
const QRegularExpression notLoaded(QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
// The library loader says this when the system refuses a library, the
// system's reason in the last brackets: "... cannot load: Cannot load
// library <path>: (<reason>)".
const QRegularExpression libraryRefused(QStringLiteral("cannot load: .*\\((.*)\\)\\s*$"));

QString trimmed(QString text)
{
    text = text.simplified();
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

StartFailure::StartFailure(QList<Line> lines) : lines(std::move(lines)) {}

bool StartFailure::onlyForWantOfADisplay() const
{
    // A plugin that was found and loaded but did not start could not reach
    // its display: Qt's xcb and Wayland plugins fail only so.
    for (const Line &line : lines)
        if (notFound.match(line.message).hasMatch() || libraryRefused.match(line.message).hasMatch())
            return false;
    return true;
}

QString StartFailure::sentence() const
{
    QString plugin;
    QString libraryReason;
    bool missing = false;
    for (const Line &line : lines) {
        if (const auto found = notFound.match(line.message); found.hasMatch() && plugin.isEmpty()) {
            plugin = found.captured(1);
            missing = true;
        } else if (const auto loaded = notLoaded.match(line.message); loaded.hasMatch() && plugin.isEmpty()) {
            plugin = loaded.captured(1);
        } else if (const auto refused = libraryRefused.match(line.message); refused.hasMatch() && libraryReason.isEmpty()) {
            libraryReason = trimmed(refused.captured(1));
        }
    }
    if (plugin.isEmpty())
        return QStringLiteral("cannot open its window, as Qt's platform does not start");
    if (missing)
        return QStringLiteral("cannot open its window, as Qt's platform plugin \"%1\" cannot be found").arg(plugin);
    if (libraryReason.isEmpty())
        return QStringLiteral("cannot open its window, as Qt's platform plugin \"%1\" cannot be loaded").arg(plugin);
    return QStringLiteral("cannot open its window, as Qt's platform plugin \"%1\" cannot be loaded: %2")
        .arg(plugin, libraryReason);
}
