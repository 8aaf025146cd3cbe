#include "wheelsounds.h"

#include <QFile>
#include <QString>

namespace {

QByteArray builtIn(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

WheelSounds::WheelSounds(const QString &applicationName, const QString &iconName)
    : cache({applicationName.toStdString(), iconName.toStdString(), iconName.toStdString(), "game"})
{
}

void WheelSounds::start()
{
    // The order of Sound. The names are the same for every copy of the
    // game, so copies running side by side share one pair of samples.
    cache.start({
        {"wheelword-tick", builtIn(":/sounds/tick.s16")},
        {"wheelword-stop", builtIn(":/sounds/stop.s16")},
    });
}

void WheelSounds::step(bool last)
{
    cache.play(last ? Stop : Tick);
}
